// Work beside the windows: on a thread of its own, while the window is painted, moved and
// closed through its frame, and the user's keys and clicks wait in the queue.
#include "dialogs.h"
#include "form.h"
#include "text.h"

#include <commctrl.h>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace ui {

namespace {

// Every message waiting but the user's keys and mouse clicks in client areas, which stay in
// the queue, in order, for the message loop once the work has ended; a WM_QUIT is noted.
void HandleAllButInput(bool &quit, int &quitCode)
{
    static constexpr UINT kRanges[][2] = {
        {0, WM_KEYFIRST - 1}, {WM_KEYLAST + 1, WM_MOUSEFIRST - 1}, {WM_MOUSELAST + 1, 0xFFFFFFFF}};
    for (const auto &range : kRanges) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, range[0], range[1], PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = int(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// The progress bar and its text where place is, shown once work has run for a while.
class ProgressShown
{
public:
    ProgressShown(Form &window, forms::Rect place)
        : m_window(window)
        , m_place(place)
        , m_start(GetTickCount())
    {
    }
    ProgressShown(const ProgressShown &) = delete;
    ProgressShown &operator=(const ProgressShown &) = delete;
    ~ProgressShown()
    {
        if (m_bar)
            DestroyWindow(m_bar);
        if (m_text)
            DestroyWindow(m_text);
    }

    void show(std::uint64_t done, std::uint64_t total)
    {
        if (m_place.width <= 0 || total == 0)
            return;
        if (!m_bar) {
            if (GetTickCount() - m_start < DWORD(kProgressShownAfterMs))
                return;
            const HWND parent = m_window.handle();
            const int top = m_place.top + (m_place.height - 20) / 2;
            m_text = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, m_place.left, top - 22,
                                     m_place.width, 18, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
            m_bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, m_place.left, top, m_place.width,
                                    20, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
            SendMessageW(m_text, WM_SETFONT, WPARAM(m_window.font(false)), FALSE);
            SendMessageW(m_bar, PBM_SETRANGE32, 0, 1000);
            for (const HWND control : {m_text, m_bar})
                SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        SendMessageW(m_bar, PBM_SETPOS, WPARAM(done * 1000 / total), 0);
        SetWindowTextW(m_text, WideUtf8(ProgressText(done, total).bytes()).c_str());
    }

private:
    Form &m_window;
    forms::Rect m_place;
    DWORD m_start;
    HWND m_bar = nullptr;
    HWND m_text = nullptr;
};

} // namespace

void RunShowingProgress(Form &window, forms::Rect place, const std::function<void(const WorkProgress &)> &work)
{
    const HWND hwnd = window.handle();
    std::atomic<std::uint64_t> done = 0, total = 0;
    std::atomic<bool> stop = false, finished = false;
    const HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const WorkProgress progress = [&](std::uint64_t doneNow, std::uint64_t totalNow) {
        done = doneNow;
        total = totalNow;
        SetEvent(wake);
        return !stop;
    };
    if (!wake) {
        work(progress);
        return;
    }
    struct Close
    {
        HANDLE handle;
        ~Close() { CloseHandle(handle); }
    } close {wake};
    std::exception_ptr error;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                work(progress);
            } catch (...) {
                error = std::current_exception();
            }
            finished = true;
            SetEvent(wake);
        });
    } catch (const std::system_error &) {
        work(progress); // no thread to be had: here, then
        return;
    }
    bool quit = false;
    int quitCode = 0;
    {
        ProgressShown shown(window, place);
        struct Join
        {
            std::thread &thread;
            ~Join() { thread.join(); }
        } join {thread};
        while (!finished) {
            // Woken by the work, by messages other than input, or to show the time passing.
            MsgWaitForMultipleObjectsEx(1, &wake, 100, QS_ALLINPUT & ~QS_INPUT, 0);
            HandleAllButInput(quit, quitCode);
            if (!IsWindowVisible(hwnd))
                stop = true;
            else
                shown.show(done, total);
        }
    }
    if (quit)
        PostQuitMessage(quitCode);
    if (error)
        std::rethrow_exception(error);
}

} // namespace ui
