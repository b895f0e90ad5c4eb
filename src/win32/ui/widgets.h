// Plain Win32 controls with the behaviour the windows expect: boxes and a list that keep
// the classifier's bytes, a sorted box, a clickable label, a label sized to its text.
// Every control belongs to a top-level Window (form.h), which creates it at its place and
// routes the control's notifications to it.
#pragma once

#include "datafiles/classifierfile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/winapi.h"

namespace ui {

class Window;

// A place in client pixels.
struct Rect
{
    int x, y, width, height;
};

// What raises an event; handlers tell senders apart by name.
class Object
{
public:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    const std::string &name() const { return m_name; }
    HWND handle() const { return m_hwnd; }

    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setFocus();
    void hide();
    bool isHidden() const;
    void setBold(bool bold);

    // Events; each is empty until the window wires it.
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onChange;
    std::function<void()> onFocusOut; // to another control of the same window
    // Called for every typed character as a Windows-1251 byte, 13 for Enter (without Shift,
    // Ctrl or Alt, which give no key).
    std::function<void(char &key)> onKeyPress;

    // A notification code of WM_COMMAND from the parent.
    virtual void notify(int code);
    // Whether the control, focused, uses the virtual key itself, so that the key gives no
    // command of its window.
    virtual bool usesKey(unsigned) const { return false; }
    // Red text, for the labels that report errors.
    COLORREF textColor = CLR_INVALID;

protected:
    Object(std::string name);
    // Creates the control as a child of parent; the window class and styles are Win32's.
    void create(Window &parent, const wchar_t *windowClass, DWORD style, DWORD exStyle, Rect place,
                const std::wstring &text = {});
    // Takes over the control's messages; see keyProc.
    void subclass();
    // The control's messages once subclassed: Enter and typed characters go to onKeyPress.
    virtual LRESULT keyProc(UINT message, WPARAM wParam, LPARAM lParam);

    std::string m_name;
    HWND m_hwnd = nullptr;
    WNDPROC m_baseProc = nullptr;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

std::string NameOf(const Object *sender);

class Label : public Object
{
public:
    Label(Window &parent, const char *name, Rect place, std::string_view text = {}, DWORD style = 0);
    void setText(std::string_view utf8);
};

// A label that raises onClick.
class ClickLabel : public Label
{
public:
    ClickLabel(Window &parent, const char *name, Rect place, std::string_view text = {});
    void notify(int code) override;
};

// A label that sizes itself to its text.
class AutoSizeLabel : public Label
{
public:
    using Label::Label;
    // The program's own text, UTF-8.
    void setAutoText(std::string_view text);
};

class Button : public Object
{
public:
    // caption is the program's own text, UTF-8; tabStop false for a tool button.
    Button(Window &parent, const char *name, Rect place, std::string_view caption, bool tabStop = true);
    void click();
    // A picture beside the caption, or in place of an empty one.
    void setPicture(HICON picture);
    // The tip shown while the mouse rests on the button; the program's own text, UTF-8.
    void setToolTip(std::string_view utf8);
    void notify(int code) override;

protected:
    LRESULT keyProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

using ToolButton = Button;

class CheckBox : public Object
{
public:
    CheckBox(Window &parent, const char *name, Rect place, std::string_view caption);
    bool isChecked() const;
    // A change of state raises onClick, whether the user or the program makes it.
    void setChecked(bool checked);
    void notify(int code) override;
};

// A one-line edit; the windows read what the user typed in Windows-1251.
class Edit : public Object
{
public:
    Edit(Window &parent, const char *name, Rect place, bool readOnly = false);
    bool isEmpty() const;
    std::string userText() const;
    void setUserText(std::string_view cp1251);
    // Paths are Windows-1251 bytes too, shown as they are.
    void setPath(const std::string &path) { setUserText(path); }
    std::string path() const { return userText(); }

protected:
    // onFocusOut when the focus moves to another control of the same window.
    LRESULT keyProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A drop-down list whose items are Windows-1251 texts. In sorted mode every item sits
// at its place in the user's collation order.
class ComboBox : public Object
{
public:
    ComboBox(Window &parent, const char *name, Rect place, int visibleItems = 8);

    void clear();
    void addItemText(const std::string &text);
    void setSorted(bool sorted);
    int count() const { return int(m_items.size()); }
    std::string itemText(int index) const;
    std::string selectedText() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    void notify(int code) override;
    // F4 drops the list down; while it is down the list takes every key.
    bool usesKey(unsigned key) const override;

private:
    void insert(int position, const std::string &text);

    std::vector<std::string> m_items;
    bool m_sorted = false;
    bool m_browsed = false; // the selection moved while the list was dropped down
};

// A single-selection list box with a horizontal scroll extent in pixels. The rows are
// held as bytes; the control shows them decoded.
class ListBox : public Object
{
public:
    ListBox(Window &parent, const char *name, Rect place);
    ~ListBox() override;

    void clear();
    void setRows(datafiles::Lines rows);
    int count() const { return int(m_rows.size()); }
    std::string_view row(int index) const { return m_rows[size_t(index)]; }
    // The selected row, or -1.
    int itemIndex() const;
    void setItemIndex(int index);
    void setHorizontalExtent(int pixels);
    // The width of a row in the list's font.
    int textWidth(std::string_view row) const;
    void setFont(const wchar_t *family, int points);
    void notify(int code) override;

private:
    datafiles::Lines m_rows;
    HFONT m_font = nullptr;
    HDC m_measure = nullptr;
};

} // namespace ui
