#include "form.h"

#include "dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace ui {

namespace {

// Lets the window system show and paint window until painted is set, at most for a bound
// (a window system that never paints it), or until the window is hidden. Input from the
// user that arrives meanwhile waits in the queue.
void WaitForFirstPaint(const QWidget &window, const bool &painted)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(500);
    while (!painted && guard.isActive() && window.isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// Hands a key press that reached window (the focused control did not use it) to
// onKeyDown when it is a command key; true when the handler took it. A modal window over
// window keeps its keys: events sent past the window system's blocking count for nothing.
bool TakeCommandKey(QWidget &window, QKeyEvent &event, const std::function<void(Key &)> &onKeyDown)
{
    if (!onKeyDown || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    Key key = Key::None;
    if (event.key() == Qt::Key_F2)
        key = Key::F2;
    else if (event.key() == Qt::Key_F4)
        key = Key::F4;
    else
        return false;
    if (const QWidget *modal = QApplication::activeModalWidget(); modal && modal != &window)
        return false;
    onKeyDown(key);
    if (key != Key::None)
        return false;
    event.accept();
    return true;
}

} // namespace

Form::Form(QWidget *parent)
    : QWidget(parent)
{
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    // Centred on the screen at first show; then the activation, once, before any input.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QMetaObject::invokeMethod(this, [this] { paintThenActivate(); }, Qt::QueuedConnection);
}

void Form::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    m_painted = true;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (!TakeCommandKey(*this, *event, onKeyDown))
        QWidget::keyPressEvent(event);
}

void Form::paintThenActivate()
{
    // The user sees the window at once; input that arrives meanwhile waits in the queue
    // until the activation has run, so the first keystroke meets a complete list.
    WaitForFirstPaint(*this, m_painted);
    RunHandler([this] { activate(); });
}

Dialog::Dialog(Form &owner)
    : QDialog(&owner)
{
}

void Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    QMetaObject::invokeMethod(this, [this] { paintThenActivate(); }, Qt::QueuedConnection);
}

void Dialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    m_painted = true;
}

void Dialog::paintThenActivate()
{
    // Shown is not yet on screen: until its first paint the dialog shows what lay under
    // it, and a message box of the activation would come over a dialog nobody sees.
    WaitForFirstPaint(*this, m_painted);
    // Closed by the window system meanwhile: there is nothing left to activate.
    if (!isVisible())
        return;
    m_activated = true;
    RunHandler([this] { activate(); });
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    if (TakeCommandKey(*this, *event, onKeyDown))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace ui
