#include "form.h"

#include "dialogs.h"
#include "fromtable.h"
#include "qtwidgets.h"
#include "qtwindows.h"
#include "screenplace.h"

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
void WaitForPaint(const QWidget &window, const bool &painted)
{
    const HeldInput held;
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(500);
    while (!painted && guard.isActive() && window.isVisible())
        QCoreApplication::processEvents(kHoldingInput | QEventLoop::WaitForMoreEvents);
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

void ClearEvents(Object &object)
{
    object.onClick = nullptr;
    object.onDoubleClick = nullptr;
    object.onChange = nullptr;
    object.onFocusOut = nullptr;
    object.onKeyPress = nullptr;
}

} // namespace

// ---- Window

Window::Window(const forms::WindowLayout &window, QWidget *widget)
    : Object(window.name, widget)
{
    qt::ApplyWindowLayout(*widget, window);
    // Created in table order, which is the tab order: the focus chain.
    for (const forms::ControlLayout &control : window.controls)
        m_controls.push_back(qt::BuildControl(*widget, control));
    for (const forms::ControlLayout &control : window.controls) {
        if (!control.buddy.empty())
            qt::SetBuddy(*this->control<Label>(control.name), find(control.buddy));
    }
}

Window::~Window()
{
    // The widgets go first, and on the way they raise no event: what the handlers work on
    // is gone already.
    onKeyDown = nullptr;
    ClearEvents(*this);
    for (const auto &control : m_controls)
        ClearEvents(*control);
    delete qt::Access::widget(*this);
}

Object &Window::find(std::string_view name) const
{
    for (const auto &control : m_controls) {
        if (control->name() == name)
            return *control;
    }
    throw std::logic_error(this->name() + ": no control named " + std::string(name));
}

void Window::repaint()
{
    QtWidget(this)->repaint();
}

// ---- Form

Form::Form(const forms::WindowLayout &window)
    : Window(window, new qt::FormWidget(*this))
{
}

void Form::close()
{
    QtWidget(this)->close();
}

forms::Rect Form::frameRect() const
{
    const QRect frame = QtWidget(this)->frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

qt::FormWidget::FormWidget(Form &form)
    : m_form(form)
{
}

void qt::FormWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    setAttribute(Qt::WA_KeyboardFocusChange); // the focus drawn from the first paint
    // Centred on the screen by its frame at first show; then the activation, once, before
    // any input.
    CentreOnScreen(*this);
    QMetaObject::invokeMethod(
        this, [this] { paintThenActivate(); }, Qt::QueuedConnection);
}

void qt::FormWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    m_painted = true;
}

void qt::FormWidget::keyPressEvent(QKeyEvent *event)
{
    if (!TakeCommandKey(*this, *event, m_form.onKeyDown))
        QWidget::keyPressEvent(event);
}

void qt::FormWidget::paintThenActivate()
{
    // The user sees the window at once; input that arrives meanwhile waits in the queue
    // until the activation has run, so the first keystroke meets a complete list.
    WaitForPaint(*this, m_painted);
    // Then what the window system sent meanwhile. The window manager activates the window
    // as it first shows: the focus it gives is drawn now, on the empty list, instead of in
    // a paint of its own after the one that shows the complete list (2 ms).
    {
        const HeldInput held;
        QCoreApplication::processEvents(kHoldingInput);
    }
    RunHandler([this] { m_form.activate(); });
    // Then what the activation built, on the screen before the rest of it runs: the controls
    // it changed, which asked to be painted again as they changed, and the window's top left
    // pixel, which no control covers, whose paint says when they are. Painting the others
    // again took 1 ms.
    m_painted = false;
    update(QRect(0, 0, 1, 1));
    WaitForPaint(*this, m_painted);
    RunHandler([this] { m_form.activated(); });
}

// ---- Dialog

Dialog::Dialog(Form &owner, const forms::WindowLayout &window)
    : Window(window, new qt::DialogWidget(*this, QtWidget(&owner)))
{
}

int Dialog::exec()
{
    return QtWidget(this)->exec();
}

void Dialog::accept()
{
    QtWidget(this)->accept();
}

void Dialog::reject()
{
    QtWidget(this)->reject();
}

void Dialog::move(forms::Point at)
{
    qt::MoveFrameTo(*QtWidget(this), QPoint(at.x, at.y));
}

qt::DialogWidget::DialogWidget(Dialog &dialog, QWidget *owner)
    : QDialog(owner)
    , m_dialog(dialog)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
}

qt::DialogWidget::~DialogWidget()
{
    // Gone with its owner's widget: the dialog has no widget left to delete.
    Access::widget(m_dialog) = nullptr;
}

void qt::DialogWidget::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // The focus is drawn from the first paint, not only once the user has pressed Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QMetaObject::invokeMethod(
        this, [this] { paintThenActivate(); }, Qt::QueuedConnection);
}

void qt::DialogWidget::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    m_painted = true;
}

void qt::DialogWidget::paintThenActivate()
{
    // Shown is not yet on screen: until its first paint the dialog shows what lay under
    // it, and a message box of the activation would come over a dialog nobody sees.
    WaitForPaint(*this, m_painted);
    // Closed by the window system meanwhile: there is nothing left to activate.
    if (!isVisible())
        return;
    m_activated = true;
    RunHandler([this] { m_dialog.activate(); });
}

void qt::DialogWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    if (TakeCommandKey(*this, *event, m_dialog.onKeyDown))
        return;
    QDialog::keyPressEvent(event);
}

// ---- the widgets behind the windows

QDialog *QtWidget(const Dialog *dialog)
{
    return static_cast<QDialog *>(qt::Access::widget(*dialog));
}

Dialog *DialogOf(const QWidget *window)
{
    const auto *widget = qobject_cast<const qt::DialogWidget *>(window);
    return widget ? &widget->dialog() : nullptr;
}

bool IsActivated(const Dialog &dialog)
{
    return static_cast<const qt::DialogWidget *>(qt::Access::widget(dialog))->isActivated();
}

} // namespace ui
