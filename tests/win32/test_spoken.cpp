// What a screen reader is told by the Win32 windows, read as one reads it: a WinEvent hook
// records the focus and live-region events. After a rebuild, Find or Continue the last focus
// event names the selected row of the list (its child id, the row + 1); a search outcome in
// Linf and the directory test's outcome in Ltest raise EVENT_OBJECT_LIVEREGIONCHANGED on the
// label, which holds the outcome. Runs on a display of its own (run_on_display.sh): the
// focus needs a shown window.
#include "forms/fConf.h"
#include "forms/fMain.h"
#include "support/tempdir.h"
#include "ui/accessibility.h"
#include "ui/text.h"
#include "wintest.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

struct WinEvent
{
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};

std::vector<WinEvent> recorded;

void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    recorded.push_back({event, hwnd, object, child});
}

// Out-of-context events come to this thread as messages: they are in once it has waited.
void TakeEvents()
{
    for (int i = 0; i < 5; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

class Win32Spoken : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { wintest::InitCommonControls(); }

    void SetUp() override
    {
        // A classifier of one district, named in Latin letters: the events matter here, not
        // the texts.
        m_dir.writeClassifier({"46000000000000Moskovskaya oblast", "46202000000000Volokolamsky rayon",
                               "46202501000000g Volokolamsk", "46202804004000d Aleksandrovka"});
        m_dir.writeSettings(m_dir.path(), "46");
        recorded.clear();
        m_hook = SetWinEventHook(EVENT_OBJECT_FOCUS, ui::kLiveRegionChanged, nullptr, &Record, 0, 0,
                                 WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(m_hook, nullptr);
    }

    void TearDown() override { UnhookWinEvent(m_hook); }

    // The last focus event since the events were last cleared.
    static const WinEvent *LastFocus()
    {
        TakeEvents();
        for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) {
            if (it->event == EVENT_OBJECT_FOCUS)
                return &*it;
        }
        return nullptr;
    }

    static int LiveRegionChanges(HWND label)
    {
        TakeEvents();
        int changes = 0;
        for (const WinEvent &e : recorded)
            changes += e.event == ui::kLiveRegionChanged && e.hwnd == label && e.object == OBJID_CLIENT
                && e.child == CHILDID_SELF;
        return changes;
    }

    testsupport::StartDirectory m_dir;
    HWINEVENTHOOK m_hook = nullptr;
};

// Each step starts with the focus in the edit, as when the user types a search text.
TEST_F(Win32Spoken, TheSelectedRowHasTheLastFocusEvent)
{
    TfmMain window;
    window.show();
    ASSERT_GT(window.LB->count(), 2);
    struct Step
    {
        const char *name;
        const char *text; // put into EP first
        void (*act)(TfmMain &);
        int row; // selected afterwards
    };
    const Step steps[] = {
        {"the code order", "", [](TfmMain &w) { w.CBsort->setChecked(true); }, 0},
        {"the name order", "", [](TfmMain &w) { w.CBsort->setChecked(false); }, 0},
        {"Find", "volok", [](TfmMain &w) { w.Bp->click(); }, 1},
        {"Continue", "volok", [](TfmMain &w) { w.Bpp->click(); }, 3},
        {"the filter", "volok", [](TfmMain &w) { w.CBfil->setChecked(true); }, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        window.EP->setUserText(step.text);
        SetFocus(window.EP->handle());
        TakeEvents();
        recorded.clear();
        step.act(window);
        ASSERT_EQ(GetFocus(), window.LB->handle());
        ASSERT_EQ(window.LB->itemIndex(), step.row);
        const WinEvent *focus = LastFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->hwnd, window.LB->handle());
        EXPECT_EQ(focus->object, OBJID_CLIENT);
        EXPECT_EQ(focus->child, step.row + 1);
    }
}

TEST_F(Win32Spoken, SearchOutcomesChangeTheLiveRegion)
{
    TfmMain window;
    window.show();
    const HWND label = window.Linf->handle();
    window.EP->setUserText("zzz");
    window.Bp->click();
    EXPECT_EQ(wintest::TextOf(window.Linf), "Строка не найдена!");
    EXPECT_EQ(LiveRegionChanges(label), 1);

    recorded.clear();
    window.EP->setUserText("aleks");
    window.Bp->click();
    EXPECT_EQ(LiveRegionChanges(label), 0); // a match says nothing there
    window.Bpp->click();
    EXPECT_EQ(wintest::TextOf(window.Linf), "Достигнут конец списка!");
    EXPECT_EQ(LiveRegionChanges(label), 1);
}

TEST_F(Win32Spoken, TheDirectoryTestChangesTheLiveRegion)
{
    TfmMain window;
    window.show();
    TfmConf dialog(window);
    const HWND label = dialog.Ltest->handle();
    const struct
    {
        std::string folder;
        const char *expected;
    } cases[] = {
        {m_dir.path() + "\\", "Соединение установлено."},
        {m_dir.file("none\\"), "Ошибка соединения !!!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        dialog.Edirsp->setPath(textutil::PathView(c.folder));
        TakeEvents();
        recorded.clear();
        dialog.Btest->click();
        EXPECT_EQ(wintest::TextOf(dialog.Ltest), c.expected);
        // The outcome only: the waiting text before it is not spoken.
        EXPECT_EQ(LiveRegionChanges(label), 1);
    }
}

} // namespace
