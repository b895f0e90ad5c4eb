// The handlers driven through the Win32 windows with the next answers queued in place of
// the message boxes and the file dialog (forms/toolkit.h): no box or file dialog is shown,
// and each answer is used once.
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "forms/fConf.h"
#include "forms/fMain.h"
#include "forms/toolkit.h"
#include "support/tempdir.h"
#include "ui/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The tests write Cyrillic in UTF-8; the classifier holds Windows-1251.
std::string Cp(const std::string &utf8)
{
    return datafiles::FromWide(ui::WideUtf8(utf8));
}

// A classifier line: the 14-character code, the name filled to 40 columns, then tail.
std::string Line(const std::string &code, const std::string &name, const std::string &tail = {})
{
    std::string line = code + Cp(name);
    line.resize(std::max<size_t>(line.size(), 54), ' ');
    return line + Cp(tail);
}

// A start directory, current while the object lives, whose ter_pick.ini names itself as the
// classifier's directory; with a classifier or without.
class StartDirectory
{
public:
    explicit StartDirectory(bool withClassifier)
    {
        if (withClassifier) {
            const std::string lines[] = {
                Line("46000000000000", "Московская область"),
                Line("46202000000000", "Волоколамский район", " р-н"),
                Line("45000000000000", "Город Москва"),
            };
            std::string data;
            for (const std::string &line : lines)
                data += line + "\r\n";
            testsupport::WriteFile(file("okato.spr"), data);
        }
        testsupport::WriteFile(file("ter_pick.ini"), "[PATH]\r\nSP=" + path() + "\r\n[SAVE]\r\nREGION=46\r\n");
    }
    const std::string &path() const { return m_dir.path(); }
    std::string file(const std::string &name) const { return m_dir.file(name); }

private:
    testsupport::TempDir m_dir;
    testsupport::ChangeDir m_cd {m_dir.path()};
};

// What a timer does in whichever message loop the thread is in: a system box or dialog
// (class "#32770") that no answer took is closed after a bound and counted, so that no test
// hangs on one; the settings dialog, once its own loop runs, is given the steps one by one,
// each on a tick of its own, so that what a step posts to it is handled before the next
// (WM_TIMER comes only when no other message waits). It is closed after the last step.
using Step = std::function<void(TfmConf &)>;
constexpr UINT kTickMs = 20;
constexpr int kBoundTicks = 250;

struct Driver
{
    TfmMain *window = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    int waited = 0;
    int closedByForce = 0;
};
Driver driver;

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
        if (++driver.waited > kBoundTicks) {
            PostMessageW(boxes.front(), WM_CLOSE, 0, 0);
            ++driver.closedByForce;
            driver.waited = 0;
        }
        return;
    }
    driver.waited = 0;
    TfmConf *dialog = driver.window ? driver.window->fmConf : nullptr;
    if (!dialog)
        return;
    if (driver.next < driver.steps.size()) {
        const Step step = driver.steps[driver.next++];
        step(*dialog);
        return;
    }
    dialog->reject();
}

std::string TextOf(const ui::Object *control)
{
    std::wstring text(size_t(GetWindowTextLengthW(control->handle())) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(control->handle(), text.data(), int(text.size()))));
    return ui::Utf8Wide(text);
}

// The boxes answered since the last call, as "Info|text" or "Error|text".
std::vector<std::string> AnsweredBoxes()
{
    std::vector<std::string> boxes;
    for (const ui::AnsweredBox &box : ui::TakeAnsweredBoxes())
        boxes.push_back((box.kind == ui::BoxKind::Info ? "Info|" : "Error|") + box.text.bytes());
    return boxes;
}

class Win32NextAnswers : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls {sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override
    {
        driver = {};
        m_timer = SetTimer(nullptr, 0, kTickMs, &Tick);
        ASSERT_NE(m_timer, 0u);
    }

    void TearDown() override
    {
        KillTimer(nullptr, m_timer);
        EXPECT_EQ(driver.closedByForce, 0) << "a box or dialog was shown that no answer took";
        // Every answer a test queued was used, and no window is left over.
        EXPECT_EQ(ui::ClearNextAnswers(), 0);
        EXPECT_TRUE(ThreadWindows().empty());
    }

    // Opens the settings dialog with the lookup window's button and runs the steps in it;
    // it is closed after the last unless a step closed it.
    static void InSettings(TfmMain &window, std::vector<Step> steps)
    {
        driver.window = &window;
        driver.steps = std::move(steps);
        driver.next = 0;
        window.Bconf->click();
        EXPECT_EQ(driver.next, driver.steps.size()) << "the dialog closed before its last step";
        EXPECT_EQ(window.fmConf, nullptr);
        driver.window = nullptr;
        driver.steps.clear();
    }

private:
    UINT_PTR m_timer = 0;
};

TEST_F(Win32NextAnswers, BrowseWithBosnAndF4ConfirmedAndCancelled)
{
    StartDirectory dir(true);
    ASSERT_TRUE(testsupport::MakeDirectory(dir.file("spr")));
    const std::string cwd = datafiles::CurrentDirectory();
    TfmMain window;
    window.show();
    EXPECT_TRUE(AnsweredBoxes().empty());

    struct Case
    {
        const char *name;
        bool byKey; // F4 on the focused Bzap, or a click on Bosn
        std::string startFolder; // the field's folder part
        std::optional<std::string> answer;
        std::string expected;
    };
    const std::string spr = dir.file("spr");
    const std::string drive = dir.path().substr(0, 3); // "C:\"
    const Case cases[] = {
        {"Bosn, confirmed", false, dir.path(), spr, spr + "\\"},
        {"Bosn, cancelled", false, spr, std::nullopt, spr + "\\"},
        {"F4, confirmed", true, spr, dir.path(), dir.path() + "\\"},
        {"F4, cancelled", true, dir.path(), std::nullopt, dir.path() + "\\"},
        {"Bosn, confirmed at a drive's root", false, dir.path(), drive, drive},
    };
    std::vector<Step> steps;
    for (const Case &c : cases) {
        steps.push_back([&c](TfmConf &dialog) {
            dialog.Ltest->setAutoText("x");
            ui::SetNextOpenDialogAnswer(c.answer ? std::optional(textutil::PathBytes(*c.answer)) : std::nullopt);
            if (!c.byKey) {
                dialog.Bosn->click();
                return;
            }
            // Handled by the dialog's own loop before the next step.
            dialog.Bzap->setFocus();
            PostMessageW(dialog.Bzap->handle(), WM_KEYDOWN, VK_F4, 1);
        });
        steps.push_back([&c, &cwd](TfmConf &dialog) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(dialog.Edirsp->path().bytes(), c.expected);
            EXPECT_EQ(TextOf(dialog.Ltest), "");
            EXPECT_EQ(datafiles::CurrentDirectory(), cwd);
            // The handler's set-up reached the dialog.
            const std::vector<ui::OpenDialogSetup> setups = ui::TakeAnsweredOpenDialogs();
            ASSERT_EQ(setups.size(), 1u);
            EXPECT_EQ(setups[0].filters, std::vector<textutil::Utf8Text>({"Выполняемые (*.EXE)", "Dbase (*.DBF *.DBT *.MDX)",
                                                                   "TST (*.TST)", "REZ (*.REZ)"}));
            EXPECT_EQ(setups[0].selectedFilter, 1);
            EXPECT_EQ(setups[0].fileName, textutil::Utf8Text("Default"));
            EXPECT_EQ(setups[0].startFolder.bytes(), c.startFolder);
        });
    }
    InSettings(window, std::move(steps));
    EXPECT_TRUE(AnsweredBoxes().empty());
    // The browse alone saves nothing.
    EXPECT_EQ(window.ReferenceDir, dir.path() + "\\");
}

TEST_F(Win32NextAnswers, MissingClassifierIsToldInBothWindows)
{
    StartDirectory dir(false);
    // The lookup window tells it while it activates, the settings dialog again.
    ui::SetNextBoxAnswer();
    TfmMain window;
    window.show();
    EXPECT_EQ(AnsweredBoxes(), std::vector<std::string>({"Info|Укажите в настройке путь к справочникам !!!"}));
    EXPECT_EQ(window.LB->count(), 0);

    ui::SetNextBoxAnswer();
    InSettings(window, {[](TfmConf &dialog) {
                   EXPECT_EQ(AnsweredBoxes(),
                             std::vector<std::string>({"Info|Укажите и сохраните путь к справочникам (okato.spr) !!!"}));
                   EXPECT_EQ(dialog.CBreg->count(), 0);
               }});
}

TEST_F(Win32NextAnswers, FailingSaveShowsTheErrorBoxAndKeepsTheDialogOpen)
{
    StartDirectory dir(true);
    TfmMain window;
    window.show();
    ASSERT_TRUE(DeleteFileW(datafiles::ToWide(dir.file("ter_pick.ini")).c_str()));
    ASSERT_TRUE(testsupport::MakeDirectory(dir.file("ter_pick.ini"))); // cannot be written
    const int rowsBefore = window.LB->count();
    InSettings(window, {[&](TfmConf &dialog) {
                   ui::SetNextBoxAnswer();
                   dialog.Bzap->click();
                   EXPECT_TRUE(IsWindowVisible(dialog.handle()));
                   EXPECT_EQ(AnsweredBoxes(), std::vector<std::string>({"Error|Unable to write to "
                                                                        + dir.file("ter_pick.ini") + "."}));
               }});
    EXPECT_EQ(window.LB->count(), rowsBefore); // no reload
}

TEST_F(Win32NextAnswers, EachAnswerServesOneBoxOrDialog)
{
    ui::SetNextBoxAnswer();
    ui::SetNextBoxAnswer();
    ui::InfoMessage("  Первое \r\n");
    try {
        throw datafiles::FileError("Cannot open file x");
    } catch (...) {
        ui::ShowCurrentError();
    }
    EXPECT_EQ(AnsweredBoxes(), std::vector<std::string>({"Info|Первое", "Error|Cannot open file x."}));
    EXPECT_TRUE(AnsweredBoxes().empty());

    // Queued dialog answers come in their order.
    ui::SetNextOpenDialogAnswer(textutil::PathBytes("C:\\a"));
    ui::SetNextOpenDialogAnswer(std::nullopt);
    ui::OpenDialogSetup setup;
    setup.startFolder = textutil::PathBytes("C:\\b");
    EXPECT_EQ(ui::RunOpenDialog(setup), std::optional<textutil::PathBytes>("C:\\a"));
    EXPECT_EQ(ui::RunOpenDialog(setup), std::nullopt);
    const std::vector<ui::OpenDialogSetup> setups = ui::TakeAnsweredOpenDialogs();
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[1].startFolder.bytes(), "C:\\b");

    // Answers left over are counted and dropped.
    ui::SetNextBoxAnswer();
    ui::SetNextOpenDialogAnswer(std::nullopt);
    EXPECT_EQ(ui::ClearNextAnswers(), 2);
    EXPECT_TRUE(AnsweredBoxes().empty());
    EXPECT_TRUE(ui::TakeAnsweredOpenDialogs().empty());
}

} // namespace
