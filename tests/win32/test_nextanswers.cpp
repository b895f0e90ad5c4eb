// The handlers driven through the Win32 windows with the next answers queued in place of
// the message boxes and the file dialog (toolkit/toolkit.h): no box or file dialog is shown,
// and each answer is used once. The scenarios are the Qt test's too (support/scenarios.h).
#include "forms/fConf.h"
#include "forms/fMain.h"
#include "toolkit/toolkit.h"
#include "support/scenarios.h"
#include "support/tempdir.h"
#include "wintest.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a timer does in whichever message loop the thread is in: a system box or dialog
// (class "#32770") that no answer took is closed after a bound and counted, so that no test
// hangs on one; the settings dialog, once its own loop runs, is given the steps one by one,
// each on a tick of its own, so that what a step posts to it is handled before the next
// (WM_TIMER comes only when no other message waits). It is closed after the last step.
using scenarios::Step;
constexpr UINT kTickMs = 20;
constexpr int kBoundTicks = 250;

struct Ticker
{
    TfmMain *window = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    int waited = 0;
    int closedByForce = 0;
};
Ticker ticker;

// The visible top-level windows of this thread whose class is className, or all.
std::vector<HWND> ThreadWindows(const wchar_t *className = nullptr)
{
    struct Search
    {
        const wchar_t *className;
        std::vector<HWND> found;
    } search {className, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto &s = *reinterpret_cast<Search *>(param);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (IsWindowVisible(hwnd) && (!s.className || std::wstring(name) == s.className))
                s.found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (const std::vector<HWND> boxes = ThreadWindows(L"#32770"); !boxes.empty()) {
        if (++ticker.waited > kBoundTicks) {
            PostMessageW(boxes.front(), WM_CLOSE, 0, 0);
            ++ticker.closedByForce;
            ticker.waited = 0;
        }
        return;
    }
    ticker.waited = 0;
    TfmConf *dialog = ticker.window ? ticker.window->fmConf : nullptr;
    if (!dialog)
        return;
    if (ticker.next < ticker.steps.size()) {
        const Step step = ticker.steps[ticker.next++];
        step(*dialog);
        return;
    }
    dialog->reject();
}

// The scenarios' driver for the Win32 windows; a failed check fails the running test.
class Win32Driver : public scenarios::Driver
{
public:
    TfmMain &start(const std::optional<std::vector<std::string>> &classifier) override
    {
        m_dir = std::make_unique<testsupport::StartDirectory>();
        if (classifier)
            m_dir->writeClassifier(*classifier);
        m_dir->writeSettings(m_dir->path(), "46");
        m_window = std::make_unique<TfmMain>();
        m_window->show();
        return *m_window;
    }
    std::string startDirectory() const override { return m_dir->path(); }

    void click(ui::Object *button) override
    {
        auto *pushed = dynamic_cast<ui::Button *>(button);
        ASSERT_TRUE(pushed) << "not a button";
        pushed->click();
    }
    void pressF4(ui::Object *control) override
    {
        // Handled by the dialog's own loop before the next step.
        control->setFocus();
        PostMessageW(control->handle(), WM_KEYDOWN, VK_F4, 1);
    }
    std::string textOf(const ui::Object *control) override { return wintest::TextOf(control); }
    bool isShown(const TfmConf &dialog) override { return IsWindowVisible(dialog.handle()); }

    // Opens the settings dialog with the lookup window's button and gives the timer its steps.
    void inSettings(std::vector<Step> steps) override
    {
        ticker.window = m_window.get();
        ticker.steps = std::move(steps);
        ticker.next = 0;
        m_window->Bconf->click();
        EXPECT_EQ(ticker.next, ticker.steps.size()) << "the dialog closed before its last step";
        EXPECT_EQ(m_window->fmConf, nullptr);
        ticker.window = nullptr;
        ticker.steps.clear();
    }
    void expectNothingShown() override
    {
        EXPECT_EQ(ticker.closedByForce, 0) << "a box or dialog was shown that no answer took";
    }

    void fail(const std::string &message, const std::source_location &where) override
    {
        ADD_FAILURE_AT(where.file_name(), int(where.line())) << message;
    }

private:
    // The window goes before its start directory.
    std::unique_ptr<testsupport::StartDirectory> m_dir;
    std::unique_ptr<TfmMain> m_window;
};

class Win32NextAnswers : public ::testing::TestWithParam<scenarios::Scenario>
{
protected:
    static void SetUpTestSuite() { wintest::InitCommonControls(); }

    void SetUp() override
    {
        ticker = {};
        m_timer = SetTimer(nullptr, 0, kTickMs, &Tick);
        ASSERT_NE(m_timer, 0u);
    }

    void TearDown() override
    {
        KillTimer(nullptr, m_timer);
        EXPECT_EQ(ticker.closedByForce, 0) << "a box or dialog was shown that no answer took";
        // Every answer a test queued was used, and no window is left over.
        EXPECT_EQ(ui::ClearNextAnswers(), 0);
        EXPECT_TRUE(ThreadWindows().empty());
    }

private:
    UINT_PTR m_timer = 0;
};

TEST_P(Win32NextAnswers, Scenario)
{
    Win32Driver driver;
    GetParam().run(driver);
}

INSTANTIATE_TEST_SUITE_P(, Win32NextAnswers, ::testing::ValuesIn(scenarios::kScenarios),
                         [](const ::testing::TestParamInfo<scenarios::Scenario> &info) { return info.param.name; });

} // namespace
