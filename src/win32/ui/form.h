// The top-level windows as the windows' behaviour expects them: a main window that runs
// its activation once, after it is first painted, and a modal dialog. Neither has a
// default or cancel button: Enter presses the focused push button, Escape does nothing.
// Both raise onKeyDown for the command keys (forms/toolkit.h).
#pragma once

#include "forms/toolkit.h"
#include "widgets.h"

#include <memory>
#include <string>
#include <vector>

#include "datafiles/winapi.h"

namespace ui {

class Window : public Object
{
public:
    ~Window() override;

    // The controls this window owns, created at their places.
    template<typename T, typename... Args>
    T *add(Args &&...args)
    {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T *raw = control.get();
        m_controls.push_back(std::move(control));
        return raw;
    }
    int nextControlId() { return 100 + int(m_controls.size()); }
    HFONT font(bool bold) const { return bold ? m_boldFont : m_font; }

    void setTitle(std::string_view utf8);
    // Paints the window and its controls now.
    void repaint();
    void close();
    // The frame rectangle on the screen.
    RECT frameRect() const;
    // The control that gets the keyboard focus whenever the window is activated again.
    void rememberFocus(HWND control) { m_lastFocus = control; }

    // A command key that the focused control left, while this window is the active one
    // and takes input (no modal window over it).
    std::function<void(Key &key)> onKeyDown;

    // The program's window behind a top-level handle, or null.
    static Window *of(HWND top);

protected:
    Window(std::string name, HWND owner, int clientWidth, int clientHeight, DWORD style);
    virtual LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void closed() {}

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void pressFocusedButton();
    friend void RememberFocus();

    std::vector<std::unique_ptr<Object>> m_controls;
    HWND m_lastFocus = nullptr;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
};

class Form : public Window
{
public:
    Form(const char *name, int clientWidth, int clientHeight);
    // Shows the window centred on the screen, paints it, then runs the activation before
    // any input is handled.
    void show();

protected:
    // Runs once, at the first show.
    virtual void activate() = 0;
    void closed() override;

private:
    bool m_activated = false;
};

class Dialog : public Window
{
public:
    Dialog(Form &owner, const char *name, int clientWidth, int clientHeight);
    // Shows the dialog modally until it is accepted, rejected or closed.
    int exec();
    void accept();
    void reject();
    void move(int x, int y);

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
