#include "form.h"

#include "dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace ui {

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

void Form::paintThenActivate()
{
    // The user sees the window at once; input that arrives meanwhile waits in the queue
    // until the activation has run, so the first keystroke meets a complete list.
    QTimer guard; // wakes the wait at the latest when the window system never paints it
    guard.setSingleShot(true);
    guard.start(500);
    while (!m_painted && guard.isActive() && isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    RunHandler([this] { activate(); });
}

Dialog::Dialog(Form &owner)
    : QDialog(&owner)
{
}

void Dialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    QMetaObject::invokeMethod(this, [this] { RunHandler([this] { activate(); }); }, Qt::QueuedConnection);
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
    QDialog::keyPressEvent(event);
}

} // namespace ui
