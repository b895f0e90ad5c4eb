// The top-level windows as the windows' behaviour expects them: a main window that runs
// its activation once, after it is first painted, and a modal dialog without default or
// cancel buttons. Both raise onKeyDown for the command keys (forms/toolkit.h).
#pragma once

#include "forms/toolkit.h"

#include <QDialog>
#include <QWidget>

#include <functional>

namespace ui {

class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    // A command key that the focused control left, while no modal window is over this one.
    std::function<void(Key &key)> onKeyDown;

protected:
    // Runs once, at the first show: after the window is painted and before any input is
    // handled, so the first keystroke meets what the activation has built.
    virtual void activate() = 0;

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintThenActivate();

    bool m_activated = false;
    bool m_painted = false;
};

class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(Form &owner);

    // Whether the activation has begun: the dialog is on screen and meets input as built.
    bool isActivated() const { return m_activated; }

    // A command key that the focused control left, while no modal window is over this one.
    std::function<void(Key &key)> onKeyDown;

protected:
    // Runs once, at the first show: after the dialog is painted and before any input is
    // handled, so that what the activation shows comes over a dialog already on screen.
    virtual void activate() = 0;

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Enter presses only the focused button; Escape does nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintThenActivate();

    bool m_shown = false;
    bool m_painted = false;
    bool m_activated = false;
};

} // namespace ui
