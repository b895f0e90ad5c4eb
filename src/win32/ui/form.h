// The top-level windows as the windows' behaviour expects them: a main window that runs
// its activation once, after it is first painted, and a modal dialog. Each is built from its
// layout table (toolkit/layout.h): its title, client size and font, and every control of the
// table, created in table order, which is the tab order and the z-order. Neither has a
// default or cancel button: Enter presses the focused push button, Escape does nothing.
// Both raise onKeyDown for the command keys (toolkit/toolkit.h).
#pragma once

#include "accessibility.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"
#include "widgets.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "datafiles/winapi.h"

namespace ui {

class Window : public Object
{
public:
    ~Window() override;

    // The control of the table named name. A name the table lacks, or a control of
    // another type, is a fault of the program: std::logic_error.
    template<typename T>
    T *control(std::string_view name)
    {
        Object *found = findControl(name);
        if (auto *typed = dynamic_cast<T *>(found))
            return typed;
        throw std::logic_error(this->name() + ": the control " + std::string(name) + " is no " + typeid(T).name());
    }
    // Every control, in table order.
    const std::vector<std::unique_ptr<Object>> &controls() const { return m_controls; }

    int nextControlId() { return 100 + int(m_controls.size()); }
    HFONT font(bool bold) const { return bold ? m_boldFont : m_font; }
    // Whether the system's annotation service took the accessible names and descriptions.
    bool annotated() const { return m_annotations.available(); }

    // Paints the window and its controls now.
    void repaint();
    void close();
    // The frame rectangle on the screen.
    forms::Rect frameRect() const;
    // The control that gets the keyboard focus whenever the window is activated again.
    void rememberFocus(HWND control) { m_lastFocus = control; }

    // A command key that the focused control left, while this window is the active one
    // and takes input (no modal window over it).
    std::function<void(Key &key)> onKeyDown;

    // The program's window behind a top-level handle, or null.
    static Window *of(HWND top);
    // Whether hwnd is one of the program's top-level windows.
    static bool isProgramWindow(HWND hwnd);

protected:
    Window(HWND owner, const forms::WindowLayout &design, DWORD style);
    virtual LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void closed() { }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The table's controls with what every kind shares: bold captions, tooltips and the
    // accessible names and descriptions.
    void build(const forms::WindowLayout &design);
    void destroy();
    Object *findControl(std::string_view name) const;
    void addToolTip(HWND control, std::string_view utf8);
    void pressFocusedButton();
    friend void RememberFocus();

    std::vector<std::unique_ptr<Object>> m_controls;
    HWND m_lastFocus = nullptr;
    HWND m_toolTips = nullptr;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    Annotations m_annotations;
};

class Form : public Window
{
public:
    explicit Form(const forms::WindowLayout &design);
    // Shows the window centred on the screen, paints it, then runs the activation before
    // any input is handled.
    void show();

protected:
    // Runs once, at the first show.
    virtual void activate() = 0;
    // Runs once after that, when what the activation built is painted too, and still before
    // any input is handled: for what it left to do while the user can already see its result.
    virtual void activated() { }
    void closed() override;

private:
    bool m_activated = false;
};

class Dialog : public Window
{
public:
    Dialog(Form &owner, const forms::WindowLayout &design);
    // Shows the dialog modally until it is accepted, rejected or closed.
    int exec();
    void accept();
    void reject();
    // The frame's top left corner on the screen.
    void move(forms::Point at);

protected:
    // Runs once, right after the dialog is shown.
    virtual void activate() = 0;
    void closed() override;

private:
    HWND m_owner;
    bool m_done = false;
    int m_result = 0;
};

// Runs the program's event loop until the main window closes.
void RunMessageLoop();

// Notes the focused control in its window before a modal box or dialog takes over (which
// clears the focus), so that the focus returns there afterwards.
void RememberFocus();

} // namespace ui
