// Work beside the windows: on a thread of its own, while the windows are painted, moved and
// closed, and the user's input waits to act in order once the work has ended.
#include "dialogs.h"
#include "form.h"
#include "qtwidgets.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QWindow>

#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace ui {

namespace {

// Runs work on a thread and waits for it, running waitOnce between the rounds of events it
// handles meanwhile (handled as flags say) until work has ended; the thread wakes the loop
// when done. Without a thread to be had, work runs here.
void RunOnThread(const std::function<void()> &work, QEventLoop::ProcessEventsFlags flags,
                 const std::function<void()> &waitOnce)
{
    QAbstractEventDispatcher *const dispatcher = QAbstractEventDispatcher::instance();
    std::atomic<bool> done = false;
    std::exception_ptr error;
    std::thread thread;
    try {
        thread = std::thread([&] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
            if (dispatcher)
                dispatcher->wakeUp();
        });
    } catch (const std::system_error &) {
        work();
        return;
    }
    {
        // Joined however the waiting ends.
        struct Join
        {
            std::thread &thread;
            ~Join() { thread.join(); }
        } join {thread};
        while (!done && dispatcher) {
            QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
            if (waitOnce)
                waitOnce();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

// The user's input to the program's windows while work runs: taken off the windows as it
// comes, kept in order, and handed to them again once no work is running. Everything else
// (painting, moving, closing through the frame) goes on.
class InputHold : public QObject
{
public:
    static InputHold &instance()
    {
        static InputHold hold;
        return hold;
    }

    // While at least one is alive, input is held.
    class Scope
    {
    public:
        Scope() { instance().begin(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ~Scope() { instance().end(); }
    };

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (m_depth == 0 || !IsInput(event->type()))
            return false;
        // Input comes from the window system to a window first, which hands it to its
        // widgets: held there, it is handed on at replay to the widget that has the focus (or
        // is under the pointer) then, as if it came then.
        auto *window = qobject_cast<QWindow *>(receiver);
        if (!window)
            return false;
        m_held.push_back({window, std::unique_ptr<QEvent>(event->clone())});
        event->accept();
        return true;
    }

private:
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

    void begin()
    {
        if (m_depth++ == 0)
            qApp->installEventFilter(this);
    }

    void end()
    {
        if (--m_depth > 0)
            return;
        qApp->removeEventFilter(this);
        // Handed on from the event loop, after what the work's caller still does (the list
        // built from what was read), before newer input.
        QMetaObject::invokeMethod(
            this, [this] { replay(); }, Qt::QueuedConnection);
    }

    void replay()
    {
        // An event that starts work again holds the rest behind it until that ends.
        while (m_depth == 0 && !m_held.empty()) {
            Held next = std::move(m_held.front());
            m_held.pop_front();
            if (next.window && next.window->isVisible())
                QCoreApplication::sendEvent(next.window, next.event.get());
        }
    }

    struct Held
    {
        QPointer<QWindow> window;
        std::unique_ptr<QEvent> event;
    };
    std::deque<Held> m_held;
    int m_depth = 0;
};

} // namespace

HeldInput::~HeldInput()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void RunBesideTheWindows(const std::function<void()> &work)
{
    // On a thread of its own, while this one handles every event but the user's input.
    const HeldInput held;
    RunOnThread(work, kHoldingInput, nullptr);
}

void RunShowingProgress(Form &window, forms::Rect place, const std::function<void(const WorkProgress &)> &work)
{
    QWidget *const widget = QtWidget(&window);
    std::atomic<std::uint64_t> done = 0, total = 0;
    std::atomic<bool> stop = false;
    QAbstractEventDispatcher *const dispatcher = QAbstractEventDispatcher::instance();
    const WorkProgress progress = [&](std::uint64_t doneNow, std::uint64_t totalNow) {
        done = doneNow;
        total = totalNow;
        if (dispatcher)
            dispatcher->wakeUp();
        return !stop;
    };
    QElapsedTimer clock;
    clock.start();
    QPointer<QProgressBar> bar;
    const auto update = [&] {
        if (!widget->isVisible()) {
            stop = true;
            return;
        }
        if (!bar && place.width > 0 && clock.elapsed() >= kProgressShownAfterMs && total > 0) {
            bar = new QProgressBar(widget);
            bar->setObjectName(QStringLiteral("ReadProgress"));
            bar->setGeometry(place.left, place.top + (place.height - 24) / 2, place.width, 24);
            bar->setRange(0, 1000);
            bar->setTextVisible(true);
            bar->show();
            bar->raise();
        }
        if (bar) {
            const std::uint64_t of = total, at = done;
            bar->setValue(of ? int(at * 1000 / of) : 0);
            bar->setFormat(QString::fromStdString(ProgressText(at, of).bytes()));
            bar->setAccessibleName(bar->format());
        }
    };
    struct Remove
    {
        QPointer<QProgressBar> &bar;
        ~Remove() { delete bar.data(); }
    } remove {bar};
    const InputHold::Scope hold;
    RunOnThread([&] { work(progress); }, QEventLoop::AllEvents, update);
}

} // namespace ui
