// The top-level windows as the windows' behaviour expects them, each built from its layout
// table (toolkit/layout.h) and owning its controls: a main window that runs its activation
// once, after it is first painted, and a modal dialog without default or cancel buttons.
// Both raise onKeyDown for the command keys (toolkit/toolkit.h). Like the controls, they show
// nothing of Qt; qtwidgets.h gives the Qt program their widgets.
#pragma once

#include "toolkit/layout.h"
#include "toolkit/toolkit.h"
#include "widgets.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

namespace qt {
class DialogWidget;
class FormWidget;
} // namespace qt

class Window : public Object
{
public:
    ~Window() override;

    // The control of the layout table named name; a name the table lacks, or a control of
    // another type, is a programming error.
    template<typename T>
    T *control(std::string_view name)
    {
        Object &found = find(name);
        if (T *typed = dynamic_cast<T *>(&found))
            return typed;
        throw std::logic_error(this->name() + ": the control " + std::string(name) + " is of another type");
    }

    // A command key that the focused control left, while no modal window is over this one.
    std::function<void(Key &key)> onKeyDown;

    // Paints the window and its controls now.
    void repaint();

protected:
    // Takes widget, the window's own, and builds the controls of the table in it.
    Window(const forms::WindowLayout &window, QWidget *widget);

private:
    Object &find(std::string_view name) const;

    std::vector<std::unique_ptr<Object>> m_controls;
};

class Form : public Window
{
public:
    explicit Form(const forms::WindowLayout &window);

    void close();
    // The frame rectangle on the screen.
    forms::Rect frameRect() const;

protected:
    // Runs once, at the first show: after the window is painted and before any input is
    // handled, so the first keystroke meets what the activation has built.
    virtual void activate() = 0;
    // Runs once after that, when what the activation built is painted too, and still before
    // any input is handled: for what it left to do while the user can already see its result.
    virtual void activated() { }

private:
    friend class qt::FormWidget;
};

class Dialog : public Window
{
public:
    Dialog(Form &owner, const forms::WindowLayout &window);

    // Shows the dialog modally until it is accepted, rejected or closed.
    int exec();
    void accept();
    void reject();
    // The top left corner of the frame on the screen.
    void move(forms::Point at);

protected:
    // Runs once, at the first show: after the dialog is painted and before any input is
    // handled, so that what the activation shows comes over a dialog already on screen.
    virtual void activate() = 0;

private:
    friend class qt::DialogWidget;
};

} // namespace ui
