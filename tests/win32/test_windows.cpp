// The Win32 windows as their layout tables give them: the window's title, size and font,
// and every control of the table, in table order, with its class, place, caption, weight,
// picture, state, tab stop, red text and tooltip; the accessible names and descriptions
// told to the system's annotation service (a recording stand-in takes its place, since
// Wine's service keeps nothing); the lookups by name and handle; the subclassed controls'
// keys; the tips shown where the mouse rests. Runs under Wine without a display: the windows
// are made, and shown only for the tips.
#include "toolkit/layout.h"
#include "ui/accessibility.h"
#include "ui/form.h"
#include "ui/pictures.h"
#include "ui/text.h"
#include "datafiles/wintext.h"
#include "support/contrast.h"
#include "wintest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include <commctrl.h>
#include <oleacc.h>

namespace {

using forms::ControlKind;
using forms::ControlLayout;
using forms::WindowLayout;

class TestForm : public ui::Form
{
public:
    using ui::Form::Form;

protected:
    void activate() override { }
};

class TestDialog : public ui::Dialog
{
public:
    using ui::Dialog::Dialog;

protected:
    void activate() override { }
};

using wintest::Text;

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    std::wstring lowered = name;
    CharLowerBuffW(lowered.data(), DWORD(lowered.size()));
    return lowered;
}

std::wstring WindowClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::ClickLabel:
    case ControlKind::AutoSizeLabel:
        return L"static";
    case ControlKind::Button:
    case ControlKind::ToolButton:
    case ControlKind::CheckBox:
        return L"button";
    case ControlKind::Edit:
        return L"edit";
    case ControlKind::ComboBox:
        return L"combobox";
    case ControlKind::ListBox:
        return L"listbox";
    }
    return {};
}

bool IsLabel(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::ClickLabel || kind == ControlKind::AutoSizeLabel;
}

// A control's place in its window's client pixels.
forms::Rect PlaceOf(HWND control)
{
    RECT r {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&r), 2);
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

LOGFONTW FontOf(HWND hwnd)
{
    LOGFONTW font {};
    GetObjectW(HGDIOBJ(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

int PixelHeight(int points)
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return height;
}

// The text colour the window gives a static control to draw in, over a colour of our own.
COLORREF StaticTextColor(HWND control)
{
    constexpr COLORREF kUntouched = RGB(1, 2, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, kUntouched);
    SendMessageW(GetParent(control), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control));
    const COLORREF color = GetTextColor(dc);
    DeleteDC(dc);
    return color;
}

// The tip windows the window owns.
std::vector<HWND> ToolTipWindows(HWND top)
{
    struct Search
    {
        HWND top;
        std::vector<HWND> found;
    } search {top, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            if (ClassOf(hwnd) == L"tooltips_class32" && GetWindow(hwnd, GW_OWNER) == s->top)
                s->found.push_back(hwnd);
            return TRUE;
        },
        LPARAM(&search));
    return search.found;
}

std::wstring ToolTipText(HWND tip, HWND top, HWND control)
{
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool {};
    tool.cbSize = sizeof tool;
    tool.hwnd = top;
    tool.uId = UINT_PTR(control);
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_GETTEXTW, WPARAM(text.size()), LPARAM(&tool));
    text.resize(wcslen(text.c_str()));
    return text;
}

// What is wrong with the window against its table, one control after the other.
void ExpectBuiltFromTable(ui::Window &window, const WindowLayout &design)
{
    const HWND top = window.handle();
    EXPECT_EQ(window.name(), design.name);
    EXPECT_EQ(Text(top), ui::WideUtf8(design.title));
    RECT client {};
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, design.client.width);
    EXPECT_EQ(client.bottom, design.client.height);
    EXPECT_EQ(ui::Window::of(top), &window);
    EXPECT_EQ(ui::Object::of(top), &window);

    ASSERT_EQ(window.controls().size(), design.controls.size());
    // The children in z-order, which is the tab order: the table's order.
    HWND child = GetWindow(top, GW_CHILD);
    size_t tips = 0;
    for (size_t i = 0; i < design.controls.size(); ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        const ControlLayout &entry = design.controls[i];
        SCOPED_TRACE(std::string(design.name) + "." + std::string(entry.name));
        ui::Object &control = *window.controls()[i];
        const HWND hwnd = control.handle();
        EXPECT_EQ(control.name(), entry.name);
        EXPECT_EQ(hwnd, child) << "not in table order";
        EXPECT_EQ(ui::Object::of(hwnd), &control);
        EXPECT_EQ(GetParent(hwnd), top);
        EXPECT_EQ(ClassOf(hwnd), WindowClassOf(entry.kind));

        const forms::Rect place = PlaceOf(hwnd);
        EXPECT_EQ(place.left, entry.place.left);
        EXPECT_EQ(place.top, entry.place.top);
        EXPECT_EQ(place.width, entry.place.width);
        // A combo box's height is that of its dropped-down list (DroppedHeights below).
        if (entry.kind != ControlKind::ComboBox) {
            EXPECT_EQ(place.height, entry.place.height);
        }

        EXPECT_EQ(Text(hwnd), ui::WideUtf8(entry.caption));
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        EXPECT_EQ(control.isHidden(), !entry.visible);
        EXPECT_EQ(bool(style & WS_VISIBLE), entry.visible);
        EXPECT_EQ(control.isEnabled(), entry.enabled);
        EXPECT_EQ(bool(style & WS_TABSTOP), entry.tabOrder != ControlLayout::kNoFocus);
        if (entry.kind == ControlKind::Edit) {
            EXPECT_EQ(bool(style & ES_READONLY), entry.readOnly);
        }
        if (entry.kind == ControlKind::ClickLabel) {
            EXPECT_TRUE(style & SS_NOTIFY);
        }
        if (entry.kind == ControlKind::ToolButton) {
            EXPECT_NE(dynamic_cast<ui::ToolButton *>(&control), nullptr);
        }

        const LOGFONTW font = FontOf(hwnd);
        const forms::Font &asked = entry.font.family.empty() ? design.font : entry.font;
        EXPECT_EQ(std::wstring(font.lfFaceName), ui::WideUtf8(asked.family));
        EXPECT_EQ(font.lfHeight, PixelHeight(asked.points));
        EXPECT_EQ(font.lfWeight, entry.weight == forms::Weight::Bold ? FW_BOLD : FW_NORMAL);

        if (entry.kind == ControlKind::Button || entry.kind == ControlKind::ToolButton) {
            const auto picture = HICON(SendMessageW(hwnd, BM_GETIMAGE, IMAGE_ICON, 0));
            EXPECT_EQ(picture, ui::PictureOf(entry.picture));
            EXPECT_EQ(bool(style & BS_ICON), entry.caption.empty() && entry.picture != forms::Picture::None);
        }
        if (IsLabel(entry.kind)) {
            EXPECT_EQ(StaticTextColor(hwnd), entry.redText ? RGB(255, 0, 0) : RGB(1, 2, 3));
        }

        if (!entry.toolTip.empty()) {
            ++tips;
            const std::vector<HWND> tipWindows = ToolTipWindows(top);
            ASSERT_EQ(tipWindows.size(), 1u);
            EXPECT_EQ(ToolTipText(tipWindows[0], top, hwnd), ui::WideUtf8(entry.toolTip));
        }
    }
    EXPECT_EQ(child, nullptr) << "a child window the table does not name";
    const std::vector<HWND> tipWindows = ToolTipWindows(top);
    ASSERT_EQ(tipWindows.size(), tips ? 1u : 0u);
    if (tips) {
        EXPECT_EQ(size_t(SendMessageW(tipWindows[0], TTM_GETTOOLCOUNT, 0, 0)), tips);
    }
}

TEST(Windows, BuiltFromTheirTables)
{
    TestForm main(forms::layout::kMainWindow);
    ExpectBuiltFromTable(main, forms::layout::kMainWindow);
    TestDialog conf(main, forms::layout::kConfWindow);
    ExpectBuiltFromTable(conf, forms::layout::kConfWindow);
    EXPECT_EQ(GetWindow(conf.handle(), GW_OWNER), main.handle());
}

// A combo box is made as high as its table height and 14 pixels for each row its list
// shows dropped down (8 for 0). The system reports the dropped-down height less a few pixels
// of its own (Wine: 24), the same for every box, so the heights differ as the rows do.
TEST(Windows, DroppedHeights)
{
    TestForm main(forms::layout::kMainWindow);
    TestDialog conf(main, forms::layout::kConfWindow);
    std::vector<int> given, reported;
    for (ui::Window *window : {static_cast<ui::Window *>(&main), static_cast<ui::Window *>(&conf)}) {
        const WindowLayout &design = window == &main ? forms::layout::kMainWindow : forms::layout::kConfWindow;
        for (size_t i = 0; i < design.controls.size(); ++i) {
            const ControlLayout &entry = design.controls[i];
            if (entry.kind != ControlKind::ComboBox)
                continue;
            RECT dropped {};
            SendMessageW(window->controls()[i]->handle(), CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
            given.push_back(entry.place.height + (entry.visibleItems > 0 ? entry.visibleItems : 8) * 14);
            reported.push_back(int(dropped.bottom - dropped.top));
        }
    }
    ASSERT_GE(given.size(), 2u);
    const int systems = given[0] - reported[0];
    EXPECT_GE(systems, 0);
    EXPECT_LT(systems, 40);
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(given[i] - reported[i], systems);
    }
}

TEST(Windows, FrameRectAndMove)
{
    TestForm main(forms::layout::kMainWindow);
    TestDialog conf(main, forms::layout::kConfWindow);
    conf.move({40, 30});
    const forms::Rect frame = conf.frameRect();
    RECT r {};
    GetWindowRect(conf.handle(), &r);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(frame.width, r.right - r.left);
    EXPECT_EQ(frame.height, r.bottom - r.top);
    EXPECT_GT(frame.width, forms::layout::kConfWindow.client.width);
}

// A name the table lacks, or a control asked for as another type, is the program's fault.
TEST(Windows, ControlsFoundByNameAndType)
{
    TestForm main(forms::layout::kMainWindow);
    EXPECT_EQ(main.control<ui::ListBox>("LB")->name(), "LB");
    EXPECT_EQ(main.control<ui::Object>("EP")->name(), "EP");
    // A tool button is a button; a label that sizes itself is a label.
    EXPECT_NE(main.control<ui::Button>("Bconf"), nullptr);
    EXPECT_NE(main.control<ui::Label>("Linf"), nullptr);
    const struct
    {
        const char *name;
        bool found;
    } wrong[] = {{"Nope", false}, {"", false}, {"lb", false}};
    for (const auto &c : wrong) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(main.control<ui::ListBox>(c.name), std::logic_error);
    }
    EXPECT_THROW(main.control<ui::Button>("LB"), std::logic_error);
    EXPECT_THROW(main.control<ui::ToolButton>("Bexit"), std::logic_error);
    EXPECT_THROW(main.control<ui::ClickLabel>("Label1"), std::logic_error);
    EXPECT_THROW(main.control<ui::Edit>("CBreg"), std::logic_error);
}

// The list measures a row by adding up its bytes' widths when its font allows: the widths
// must be what measuring the whole row in the list's font gives, for every kind of row.
TEST(Windows, ListRowWidthsAsMeasuredWhole)
{
    TestForm main(forms::layout::kMainWindow);
    const ui::ListBox &list = *main.control<ui::ListBox>("LB");
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, HGDIOBJ(SendMessageW(list.handle(), WM_GETFONT, 0, 0)));
    const std::string rows[] = {
        "",
        " ",
        "46000000000000  \xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc",
        "46228000000000  \xd0\xf3\xe7\xf1\xea\xe8\xe9 \xf0-\xed",
        "WWWWiiii....", // as wide as thin in a font of fixed pitch, and not in another
        "\x01\x7f\x80\x98\xad\xff\t",
        std::string(300, '\xc9'),
    };
    for (const std::string &row : rows) {
        SCOPED_TRACE(row.size());
        const std::wstring wide = datafiles::ToWide(row);
        SIZE size {};
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
        EXPECT_EQ(list.textWidth(textutil::Cp1251View(row)), int(size.cx));
    }
    DeleteDC(dc);
}

// The list holds its rows itself and gives them as a list box of strings would: their
// number and texts to whoever asks the control, the next row beginning with a typed
// character selected, and each row drawn in the system's colours.
TEST(Windows, ListRowsAsAListOfStrings)
{
    TestForm main(forms::layout::kMainWindow);
    ui::ListBox &list = *main.control<ui::ListBox>("LB");
    HWND hwnd = list.handle();
    int changes = 0;
    list.onClick = [&changes] { ++changes; };
    const std::vector<std::string> rows = {
        "46201000000  \xc0\xe1\xe0", "46202000000  b", "\xe0\xe1", "47000000000  c", "", "\xc0\xe0", "46203000000  d"};
    list.setRows(datafiles::Lines(rows));
    ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), LRESULT(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::wstring wide = datafiles::ToWide(rows[i]);
        ASSERT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, i, 0), LRESULT(wide.size()));
        std::wstring text(wide.size() + 1, L'x');
        EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXT, i, LPARAM(text.data())), LRESULT(wide.size()));
        EXPECT_EQ(text, wide + L'\0');
    }
    EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, rows.size(), 0), LB_ERR);

    // Typed characters: the next row after the focused one that begins with it, in any
    // letter case, round to the first; none, and the selection stays.
    list.setItemIndex(0);
    const struct
    {
        wchar_t typed;
        int selected;
        int changes;
    } typing[] = {{L'4', 1, 1},     {L'4', 3, 2},     {L'4', 6, 3}, {L'4', 0, 4}, {L'\x430', 2, 5},
                  {L'\x410', 5, 6}, {L'\x430', 2, 7}, {L'z', 2, 7}, {L' ', 2, 7}};
    for (const auto &t : typing) {
        SCOPED_TRACE(int(t.typed));
        SendMessageW(hwnd, WM_CHAR, WPARAM(t.typed), 0);
        EXPECT_EQ(list.itemIndex(), t.selected);
        EXPECT_EQ(changes, t.changes);
    }

    // Drawn: the selected row of the focused list on the highlight, its text in the
    // highlight's text colour.
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 300;
    info.bmiHeader.biHeight = -20; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item {ODT_LISTBOX, 0, 0, ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS, hwnd, dc, {0, 0, 300, 20}, 0};
    SendMessageW(GetParent(hwnd), WM_DRAWITEM, 0, LPARAM(&item));
    GdiFlush();
    const auto pixel = [bits](int x, int y) {
        const DWORD p = static_cast<const DWORD *>(bits)[y * 300 + x];
        return RGB(GetRValue(p >> 16 & 0xff), p >> 8 & 0xff, p & 0xff);
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    EXPECT_EQ(pixel(250, 10), highlight);
    bool text = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            text |= pixel(x, y) == highlightText;
    EXPECT_TRUE(text);

    // Without the focus the same row has no frame: the focus shows as a frame two pixels
    // wide along the row's edge whose pixels differ from the unfocused ones by a contrast of
    // at least 3:1 (WCAG 2.2's focus indicators), whether the row is drawn whole or only
    // its focus changed.
    const auto contrast = [](COLORREF a, COLORREF b) {
        using testsupport::RelativeLuminance;
        return testsupport::ContrastRatio(RelativeLuminance(GetRValue(a), GetGValue(a), GetBValue(a)),
                                          RelativeLuminance(GetRValue(b), GetGValue(b), GetBValue(b)));
    };
    std::vector<COLORREF> focused;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 300; ++x)
            focused.push_back(pixel(x, y));
    for (const UINT action : {UINT(ODA_DRAWENTIRE), UINT(ODA_FOCUS)}) {
        item.itemAction = action;
        item.itemState = ODS_SELECTED;
        SendMessageW(GetParent(hwnd), WM_DRAWITEM, 0, LPARAM(&item));
        GdiFlush();
        int edge = 0, marked = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (x >= 2 && y >= 2 && x < 298 && y < 18)
                    continue;
                ++edge;
                marked += contrast(focused[size_t(y * 300 + x)], pixel(x, y)) >= 3.0;
            }
        }
        // All but where a letter at the row's start is drawn in the same colour either way.
        EXPECT_GE(marked, edge * 99 / 100) << action;
        EXPECT_EQ(pixel(250, 10), highlight); // still the selection
    }
    DeleteDC(dc);
    DeleteObject(bitmap);
}

// The windows show their focus from the first paint: before they are shown they clear the
// keyboard cues' state that hides focus rectangles until a key of the keyboard interface is
// pressed (on by default on Windows). Wine keeps no such state (it always reports the focus
// shown), so the request itself is what is seen here.
TEST(Windows, FocusCuesShownFromTheStart)
{
    static std::vector<WPARAM> requests;
    const auto record = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) -> LRESULT {
        if (message == WM_CHANGEUISTATE && !IsWindowVisible(hwnd))
            requests.push_back(wParam);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    };
    class CuesDialog : public ui::Dialog
    {
    public:
        using ui::Dialog::Dialog;
        LRESULT cues = -1;

    protected:
        void activate() override
        {
            cues = SendMessageW(control<ui::Button>("Bzap")->handle(), WM_QUERYUISTATE, 0, 0);
            reject();
        }
    };
    const WPARAM showFocus = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);

    TestForm main(forms::layout::kMainWindow);
    SetWindowSubclass(main.handle(), record, 7, 0);
    main.show();
    EXPECT_EQ(requests, std::vector<WPARAM>({showFocus}));
    EXPECT_FALSE(SendMessageW(main.control<ui::ListBox>("LB")->handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);

    requests.clear();
    CuesDialog conf(main, forms::layout::kConfWindow);
    SetWindowSubclass(conf.handle(), record, 7, 0);
    conf.exec();
    EXPECT_EQ(requests, std::vector<WPARAM>({showFocus}));
    ASSERT_NE(conf.cues, -1);
    EXPECT_FALSE(conf.cues & UISF_HIDEFOCUS);
    RemoveWindowSubclass(main.handle(), record, 7);
    RemoveWindowSubclass(conf.handle(), record, 7);
}

// Items known to be in a box's order go after those it holds, as given, in the control too,
// and select none; a selection there was stays.
TEST(Windows, BoxItemsAddedInOrderGoAfterTheOthersAsGiven)
{
    for (const int selected : {-1, 1}) {
        SCOPED_TRACE(selected);
        TestForm main(forms::layout::kMainWindow);
        ui::ComboBox &box = *main.control<ui::ComboBox>("CBreg");
        box.setSorted(true);
        for (const char *item : {"b", "c"})
            box.addItemText(textutil::Cp1251View(item));
        box.setCurrentIndex(selected);
        box.addItemsInOrder({textutil::Cp1251View("d"), textutil::Cp1251View("\xb8"), textutil::Cp1251View("d"),
                             textutil::Cp1251View("")});
        const std::vector<std::string> expected = {"b", "c", "d", "\xb8", "d", ""};
        ASSERT_EQ(box.count(), int(expected.size()));
        ASSERT_EQ(SendMessageW(box.handle(), CB_GETCOUNT, 0, 0), LRESULT(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(box.itemText(int(i)).bytes(), expected[i]);
            const std::wstring wide = datafiles::ToWide(expected[i]);
            std::wstring text(wide.size() + 1, L'x');
            EXPECT_EQ(SendMessageW(box.handle(), CB_GETLBTEXT, i, LPARAM(text.data())), LRESULT(wide.size()));
            EXPECT_EQ(text, wide + L'\0');
        }
        EXPECT_EQ(box.currentIndex(), selected);
        EXPECT_EQ(SendMessageW(box.handle(), CB_GETCURSEL, 0, 0), LRESULT(selected));
    }
}

// The mouse resting on a control with a tip shows the tip window with its text, and only
// for that control: the tip window takes the control's mouse messages (TTF_SUBCLASS).
TEST(Windows, ToolTipsShowWhereTheMouseRests)
{
    TestForm main(forms::layout::kMainWindow);
    TestDialog conf(main, forms::layout::kConfWindow);
    for (ui::Window *window : {static_cast<ui::Window *>(&main), static_cast<ui::Window *>(&conf)}) {
        const WindowLayout &design = window == &main ? forms::layout::kMainWindow : forms::layout::kConfWindow;
        // Shown and active: a tip shows only over the active window.
        ShowWindow(window->handle(), SW_SHOW);
        SetForegroundWindow(window->handle());
        SetActiveWindow(window->handle());
        const std::vector<HWND> tips = ToolTipWindows(window->handle());
        ASSERT_EQ(tips.size(), 1u);
        SendMessageW(tips[0], TTM_SETDELAYTIME, TTDT_INITIAL, 1);
        for (const ControlLayout &entry : design.controls) {
            if (entry.toolTip.empty())
                continue;
            SCOPED_TRACE(std::string(entry.name));
            const HWND tool = window->control<ui::Object>(entry.name)->handle();
            RECT r {};
            GetWindowRect(tool, &r);
            POINT at {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            SetCursorPos(at.x, at.y);
            ScreenToClient(tool, &at);
            SendMessageW(tool, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            // The tip comes after its delay, on a timer: at most 2 s.
            for (int i = 0; i < 200 && !IsWindowVisible(tips[0]); ++i) {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&msg);
                Sleep(10);
            }
            EXPECT_TRUE(IsWindowVisible(tips[0]));
            TTTOOLINFOW current {};
            current.cbSize = sizeof current;
            ASSERT_TRUE(SendMessageW(tips[0], TTM_GETCURRENTTOOLW, 0, LPARAM(&current)));
            EXPECT_EQ(current.uId, UINT_PTR(tool));
            EXPECT_EQ(ToolTipText(tips[0], window->handle(), tool), ui::WideUtf8(entry.toolTip));
            SendMessageW(tips[0], TTM_POP, 0, 0);
            EXPECT_FALSE(IsWindowVisible(tips[0]));
        }
        ShowWindow(window->handle(), SW_HIDE);
    }
}

// GWLP_USERDATA of the program's windows and controls is read back only from them.
TEST(Windows, ObjectsBehindHandles)
{
    TestForm main(forms::layout::kMainWindow);
    EXPECT_EQ(ui::Object::of(nullptr), nullptr);
    EXPECT_EQ(ui::Object::of(GetDesktopWindow()), nullptr);
    for (const HWND tip : ToolTipWindows(main.handle()))
        EXPECT_EQ(ui::Object::of(tip), nullptr);
    const HWND control = main.control<ui::Edit>("EP")->handle();
    EXPECT_EQ(ui::Window::of(control), nullptr);
    EXPECT_EQ(ui::Object::of(control), main.control<ui::Edit>("EP"));
    // A subclass on the window, as the system's helpers put one, changes nothing.
    const SUBCLASSPROC passOn = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
        return DefSubclassProc(hwnd, message, wParam, lParam);
    };
    ASSERT_TRUE(SetWindowSubclass(main.handle(), passOn, 7, 0));
    EXPECT_EQ(ui::Window::of(main.handle()), &main);
    EXPECT_EQ(ui::Object::of(control), main.control<ui::Edit>("EP"));
    RemoveWindowSubclass(main.handle(), passOn, 7);
    // A foreign window that keeps a pointer of its own there.
    const HWND foreign = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(foreign, GWLP_USERDATA, LONG_PTR(0x1234));
    EXPECT_EQ(ui::Object::of(foreign), nullptr);
    DestroyWindow(foreign);
}

// The subclassed controls take typed characters through onKeyPress and hand on the rest.
TEST(Windows, SubclassedControlsKeys)
{
    TestForm main(forms::layout::kMainWindow);
    auto *edit = main.control<ui::Edit>("EP");
    std::string typed;
    edit->onKeyPress = [&typed](char &key) {
        typed += key;
        if (key == 'x')
            key = '\0'; // taken: the edit never sees it
    };
    for (const wchar_t c : std::wstring(L"axb\x0436"))
        SendMessageW(edit->handle(), WM_CHAR, WPARAM(c), 0);
    EXPECT_EQ(typed, "axb\xe6"); // ж in Windows-1251
    EXPECT_EQ(Text(edit->handle()), L"ab\x0436");

    // Enter reaches the edit and the list instead of pressing a button.
    for (const HWND hwnd : {edit->handle(), main.control<ui::ListBox>("LB")->handle()}) {
        MSG enter {hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(SendMessageW(hwnd, WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) & DLGC_WANTALLKEYS);
    }
    const HWND button = main.control<ui::Button>("Bp")->handle();
    MSG enter {button, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(SendMessageW(button, WM_GETDLGCODE, VK_RETURN, LPARAM(&enter)) & DLGC_WANTALLKEYS);
}

// The window is centred on the work area by its frame; one larger than the area keeps its
// frame's top left corner in it.
TEST(Windows, FormCentredByItsFrameOnTheWorkArea)
{
    RECT area {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    WindowLayout large = forms::layout::kMainWindow;
    large.client = {int(area.right - area.left) + 300, int(area.bottom - area.top) + 200};
    for (const WindowLayout *design : {&forms::layout::kMainWindow, &std::as_const(large)}) {
        TestForm form(*design);
        form.show();
        const forms::Rect frame = form.frameRect();
        if (design == &large) {
            EXPECT_EQ(frame.left, area.left);
            EXPECT_EQ(frame.top, area.top);
        } else {
            EXPECT_EQ(frame.left, area.left + (area.right - area.left - frame.width) / 2);
            EXPECT_EQ(frame.top, area.top + (area.bottom - area.top - frame.height) / 2);
        }
    }
}

// Pasted text keeps its first line, whatever ends it, as a single-line edit takes it.
TEST(Windows, PasteIntoAnEditKeepsTheFirstLine)
{
    const auto setClipboard = [](const std::wstring &text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t *>(GlobalLock(data)));
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
    };
    TestForm main(forms::layout::kMainWindow);
    const HWND edit = main.control<ui::Edit>("EP")->handle();
    const std::wstring name = L"11354051373e323a30"; // Берёзовка
    struct Case
    {
        std::wstring pasted, before;
        int selectionStart, selectionEnd;
        std::wstring after;
    };
    const Case cases[] = {
        {name + L"\r\n", L"", 0, 0, name}, {name + L"\n", L"", 0, 0, name},
        {name + L"\r", L"", 0, 0, name},   {name + L"\r\nsecond\r\n", L"", 0, 0, name},
        {name, L"", 0, 0, name},           {L"\r\n" + name, L"ab", 1, 1, L"ab"}, // an empty first line
        {L"x\ry", L"ab", 1, 1, L"axb"},                                          // into the middle, the rest kept
        {L"x\n", L"abc", 1, 2, L"axc"},                                          // over a selection
    };
    for (const auto &c : cases) {
        SetWindowTextW(edit, c.before.c_str());
        SendMessageW(edit, EM_SETSEL, c.selectionStart, c.selectionEnd);
        setClipboard(c.pasted);
        SendMessageW(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(edit), c.after) << c.pasted.size() << " " << c.before.size();
    }

    // A read-only field takes no paste.
    TestDialog conf(main, forms::layout::kConfWindow);
    const HWND path = conf.control<ui::Edit>("Edirsp")->handle();
    SetWindowTextW(path, L"C:\\");
    setClipboard(L"x\r\n");
    SendMessageW(path, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(path), L"C:\\");
}

// ---- Accessible names and descriptions

struct Annotation
{
    HWND hwnd;
    DWORD object;
    DWORD child;
    GUID property;
    std::wstring text;
    bool alive; // the handle still a window when the call came
};

// Stands in for the system's annotation service and records what the windows tell it.
class RecordingServices : public IAccPropServices, public IClassFactory
{
public:
    std::vector<Annotation> set, cleared;

    // IUnknown: one static object for both interfaces.
    HRESULT WINAPI QueryInterface(REFIID iid, void **out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServices))
            *out = static_cast<IAccPropServices *>(this);
        else if (IsEqualIID(iid, IID_IClassFactory))
            *out = static_cast<IClassFactory *>(this);
        else
            return *out = nullptr, E_NOINTERFACE;
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }

    // IClassFactory
    HRESULT WINAPI CreateInstance(IUnknown *outer, REFIID iid, void **out) override
    {
        return outer ? CLASS_E_NOAGGREGATION : QueryInterface(iid, out);
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

    // IAccPropServices: what the windows use, recorded.
    HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property, LPCWSTR str) override
    {
        set.push_back({hwnd, object, child, property, str, bool(IsWindow(hwnd))});
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD object, DWORD child, const MSAAPROPID *properties, int count) override
    {
        for (int i = 0; i < count; ++i)
            cleared.push_back({hwnd, object, child, properties[i], {}, bool(IsWindow(hwnd))});
        return S_OK;
    }
    // The rest is not used.
    HRESULT WINAPI SetPropValue(const BYTE *, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE *, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE *, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    // A number, recorded as its decimal text.
    HRESULT WINAPI SetHwndProp(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property, VARIANT value) override
    {
        if (value.vt != VT_I4)
            return E_INVALIDARG;
        set.push_back({hwnd, object, child, property, std::to_wstring(value.lVal), bool(IsWindow(hwnd))});
        return S_OK;
    }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE *, DWORD, HWND *, DWORD *, DWORD *) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID *, int, IAccPropServer *, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID *, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE **, DWORD *) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE *, DWORD, HMENU *, DWORD *) override { return E_NOTIMPL; }
};

// A class object registered for the annotation service's class in this thread's apartment,
// where CoCreateInstance looks before the registry, for as long as this lives.
class ServiceStandIn
{
public:
    explicit ServiceStandIn(IClassFactory *factory)
    {
        m_initialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        m_registered = CoRegisterClassObject(CLSID_AccPropServices, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                             &m_cookie)
            == S_OK;
    }
    ~ServiceStandIn()
    {
        if (m_registered)
            CoRevokeClassObject(m_cookie);
        if (m_initialized)
            CoUninitialize();
    }
    ServiceStandIn(const ServiceStandIn &) = delete;
    ServiceStandIn &operator=(const ServiceStandIn &) = delete;
    bool registered() const { return m_registered; }

private:
    bool m_initialized = false;
    bool m_registered = false;
    DWORD m_cookie = 0;
};

class AnnotationTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(standIn.registered()); }

    // The annotations expected of a window: its description, then each control's name, live
    // setting (polite, for the labels that report outcomes) and tooltip, in table order.
    static std::vector<Annotation> Expected(ui::Window &window, const WindowLayout &design)
    {
        std::vector<Annotation> expected;
        if (!design.accessibleDescription.empty())
            expected.push_back({window.handle(), DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                ui::WideUtf8(design.accessibleDescription), true});
        for (size_t i = 0; i < design.controls.size(); ++i) {
            const ControlLayout &entry = design.controls[i];
            const HWND hwnd = window.controls()[i]->handle();
            if (!entry.accessibleName.empty())
                expected.push_back({hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                    ui::WideUtf8(entry.accessibleName), true});
            if (entry.kind == ControlKind::AutoSizeLabel)
                expected.push_back({hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, ui::kLiveSettingProperty, L"1", true});
            if (!entry.toolTip.empty())
                expected.push_back({hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                    ui::WideUtf8(entry.toolTip), true});
        }
        return expected;
    }

    static void ExpectSame(const std::vector<Annotation> &actual, const std::vector<Annotation> &expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].hwnd, expected[i].hwnd);
            EXPECT_EQ(actual[i].object, expected[i].object);
            EXPECT_EQ(actual[i].child, expected[i].child);
            EXPECT_TRUE(IsEqualGUID(actual[i].property, expected[i].property));
            EXPECT_EQ(actual[i].text, expected[i].text);
            EXPECT_EQ(actual[i].alive, expected[i].alive);
        }
    }

    RecordingServices services;
    ServiceStandIn standIn {&services};
};

// Each annotated handle once, in the order of its first annotation, with every property.
std::vector<Annotation> ExpectedCleared(const std::vector<Annotation> &set)
{
    std::vector<Annotation> cleared;
    for (const Annotation &a : set) {
        if (std::any_of(cleared.begin(), cleared.end(), [&a](const Annotation &c) { return c.hwnd == a.hwnd; }))
            continue;
        cleared.push_back({a.hwnd, a.object, a.child, PROPID_ACC_NAME, {}, true});
        cleared.push_back({a.hwnd, a.object, a.child, PROPID_ACC_DESCRIPTION, {}, true});
        cleared.push_back({a.hwnd, a.object, a.child, ui::kLiveSettingProperty, {}, true});
    }
    return cleared;
}

bool Has(const std::vector<Annotation> &set, HWND hwnd, const GUID &property, const std::wstring &text)
{
    return std::any_of(set.begin(), set.end(), [&](const Annotation &a) {
        return a.hwnd == hwnd && IsEqualGUID(a.property, property) && a.text == text;
    });
}

TEST_F(AnnotationTest, NamesAndDescriptionsFromTheTables)
{
    std::vector<Annotation> mainSet;
    {
        TestForm main(forms::layout::kMainWindow);
        EXPECT_TRUE(main.annotated());
        ExpectSame(services.set, Expected(main, forms::layout::kMainWindow));
        // Some that the table gives, spelled out.
        const auto told = [&](const char *control, const GUID &property, const wchar_t *text) {
            return Has(services.set, main.control<ui::Object>(control)->handle(), property, text);
        };
        EXPECT_TRUE(Has(services.set, main.handle(), PROPID_ACC_DESCRIPTION, L"Настройка: F2"));
        EXPECT_TRUE(told("LB", PROPID_ACC_NAME, L"Список объектов"));
        EXPECT_TRUE(told("EP", PROPID_ACC_NAME, L"Текст для поиска"));
        EXPECT_TRUE(told("CBreg", PROPID_ACC_NAME, L"Регион"));
        EXPECT_TRUE(told("Bconf", PROPID_ACC_NAME, L"Настройка"));
        EXPECT_TRUE(told("Bconf", PROPID_ACC_DESCRIPTION, L"Настройка (F2)"));
        EXPECT_TRUE(told("Linf", ui::kLiveSettingProperty, L"1"));
        mainSet = services.set;

        services.set.clear();
        {
            TestDialog conf(main, forms::layout::kConfWindow);
            ExpectSame(services.set, Expected(conf, forms::layout::kConfWindow));
            EXPECT_TRUE(
                Has(services.set, conf.control<ui::Edit>("Edirsp")->handle(), PROPID_ACC_NAME, L"Путь к справочникам"));
            EXPECT_TRUE(Has(services.set, conf.control<ui::Object>("Ltest")->handle(), ui::kLiveSettingProperty, L"1"));
        }
        // Every annotated handle's properties taken back while it is still a window.
        ExpectSame(services.cleared, ExpectedCleared(services.set));
        services.cleared.clear();
    }
    ExpectSame(services.cleared, ExpectedCleared(mainSet));
}

// Without the service the windows are built all the same.
TEST(Annotations, WindowsWithoutTheService)
{
    class Refusing : public IClassFactory
    {
    public:
        HRESULT WINAPI QueryInterface(REFIID iid, void **out) override
        {
            if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory))
                return *out = this, S_OK;
            return *out = nullptr, E_NOINTERFACE;
        }
        ULONG WINAPI AddRef() override { return 2; }
        ULONG WINAPI Release() override { return 1; }
        HRESULT WINAPI CreateInstance(IUnknown *, REFIID, void **out) override
        {
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
        HRESULT WINAPI LockServer(BOOL) override { return S_OK; }
    } refusing;
    ServiceStandIn standIn(&refusing);
    ASSERT_TRUE(standIn.registered());
    TestForm main(forms::layout::kMainWindow);
    EXPECT_FALSE(main.annotated());
    ExpectBuiltFromTable(main, forms::layout::kMainWindow);
}

// The system's own service: Wine's takes the calls (and keeps nothing).
TEST(Annotations, TheSystemsService)
{
    TestForm main(forms::layout::kMainWindow);
    EXPECT_TRUE(main.annotated());
}

} // namespace
