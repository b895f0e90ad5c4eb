#include "form.h"

#include "dialogs.h"
#include "text.h"

#include <commctrl.h>

namespace ui {

namespace {

constexpr const wchar_t *kWindowClass = L"ter_pick";
// The class's atom once registered: what tells the program's top-level windows.
ATOM windowClassAtom = 0;

void RegisterWindowClass(WNDPROC proc)
{
    if (windowClassAtom)
        return;
    // The common controls the windows use: the tooltips, the progress bar of a long read.
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"APPICON");
    wc.lpszClassName = kWindowClass;
    windowClassAtom = RegisterClassExW(&wc);
}

HFONT MakeFont(const forms::Font &font, bool bold)
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(font.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       WideUtf8(font.family).c_str());
}

// What the windows painted, on the screen before the work that follows runs. Windows shows
// painting at once; Wine puts it on the X server when the thread next waits for messages,
// and a wait of no time does that without taking any message.
// The focus drawn from the first paint: the system hides focus rectangles until the user
// presses a key of the keyboard interface, so a dialog opened with its focus on a button
// showed none, while Enter or Space already pressed it.
void ShowFocusCues(HWND window)
{
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void ShowPainted()
{
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
}

std::unique_ptr<Object> MakeControl(Window &window, const forms::ControlLayout &design)
{
    using enum forms::ControlKind;
    switch (design.kind) {
    case Label:
        return std::make_unique<ui::Label>(window, design);
    case ClickLabel:
        return std::make_unique<ui::ClickLabel>(window, design);
    case AutoSizeLabel:
        return std::make_unique<ui::AutoSizeLabel>(window, design);
    case Button:
        return std::make_unique<ui::Button>(window, design);
    case ToolButton:
        return std::make_unique<ui::ToolButton>(window, design);
    case CheckBox:
        return std::make_unique<ui::CheckBox>(window, design);
    case Edit:
        return std::make_unique<ui::Edit>(window, design);
    case ComboBox:
        return std::make_unique<ui::ComboBox>(window, design);
    case ListBox:
        return std::make_unique<ui::ListBox>(window, design);
    }
    throw std::logic_error(std::string(design.name) + ": a control of no known kind");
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
        const Object *control = Object::of(focus);
        if (control && control->usesKey(unsigned(msg.wParam)))
            return false;
    }
    window->onKeyDown(key);
    return key == Key::None;
}

} // namespace

// ---- Window

Window::Window(HWND owner, const forms::WindowLayout &design, DWORD style)
    : Object(design.name)
{
    RegisterWindowClass(&Window::WindowProc);
    m_font = MakeFont(design.font, false);
    m_boldFont = MakeFont(design.font, true);
    RECT outer {0, 0, design.client.width, design.client.height};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    m_hwnd = CreateWindowExW(0, kWindowClass, WideUtf8(design.title).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                             outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                             GetModuleHandleW(nullptr), static_cast<Object *>(this));
    try {
        if (!m_hwnd)
            throw std::runtime_error(this->name() + ": the window could not be created");
        build(design);
    } catch (...) {
        destroy();
        throw;
    }
}

Window::~Window()
{
    destroy();
}

void Window::destroy()
{
    // The window goes first, while its controls still answer their messages; nothing it
    // sends while going reaches this object. The annotations go before the handles they
    // are kept by.
    m_annotations.clear();
    if (m_hwnd && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    m_hwnd = nullptr;
    m_controls.clear();
    DeleteObject(m_font);
    DeleteObject(m_boldFont);
    m_font = m_boldFont = nullptr;
}

void Window::build(const forms::WindowLayout &design)
{
    if (!design.accessibleDescription.empty())
        m_annotations.setDescription(m_hwnd, design.accessibleDescription);
    for (const forms::ControlLayout &entry : design.controls) {
        std::unique_ptr<Object> control = MakeControl(*this, entry);
        const HWND hwnd = control->handle();
        if (entry.weight == forms::Weight::Bold)
            control->setBold(true);
        if (!entry.accessibleName.empty())
            m_annotations.setName(hwnd, entry.accessibleName);
        // The labels that report outcomes (AutoSizeLabel::reportStatus).
        if (entry.kind == forms::ControlKind::AutoSizeLabel)
            m_annotations.setLiveRegion(hwnd);
        // The tip says what the control does and which key does it; a control that takes no
        // focus is told about by that text.
        if (!entry.toolTip.empty()) {
            addToolTip(hwnd, entry.toolTip);
            m_annotations.setDescription(hwnd, entry.toolTip);
        }
        m_controls.push_back(std::move(control));
    }
}

Object *Window::findControl(std::string_view name) const
{
    for (const std::unique_ptr<Object> &control : m_controls) {
        if (control->name() == name)
            return control.get();
    }
    throw std::logic_error(this->name() + ": no control " + std::string(name));
}

void Window::addToolTip(HWND control, std::string_view utf8)
{
    // One tip window for all the controls; it belongs to this window and goes with it.
    if (!m_toolTips)
        m_toolTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    std::wstring text = WideUtf8(utf8);
    TTTOOLINFOW tool {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_hwnd;
    tool.uId = UINT_PTR(control);
    tool.lpszText = text.data(); // copied by the tip window
    SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

void Window::repaint()
{
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Window::close()
{
    SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

bool Window::isProgramWindow(HWND hwnd)
{
    // By class, which a subclass leaves alone, and in this process: another copy of the
    // program has windows of the same class.
    DWORD process = 0;
    return hwnd && windowClassAtom && GetClassLongPtrW(hwnd, GCW_ATOM) == windowClassAtom
        && GetWindowThreadProcessId(hwnd, &process) && process == GetCurrentProcessId();
}

Window *Window::of(HWND top)
{
    return isProgramWindow(top) ? static_cast<Window *>(Object::of(top)) : nullptr;
}

Object *Object::of(HWND hwnd)
{
    // The program's top-level windows are of its own window class; its controls are their
    // children.
    if (!Window::isProgramWindow(hwnd) && !Window::isProgramWindow(GetAncestor(hwnd, GA_PARENT)))
        return nullptr;
    return reinterpret_cast<Object *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

forms::Rect Window::frameRect() const
{
    RECT r {};
    GetWindowRect(m_hwnd, &r);
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        auto *object = static_cast<Object *>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        // Messages come before CreateWindowExW returns the handle.
        static_cast<Window *>(object)->m_hwnd = hwnd;
    }
    // Only windows of this class come here, and each holds its Window as an Object *.
    auto *self = static_cast<Window *>(reinterpret_cast<Object *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->message(message, wParam, lParam);
}

void Window::pressFocusedButton()
{
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != m_hwnd)
        return;
    if (auto *button = dynamic_cast<Button *>(Object::of(focus)))
        button->click();
}

LRESULT Window::message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        if (from) {
            if (Object *control = Object::of(from))
                control->notify(HIWORD(wParam));
        } else if (LOWORD(wParam) == IDOK) {
            // Enter outside a control that takes it: the focused push button, if any.
            pressFocusedButton();
        }
        // Escape (IDCANCEL) does nothing: there is no cancel button.
        return 0;
    }
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (auto *list = dynamic_cast<ListBox *>(Object::of(item->hwndItem))) {
            list->draw(*item);
            return TRUE;
        }
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const Object *control = Object::of(reinterpret_cast<HWND>(lParam));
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

Form::Form(const forms::WindowLayout &design)
    : Window(nullptr, design, WS_OVERLAPPEDWINDOW)
{
}

void Form::show()
{
    // Centred on the work area by its frame, its top left corner in the area.
    RECT area {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const forms::Rect frame = frameRect();
    const forms::Point at = forms::CentredOn(
        {int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)},
        {frame.width, frame.height});
    SetWindowPos(m_hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowFocusCues(m_hwnd);
    ShowWindow(m_hwnd, SW_SHOW);
    repaint();
    ShowPainted();
    if (m_activated)
        return;
    m_activated = true;
    // Input that arrives meanwhile waits in the queue until the activation has run.
    RunHandler([this] { activate(); });
    // Then what the activation built, on the screen before the rest of it runs: the
    // controls it changed, which are due for painting; the others stand as painted.
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ShowPainted();
    RunHandler([this] { activated(); });
}

void Form::closed()
{
    ShowWindow(m_hwnd, SW_HIDE);
    PostQuitMessage(0);
}

// ---- Dialog

Dialog::Dialog(Form &owner, const forms::WindowLayout &design)
    : Window(owner.handle(), design, WS_OVERLAPPEDWINDOW)
    , m_owner(owner.handle())
{
}

void Dialog::move(forms::Point at)
{
    SetWindowPos(m_hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

int Dialog::exec()
{
    m_done = false;
    m_result = 0;
    RememberFocus();
    EnableWindow(m_owner, FALSE);
    ShowFocusCues(m_hwnd);
    ShowWindow(m_hwnd, SW_SHOW);
    repaint();
    // On the screen before the activation's message, if it has one.
    ShowPainted();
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
