#include "widgets.h"

#include "accessibility.h"
#include "collator.h"
#include "form.h"
#include "pictures.h"
#include "text.h"

#include "textutil/textutil.h"

#include <algorithm>
#include <optional>

#include <commctrl.h>

namespace ui {

// ---- Object

namespace {

// The one subclass this layer puts on a control.
constexpr UINT_PTR kSubclassId = 1;

} // namespace

Object::Object(std::string_view name)
    : m_name(name)
{
}

// A control goes with its window, whose handle goes first (form.cpp).
Object::~Object() = default;

CreateArgs Object::TableArgs(const forms::ControlLayout &design)
{
    return {.style = (design.visible ? WS_VISIBLE : 0u) | (design.enabled ? 0u : WS_DISABLED),
            .place = design.place,
            .text = WideUtf8(design.caption)};
}

void Object::create(Window &parent, const CreateArgs &args)
{
    m_hwnd = CreateWindowExW(args.exStyle, args.windowClass, args.text.c_str(), args.style | WS_CHILD, args.place.left,
                             args.place.top, args.place.width, args.place.height, parent.handle(),
                             reinterpret_cast<HMENU>(INT_PTR(parent.nextControlId())), GetModuleHandleW(nullptr),
                             nullptr);
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(m_hwnd, WM_SETFONT, WPARAM(parent.font(false)), FALSE);
}

void Object::subclass()
{
    SetWindowSubclass(m_hwnd, &Object::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Object::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR object)
{
    if (message == WM_NCDESTROY) {
        // The last message: the subclass goes with the control.
        RemoveWindowSubclass(hwnd, &Object::SubclassProc, id);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return reinterpret_cast<Object *>(object)->keyProc(message, wParam, lParam);
}

LRESULT Object::keyProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE && lParam) {
        // Enter reaches the control as a typed character instead of pressing a button.
        const auto *msg = reinterpret_cast<const MSG *>(lParam);
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            return DefSubclassProc(m_hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    }
    if (message == WM_CHAR && (wParam == '\r' || wParam == '\n')) {
        // Enter is a carriage return typed with no Shift, Ctrl or Alt held; with Ctrl it
        // comes as a line feed, and Ctrl+M gives a carriage return too. Those are no key.
        const auto held = [](int key) { return GetKeyState(key) < 0; };
        if (wParam == '\n' || held(VK_SHIFT) || held(VK_CONTROL) || held(VK_MENU))
            return 0;
    }
    if (message == WM_CHAR && onKeyPress) {
        const std::string typed = datafiles::FromWide(std::wstring(1, wchar_t(wParam)));
        char key = typed.empty() ? '\0' : typed[0];
        onKeyPress(key);
        if (key == '\0')
            return 0;
        if (!IsWindow(m_hwnd))
            return 0;
    }
    if (message == WM_CHAR && wParam == VK_RETURN)
        return 0; // no beep
    return defaultProc(message, wParam, lParam);
}

LRESULT Object::defaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(m_hwnd, message, wParam, lParam);
}

void Object::setEnabled(bool enabled)
{
    EnableWindow(m_hwnd, enabled);
}

bool Object::isEnabled() const
{
    return IsWindowEnabled(m_hwnd);
}

void Object::setFocus()
{
    // A window not yet shown gets the focus where it was put when it is first activated.
    HWND parent = GetParent(m_hwnd);
    if (auto *window = Window::of(parent))
        window->rememberFocus(m_hwnd);
    if (IsWindowVisible(parent))
        SetFocus(m_hwnd);
}

void Object::hide()
{
    ShowWindow(m_hwnd, SW_HIDE);
}

bool Object::isHidden() const
{
    return !(GetWindowLongW(m_hwnd, GWL_STYLE) & WS_VISIBLE);
}

void Object::setBold(bool bold)
{
    if (auto *window = Window::of(GetParent(m_hwnd)))
        SendMessageW(m_hwnd, WM_SETFONT, WPARAM(window->font(bold)), TRUE);
}

void Object::notify(int)
{
}

std::string NameOf(const Object *sender)
{
    return sender ? sender->name() : std::string();
}

// ---- Labels

Label::Label(Window &parent, const forms::ControlLayout &design)
    : Object(design.name)
{
    CreateArgs args = TableArgs(design);
    args.windowClass = L"STATIC";
    args.style |= SS_LEFT | SS_NOPREFIX | (design.kind == forms::ControlKind::ClickLabel ? SS_NOTIFY : 0);
    create(parent, args);
    if (design.redText)
        textColor = RGB(255, 0, 0);
}

void Label::setText(textutil::Utf8View text)
{
    SetWindowTextW(m_hwnd, WideUtf8(text.bytes()).c_str());
}

void ClickLabel::notify(int code)
{
    if (code == STN_CLICKED && onClick)
        onClick();
}

void AutoSizeLabel::setAutoText(textutil::Utf8View text)
{
    const std::wstring wide = WideUtf8(text.bytes());
    SetWindowTextW(m_hwnd, wide.c_str());
    HDC dc = GetDC(m_hwnd);
    const HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(m_hwnd, WM_GETFONT, 0, 0)));
    SIZE size {};
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_hwnd, dc);
    SetWindowPos(m_hwnd, nullptr, 0, 0, std::max<int>(size.cx, 1), metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void AutoSizeLabel::reportStatus(textutil::Utf8View text)
{
    setAutoText(text);
    NotifyWinEvent(kLiveRegionChanged, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// ---- Buttons

Button::Button(Window &parent, const forms::ControlLayout &design)
    : Object(design.name)
{
    CreateArgs args = TableArgs(design);
    args.windowClass = L"BUTTON";
    args.style |= BS_PUSHBUTTON | (design.kind == forms::ControlKind::ToolButton ? 0 : WS_TABSTOP);
    create(parent, args);
    if (design.picture != forms::Picture::None)
        setPicture(PictureOf(design.picture));
}

void Button::click()
{
    if (isEnabled() && onClick)
        onClick();
}

void Button::setPicture(HICON picture)
{
    if (GetWindowTextLengthW(m_hwnd) == 0)
        SetWindowLongW(m_hwnd, GWL_STYLE, GetWindowLongW(m_hwnd, GWL_STYLE) | BS_ICON);
    SendMessageW(m_hwnd, BM_SETIMAGE, IMAGE_ICON, LPARAM(picture));
}

void Button::notify(int code)
{
    if (code == BN_CLICKED)
        click();
}

ToolButton::ToolButton(Window &parent, const forms::ControlLayout &design)
    : Button(parent, design)
{
    subclass();
}

LRESULT ToolButton::keyProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The focus stays where it was.
    if (message == WM_SETFOCUS && wParam && IsWindow(HWND(wParam))) {
        SetFocus(HWND(wParam));
        return 0;
    }
    return Button::keyProc(message, wParam, lParam);
}

CheckBox::CheckBox(Window &parent, const forms::ControlLayout &design)
    : Object(design.name)
{
    CreateArgs args = TableArgs(design);
    args.windowClass = L"BUTTON";
    args.style |= BS_AUTOCHECKBOX | WS_TABSTOP;
    create(parent, args);
}

bool CheckBox::isChecked() const
{
    return SendMessageW(m_hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    SendMessageW(m_hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (onClick)
        onClick();
}

void CheckBox::notify(int code)
{
    if (code == BN_CLICKED && onClick)
        onClick();
}

// ---- Edit

Edit::Edit(Window &parent, const forms::ControlLayout &design)
    : Object(design.name)
{
    CreateArgs args = TableArgs(design);
    args.windowClass = L"EDIT";
    args.style |= ES_AUTOHSCROLL | WS_TABSTOP | (design.readOnly ? ES_READONLY : 0);
    args.exStyle = WS_EX_CLIENTEDGE;
    args.text.clear(); // what the user types
    create(parent, args);
    subclass();
}

bool Edit::isEmpty() const
{
    return GetWindowTextLengthW(m_hwnd) == 0;
}

textutil::Cp1251Text Edit::userText() const
{
    std::wstring text(size_t(GetWindowTextLengthW(m_hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(m_hwnd, text.data(), int(text.size()))));
    return textutil::Cp1251Text(datafiles::FromWide(text));
}

void Edit::setUserText(std::string_view cp1251)
{
    SetWindowTextW(m_hwnd, datafiles::ToWide(cp1251).c_str());
}

namespace {
// The clipboard's text, or nothing when it holds none or cannot be opened.
std::optional<std::wstring> ClipboardText(HWND owner)
{
    if (!OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}
} // namespace

LRESULT Edit::keyProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PASTE && !(GetWindowLongW(m_hwnd, GWL_STYLE) & ES_READONLY)) {
        // Only the first line of pasted text, whatever ends it: Wine's edit ends a paste at
        // LF only and keeps a lone CR, unseen, in the text.
        if (std::optional<std::wstring> text = ClipboardText(m_hwnd)) {
            text->resize(textutil::FirstLineLength(std::wstring_view(*text)));
            SendMessageW(m_hwnd, EM_REPLACESEL, TRUE, LPARAM(text->c_str()));
            return 0;
        }
    }
    if (message != WM_KILLFOCUS)
        return Object::keyProc(message, wParam, lParam);
    const LRESULT result = Object::keyProc(message, wParam, lParam);
    // Only a move to another control of the same window counts: not the window losing
    // its activation (another program, a message box, no window at all).
    const HWND next = reinterpret_cast<HWND>(wParam);
    const bool withinWindow = next && next != m_hwnd && IsWindow(next)
        && GetAncestor(next, GA_ROOT) == GetAncestor(m_hwnd, GA_ROOT);
    if (withinWindow && onFocusOut)
        onFocusOut();
    return result;
}

// ---- ComboBox

ComboBox::ComboBox(Window &parent, const forms::ControlLayout &design)
    : Object(design.name)
{
    CreateArgs args = TableArgs(design);
    args.windowClass = L"COMBOBOX";
    args.style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // A combo box's height is that of its drop-down list as well.
    args.place.height += (design.visibleItems > 0 ? design.visibleItems : 8) * 14;
    args.text.clear();
    create(parent, args);
}

void ComboBox::clear()
{
    m_items.clear();
    SendMessageW(m_hwnd, CB_RESETCONTENT, 0, 0);
}

void ComboBox::insert(int position, std::string_view text)
{
    m_items.insert(m_items.begin() + position, std::string(text));
    SendMessageW(m_hwnd, CB_INSERTSTRING, WPARAM(position), LPARAM(datafiles::ToWide(text).c_str()));
}

void ComboBox::addItemText(textutil::Cp1251View item)
{
    const std::string_view text = item.bytes();
    int position = count();
    if (m_sorted) {
        const Collator &collator = Collator::user();
        position = int(
            std::upper_bound(m_items.begin(), m_items.end(), text,
                             [&collator](std::string_view a, std::string_view b) { return collator.compare(a, b) < 0; })
            - m_items.begin());
    }
    insert(position, text);
}

void ComboBox::addItemsInOrder(const std::vector<textutil::Cp1251View> &texts)
{
    // Drawing held back while the items go in: under Wine the two boxes of region 46 took
    // 7.7 ms item by item, and 3.4 this way.
    struct HeldBack
    {
        HWND box;
        explicit HeldBack(HWND box)
            : box(box)
        {
            SendMessageW(box, WM_SETREDRAW, FALSE, 0);
        }
        ~HeldBack()
        {
            SendMessageW(box, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(box, nullptr, TRUE);
        }
    } heldBack(m_hwnd);
    for (const textutil::Cp1251View text : texts)
        insert(count(), text.bytes());
}

void ComboBox::setSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    if (!sorted)
        return;
    const int selected = currentIndex();
    const std::string selectedItem = selected >= 0 ? m_items[size_t(selected)] : std::string();
    std::vector<std::string> items = std::move(m_items);
    const Collator &collator = Collator::user();
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const std::string &a, const std::string &b) { return collator.compare(a, b) < 0; });
    clear();
    for (size_t i = 0; i < items.size(); ++i)
        insert(int(i), items[i]);
    if (selected >= 0)
        setCurrentIndex(int(std::find(m_items.begin(), m_items.end(), selectedItem) - m_items.begin()));
}

textutil::Cp1251Text ComboBox::itemText(int index) const
{
    return textutil::Cp1251Text(index >= 0 && index < count() ? m_items[size_t(index)] : std::string());
}

textutil::Cp1251Text ComboBox::selectedText() const
{
    return itemText(currentIndex());
}

int ComboBox::currentIndex() const
{
    return int(SendMessageW(m_hwnd, CB_GETCURSEL, 0, 0));
}

void ComboBox::setCurrentIndex(int index)
{
    SendMessageW(m_hwnd, CB_SETCURSEL, WPARAM(index), 0);
}

void ComboBox::notify(int code)
{
    // Only the user's choice raises the event, not a selection made by the program; while
    // the list is dropped down the keys only browse it, and the choice counts when it closes.
    if (code == CBN_SELCHANGE) {
        if (SendMessageW(m_hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
            m_browsed = true;
            return;
        }
    } else if (code == CBN_CLOSEUP) {
        if (!m_browsed)
            return;
        m_browsed = false;
    } else {
        return;
    }
    if (onChange)
        onChange();
}

bool ComboBox::usesKey(unsigned key) const
{
    return key == VK_F4 || SendMessageW(m_hwnd, CB_GETDROPPEDSTATE, 0, 0);
}

// ---- ListBox

ListBox::ListBox(Window &parent, const forms::ControlLayout &design)
    : Object(design.name)
{
    CreateArgs args = TableArgs(design);
    args.windowClass = L"LISTBOX";
    // The rows stay ours: the list box holds only their number and has each drawn as it
    // shows it, so that 11,000 rows cost one message instead of one each.
    args.style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_NODATA | WS_VSCROLL | WS_HSCROLL
        | WS_TABSTOP;
    args.exStyle = WS_EX_CLIENTEDGE;
    args.text.clear();
    create(parent, args);
    subclass();
    m_measure = CreateCompatibleDC(nullptr);
    if (design.font.family.empty()) {
        SelectObject(m_measure, HGDIOBJ(SendMessageW(m_hwnd, WM_GETFONT, 0, 0)));
    } else {
        HDC screen = GetDC(nullptr);
        const int height = -MulDiv(design.font.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        m_font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                             WideUtf8(design.font.family).c_str());
        SendMessageW(m_hwnd, WM_SETFONT, WPARAM(m_font), TRUE);
        SelectObject(m_measure, m_font);
    }
    // Rows as high as the font's characters, the height a list box of strings gives them.
    TEXTMETRICW metrics {};
    if (GetTextMetricsW(m_measure, &metrics))
        SendMessageW(m_hwnd, LB_SETITEMHEIGHT, 0, MAKELPARAM(metrics.tmHeight, 0));
}

ListBox::~ListBox()
{
    if (m_measure)
        DeleteDC(m_measure);
    if (m_font)
        DeleteObject(m_font);
}

void ListBox::clear()
{
    m_rows = datafiles::Lines();
    SendMessageW(m_hwnd, LB_RESETCONTENT, 0, 0);
}

void ListBox::setRows(datafiles::Lines rows)
{
    m_rows = std::move(rows);
    SendMessageW(m_hwnd, LB_RESETCONTENT, 0, 0);
    SendMessageW(m_hwnd, LB_SETCOUNT, WPARAM(m_rows.size()), 0);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

int ListBox::itemIndex() const
{
    return int(SendMessageW(m_hwnd, LB_GETCURSEL, 0, 0));
}

void ListBox::setItemIndex(int index)
{
    SendMessageW(m_hwnd, LB_SETCURSEL, WPARAM(index), 0);
}

void ListBox::setFocus()
{
    Object::setFocus();
    const int row = itemIndex();
    if (row >= 0 && GetFocus() == m_hwnd)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hwnd, OBJID_CLIENT, LONG(row + 1));
}

void ListBox::setHorizontalExtent(int pixels)
{
    SendMessageW(m_hwnd, LB_SETHORIZONTALEXTENT, WPARAM(pixels), 0);
}

namespace {

int MeasuredWidth(HDC dc, std::string_view text)
{
    const std::wstring wide = datafiles::ToWide(text);
    SIZE size {};
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    return int(size.cx);
}

} // namespace

int ListBox::textWidth(textutil::Cp1251View text) const
{
    const std::string_view row = text.bytes();
    if (!m_measured)
        measureBytes();
    if (m_byteWidths.empty())
        return MeasuredWidth(m_measure, row);
    int width = 0;
    for (const char c : row)
        width += m_byteWidths[static_cast<unsigned char>(c)];
    return width;
}

void ListBox::measureBytes() const
{
    // One measurement per byte instead of one per row (11,000 rows for a large region), where
    // the font is of fixed pitch and the 256 bytes measured one by one add up to their
    // width measured together; otherwise every row is measured as before.
    m_measured = true;
    TEXTMETRICW metrics {};
    // The flag set means a font of varying pitch.
    if (!GetTextMetricsW(m_measure, &metrics) || (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH))
        return;
    std::vector<int> widths(256);
    std::string every(256, '\0');
    int sum = 0;
    for (int b = 0; b < 256; ++b) {
        every[size_t(b)] = char(b);
        widths[size_t(b)] = MeasuredWidth(m_measure, std::string_view(&every[size_t(b)], 1));
        sum += widths[size_t(b)];
    }
    if (sum == MeasuredWidth(m_measure, every))
        m_byteWidths = std::move(widths);
}

void ListBox::draw(const DRAWITEMSTRUCT &item) const
{
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    // No rows: only the focus, on the first row's place.
    if (item.itemID == UINT(-1) || item.itemID >= m_rows.size()) {
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(dc, &rect);
        return;
    }
    // A change of the focus draws the whole row again.
    const bool selected = item.itemState & ODS_SELECTED;
    const bool disabled = item.itemState & ODS_DISABLED;
    const COLORREF oldText = SetTextColor(dc,
                                          GetSysColor(disabled       ? COLOR_GRAYTEXT
                                                          : selected ? COLOR_HIGHLIGHTTEXT
                                                                     : COLOR_WINDOWTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, HGDIOBJ(SendMessageW(m_hwnd, WM_GETFONT, 0, 0)));
    const std::wstring wide = datafiles::ToWide(m_rows[item.itemID]);
    ExtTextOutW(dc, rect.left + 1, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, wide.c_str(), UINT(wide.size()), nullptr);
    if ((item.itemState & ODS_FOCUS) && selected) {
        // The focus on the selected row as a frame two pixels wide in the selection's text
        // colour: the dotted frame, one pixel of every two, was hard to see on the highlight.
        RECT frame = rect;
        for (int i = 0; i < 2; ++i, InflateRect(&frame, -1, -1))
            FrameRect(dc, &frame, GetSysColorBrush(COLOR_HIGHLIGHTTEXT));
    } else if (item.itemState & ODS_FOCUS) {
        DrawFocusRect(dc, &rect);
    }
    SelectObject(dc, oldFont);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

LRESULT ListBox::defaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The rows' texts, as a list box of strings gives them (to accessibility clients, say).
    case LB_GETTEXTLEN:
        if (wParam >= m_rows.size())
            return LB_ERR;
        return LRESULT(datafiles::ToWide(m_rows[wParam]).size());
    case LB_GETTEXT: {
        if (wParam >= m_rows.size() || !lParam)
            return LB_ERR;
        const std::wstring wide = datafiles::ToWide(m_rows[wParam]);
        std::copy(wide.begin(), wide.end(), reinterpret_cast<wchar_t *>(lParam));
        reinterpret_cast<wchar_t *>(lParam)[wide.size()] = L'\0';
        return LRESULT(wide.size());
    }
    case WM_CHAR:
        selectByFirstCharacter(wchar_t(wParam));
        return 0;
    default:
        return Object::defaultProc(message, wParam, lParam);
    }
}

void ListBox::selectByFirstCharacter(wchar_t ch)
{
    const size_t count = m_rows.size();
    if (count == 0)
        return;
    // The bytes a row may begin with to match, found once for the 256 bytes instead of once
    // for each row passed over.
    wchar_t wanted = ch;
    CharUpperBuffW(&wanted, 1);
    bool matches[256] = {};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        wchar_t first = datafiles::ToWide(std::string_view(&byte, 1))[0];
        CharUpperBuffW(&first, 1);
        matches[b] = first == wanted;
    }
    const LRESULT caret = SendMessageW(m_hwnd, LB_GETCARETINDEX, 0, 0);
    const size_t from = caret < 0 ? 0 : size_t(caret) + 1;
    for (size_t step = 0; step < count; ++step) {
        const size_t index = (from + step) % count;
        const std::string_view row = m_rows[index];
        if (row.empty() || !matches[static_cast<unsigned char>(row[0])])
            continue;
        const LRESULT before = SendMessageW(m_hwnd, LB_GETCURSEL, 0, 0);
        SendMessageW(m_hwnd, LB_SETCURSEL, WPARAM(index), 0);
        if (before != LRESULT(index))
            notify(LBN_SELCHANGE);
        return;
    }
}

void ListBox::notify(int code)
{
    if (code == LBN_DBLCLK && onDoubleClick)
        onDoubleClick();
    else if (code == LBN_SELCHANGE && onClick)
        onClick();
}

} // namespace ui
