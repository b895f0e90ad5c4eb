// The Qt widgets behind the top-level windows (form.h): they run the window's activation
// once after the first paint and hand the command keys to its onKeyDown. Internal to the Qt
// layer.
#pragma once

#include <QDialog>
#include <QWidget>

namespace ui {
class Dialog;
class Form;
} // namespace ui

namespace ui::qt {

class FormWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FormWidget(Form &form);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintThenActivate();

    Form &m_form;
    bool m_activated = false;
    bool m_painted = false;
};

class DialogWidget : public QDialog
{
    Q_OBJECT
public:
    DialogWidget(Dialog &dialog, QWidget *owner);
    ~DialogWidget() override;

    Dialog &dialog() const { return m_dialog; }
    // Whether the activation has begun: the dialog is on screen and meets input as built.
    bool isActivated() const { return m_activated; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Enter presses only the focused button; Escape does nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintThenActivate();

    Dialog &m_dialog;
    bool m_shown = false;
    bool m_painted = false;
    bool m_activated = false;
};

} // namespace ui::qt
