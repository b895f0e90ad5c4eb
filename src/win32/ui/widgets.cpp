#include "widgets.h"

#include "collator.h"
#include "form.h"
#include "text.h"

#include <algorithm>

#include <commctrl.h>

namespace ui {

// ---- Object

Object::Object(std::string name)
    : m_name(std::move(name))
{
}

Object::~Object() = default;

void Object::create(Window &parent, const wchar_t *windowClass, DWORD style, DWORD exStyle, Rect place,
                    const std::wstring &text)
{
    m_hwnd = CreateWindowExW(exStyle, windowClass, text.c_str(), style | WS_CHILD | WS_VISIBLE, place.x, place.y,
                             place.width, place.height, parent.handle(),
                             reinterpret_cast<HMENU>(INT_PTR(parent.nextControlId())), GetModuleHandleW(nullptr),
                             nullptr);
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(m_hwnd, WM_SETFONT, WPARAM(parent.font(false)), FALSE);
}

void Object::subclass()
{
    m_baseProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Object::SubclassProc)));
}

LRESULT CALLBACK Object::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *self = reinterpret_cast<Object *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->keyProc(message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Object::keyProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE && lParam) {
        // Enter reaches the control as a typed character instead of pressing a button.
        const auto *msg = reinterpret_cast<const MSG *>(lParam);
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            return CallWindowProcW(m_baseProc, m_hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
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
    return CallWindowProcW(m_baseProc, m_hwnd, message, wParam, lParam);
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
    if (auto *window = reinterpret_cast<Window *>(GetWindowLongPtrW(parent, GWLP_USERDATA)))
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
    auto *window = reinterpret_cast<Window *>(GetWindowLongPtrW(GetParent(m_hwnd), GWLP_USERDATA));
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

Label::Label(Window &parent, const char *name, Rect place, std::string_view text, DWORD style)
    : Object(name)
{
    create(parent, L"STATIC", SS_LEFT | SS_NOPREFIX | style, 0, place, WideUtf8(text));
}

void Label::setText(std::string_view utf8)
{
    SetWindowTextW(m_hwnd, WideUtf8(utf8).c_str());
}

ClickLabel::ClickLabel(Window &parent, const char *name, Rect place, std::string_view text)
    : Label(parent, name, place, text, SS_NOTIFY)
{
}

void ClickLabel::notify(int code)
{
    if (code == STN_CLICKED && onClick)
        onClick();
}

void AutoSizeLabel::setAutoText(std::string_view text)
{
    const std::wstring wide = WideUtf8(text);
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

// ---- Buttons

Button::Button(Window &parent, const char *name, Rect place, std::string_view caption, bool tabStop)
    : Object(name)
{
    create(parent, L"BUTTON", BS_PUSHBUTTON | (tabStop ? WS_TABSTOP : 0), 0, place, WideUtf8(caption));
    if (!tabStop)
        subclass();
}

LRESULT Button::keyProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A tool button takes no focus, not even when clicked: the focus stays where it was.
    if (message == WM_SETFOCUS && wParam && IsWindow(HWND(wParam))) {
        SetFocus(HWND(wParam));
        return 0;
    }
    return Object::keyProc(message, wParam, lParam);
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

void Button::setToolTip(std::string_view utf8)
{
    // The tip window belongs to the button's window and goes with it.
    const HWND parent = GetParent(m_hwnd);
    const HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    std::wstring text = WideUtf8(utf8);
    TTTOOLINFOW tool {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = UINT_PTR(m_hwnd);
    tool.lpszText = text.data(); // copied by the tip window
    SendMessageW(tip, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

void Button::notify(int code)
{
    if (code == BN_CLICKED)
        click();
}

CheckBox::CheckBox(Window &parent, const char *name, Rect place, std::string_view caption)
    : Object(name)
{
    create(parent, L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, place, WideUtf8(caption));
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

Edit::Edit(Window &parent, const char *name, Rect place, bool readOnly)
    : Object(name)
{
    create(parent, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | (readOnly ? ES_READONLY : 0), WS_EX_CLIENTEDGE, place);
    subclass();
}

bool Edit::isEmpty() const
{
    return GetWindowTextLengthW(m_hwnd) == 0;
}

std::string Edit::userText() const
{
    std::wstring text(size_t(GetWindowTextLengthW(m_hwnd)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(m_hwnd, text.data(), int(text.size()))));
    return datafiles::FromWide(text);
}

void Edit::setUserText(std::string_view cp1251)
{
    SetWindowTextW(m_hwnd, datafiles::ToWide(cp1251).c_str());
}

LRESULT Edit::keyProc(UINT message, WPARAM wParam, LPARAM lParam)
{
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

ComboBox::ComboBox(Window &parent, const char *name, Rect place, int visibleItems)
    : Object(name)
{
    // A combo box's height is that of its drop-down list as well.
    place.height += visibleItems * 14;
    create(parent, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, place);
}

void ComboBox::clear()
{
    m_items.clear();
    SendMessageW(m_hwnd, CB_RESETCONTENT, 0, 0);
}

void ComboBox::insert(int position, const std::string &text)
{
    m_items.insert(m_items.begin() + position, text);
    SendMessageW(m_hwnd, CB_INSERTSTRING, WPARAM(position), LPARAM(datafiles::ToWide(text).c_str()));
}

void ComboBox::addItemText(const std::string &text)
{
    int position = count();
    if (m_sorted) {
        const Collator &collator = Collator::user();
        position = int(std::upper_bound(m_items.begin(), m_items.end(), text,
                                        [&collator](const std::string &a, const std::string &b) {
                                            return collator.compare(a, b) < 0;
                                        })
                       - m_items.begin());
    }
    insert(position, text);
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

std::string ComboBox::itemText(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)] : std::string();
}

std::string ComboBox::selectedText() const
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

ListBox::ListBox(Window &parent, const char *name, Rect place)
    : Object(name)
{
    create(parent, L"LISTBOX",
           LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, place);
    subclass();
    m_measure = CreateCompatibleDC(nullptr);
}

ListBox::~ListBox()
{
    if (m_measure)
        DeleteDC(m_measure);
    if (m_font)
        DeleteObject(m_font);
}

void ListBox::setFont(const wchar_t *family, int points)
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    m_font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, family);
    SendMessageW(m_hwnd, WM_SETFONT, WPARAM(m_font), TRUE);
    SelectObject(m_measure, m_font);
}

void ListBox::clear()
{
    m_rows = datafiles::Lines();
    SendMessageW(m_hwnd, LB_RESETCONTENT, 0, 0);
}

void ListBox::setRows(datafiles::Lines rows)
{
    m_rows = std::move(rows);
    SendMessageW(m_hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(m_hwnd, LB_RESETCONTENT, 0, 0);
    SendMessageW(m_hwnd, LB_INITSTORAGE, WPARAM(m_rows.size()), LPARAM(m_rows.size() * 56 * sizeof(wchar_t)));
    for (const std::string_view row : m_rows)
        SendMessageW(m_hwnd, LB_ADDSTRING, 0, LPARAM(datafiles::ToWide(row).c_str()));
    SendMessageW(m_hwnd, WM_SETREDRAW, TRUE, 0);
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

void ListBox::setHorizontalExtent(int pixels)
{
    SendMessageW(m_hwnd, LB_SETHORIZONTALEXTENT, WPARAM(pixels), 0);
}

int ListBox::textWidth(std::string_view row) const
{
    const std::wstring wide = datafiles::ToWide(row);
    SIZE size {};
    GetTextExtentPoint32W(m_measure, wide.c_str(), int(wide.size()), &size);
    return int(size.cx);
}

void ListBox::notify(int code)
{
    if (code == LBN_DBLCLK && onDoubleClick)
        onDoubleClick();
    else if (code == LBN_SELCHANGE && onClick)
        onClick();
}

} // namespace ui
