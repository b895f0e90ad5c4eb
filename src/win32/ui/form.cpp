#include "form.h"

#include "dialogs.h"
#include "text.h"

namespace ui {

namespace {

constexpr const wchar_t *kWindowClass = L"ter_pick";

void RegisterWindowClass(WNDPROC proc)
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"APPICON");
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    registered = true;
}

HFONT MakeFont(const wchar_t *family, int points, bool bold)
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, family);
}

// Hands a key press in one of the program's windows to that window's onKeyDown when it is
// a command key pressed alone, the window is the active one and takes input, and the
// focused control does not use the key itself; true when the handler took it. With Alt
// held a key comes as WM_SYSKEYDOWN, never as a command: Alt+F4 still closes the window.
bool TakeCommandKey(const MSG &msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    Key key = Key::None;
    if (msg.wParam == VK_F2)
        key = Key::F2;
    else if (msg.wParam == VK_F4)
        key = Key::F4;
    else
        return false;
    const auto held = [](int vk) { return GetKeyState(vk) < 0; };
    if (held(VK_SHIFT) || held(VK_CONTROL) || held(VK_MENU))
        return false;
    const HWND top = GetAncestor(msg.hwnd, GA_ROOT);
    Window *window = Window::of(top);
    if (!window || !window->onKeyDown || top != GetActiveWindow() || !IsWindowEnabled(top))
        return false;
    const HWND focus = GetFocus();
    if (focus && GetParent(focus) == top) {
        const auto *control = reinterpret_cast<const Object *>(GetWindowLongPtrW(focus, GWLP_USERDATA));
        if (control && control->usesKey(unsigned(msg.wParam)))
            return false;
    }
    window->onKeyDown(key);
    return key == Key::None;
}

} // namespace

// ---- Window

Window::Window(std::string name, HWND owner, int clientWidth, int clientHeight, DWORD style)
    : Object(std::move(name))
{
    RegisterWindowClass(&Window::WindowProc);
    m_font = MakeFont(L"MS Sans Serif", 8, false);
    m_boldFont = MakeFont(L"MS Sans Serif", 8, true);
    RECT outer {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    m_hwnd = CreateWindowExW(0, kWindowClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                             outer.bottom - outer.top, owner, nullptr, GetModuleHandleW(nullptr), this);
}

Window::~Window()
{
    // The window goes first, while its controls still answer their messages; nothing it
    // sends while going reaches this object.
    if (m_hwnd && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    m_controls.clear();
    DeleteObject(m_font);
    DeleteObject(m_boldFont);
}

void Window::setTitle(std::string_view utf8)
{
    SetWindowTextW(m_hwnd, WideUtf8(utf8).c_str());
}

void Window::repaint()
{
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Window::close()
{
    SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

Window *Window::of(HWND top)
{
    if (!top || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC)) != &Window::WindowProc)
        return nullptr;
    return reinterpret_cast<Window *>(GetWindowLongPtrW(top, GWLP_USERDATA));
}

RECT Window::frameRect() const
{
    RECT r {};
    GetWindowRect(m_hwnd, &r);
    return r;
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Messages come before CreateWindowExW returns the handle.
        static_cast<Window *>(create->lpCreateParams)->m_hwnd = hwnd;
    }
    auto *self = reinterpret_cast<Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->message(message, wParam, lParam);
}

void Window::pressFocusedButton()
{
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != m_hwnd)
        return;
    auto *control = reinterpret_cast<Object *>(GetWindowLongPtrW(focus, GWLP_USERDATA));
    if (auto *button = dynamic_cast<Button *>(control))
        button->click();
}

LRESULT Window::message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        if (from) {
            if (auto *control = reinterpret_cast<Object *>(GetWindowLongPtrW(from, GWLP_USERDATA)))
                control->notify(HIWORD(wParam));
        } else if (LOWORD(wParam) == IDOK) {
            // Enter outside a control that takes it: the focused push button, if any.
            pressFocusedButton();
        }
        // Escape (IDCANCEL) does nothing: there is no cancel button.
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        auto *control = reinterpret_cast<Object *>(GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
        if (control && control->textColor != CLR_INVALID)
            SetTextColor(dc, control->textColor);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_ACTIVATE:
        // The focus returns to the control that had it, as in a dialog.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && GetParent(focus) == m_hwnd)
                m_lastFocus = focus;
        } else if (m_lastFocus && IsWindow(m_lastFocus) && IsWindowEnabled(m_lastFocus)) {
            SetFocus(m_lastFocus);
        }
        return 0;
    case WM_CLOSE:
        closed();
        return 0;
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

// ---- Form

Form::Form(const char *name, int clientWidth, int clientHeight)
    : Window(name, nullptr, clientWidth, clientHeight, WS_OVERLAPPEDWINDOW)
{
}

void Form::show()
{
    // Centred on the work area.
    RECT area {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const RECT frame = frameRect();
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(m_hwnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(m_hwnd, SW_SHOW);
    repaint();
    if (m_activated)
        return;
    m_activated = true;
    // Input that arrives meanwhile waits in the queue until the activation has run.
    RunHandler([this] { activate(); });
}

void Form::closed()
{
    ShowWindow(m_hwnd, SW_HIDE);
    PostQuitMessage(0);
}

// ---- Dialog

Dialog::Dialog(Form &owner, const char *name, int clientWidth, int clientHeight)
    : Window(name, owner.handle(), clientWidth, clientHeight, WS_OVERLAPPEDWINDOW)
    , m_owner(owner.handle())
{
}

void Dialog::move(int x, int y)
{
    SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

int Dialog::exec()
{
    m_done = false;
    m_result = 0;
    RememberFocus();
    EnableWindow(m_owner, FALSE);
    ShowWindow(m_hwnd, SW_SHOW);
    repaint();
    RunHandler([this] { activate(); });
    MSG msg;
    bool quit = false;
    while (!m_done) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (TakeCommandKey(msg))
            continue;
        if (!IsDialogMessageW(m_hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The owner takes the focus back before the dialog goes, so that it stays in front.
    EnableWindow(m_owner, TRUE);
    SetActiveWindow(m_owner);
    ShowWindow(m_hwnd, SW_HIDE);
    if (quit)
        PostQuitMessage(int(msg.wParam));
    return m_result;
}

void Dialog::accept()
{
    m_result = 1;
    m_done = true;
}

void Dialog::reject()
{
    m_result = 0;
    m_done = true;
}

void Dialog::closed()
{
    reject();
}

void RememberFocus()
{
    HWND focus = GetFocus();
    if (Window *window = Window::of(focus ? GetParent(focus) : nullptr))
        window->rememberFocus(focus);
}

void RunMessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (TakeCommandKey(msg))
            continue;
        HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        if (!top || !IsDialogMessageW(top, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

} // namespace ui
