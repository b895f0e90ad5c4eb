// Plain Win32 controls with the behaviour the windows expect: boxes and a list that keep
// the classifier's bytes, a sorted box, a clickable label, a label sized to its text.
// Every control belongs to a top-level Window (form.h), which creates it from its entry in
// the window's layout table (toolkit/layout.h) and routes the control's notifications to it.
#pragma once

#include "datafiles/classifierfile.h"
#include "toolkit/layout.h"
#include "textutil/texttypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/winapi.h"

namespace ui {

class Window;

// How a control's Win32 window is made. WS_CHILD is added; WS_VISIBLE and WS_DISABLED are
// the caller's, as the table says.
struct CreateArgs
{
    const wchar_t *windowClass = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    forms::Rect place {}; // in the parent's client pixels
    std::wstring text;
};

// What raises an event; handlers tell senders apart by name.
//
// Each of the program's windows and controls keeps its Object * in GWLP_USERDATA from its
// creation until it goes, the one type there for both; of() reads it back, and for no
// other window (a tip window, a message box, another program's).
class Object
{
public:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    const std::string &name() const { return m_name; }
    HWND handle() const { return m_hwnd; }
    // The program's window or control behind a handle, or null for any other window.
    static Object *of(HWND hwnd);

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
    explicit Object(std::string_view name);
    // The arguments every control of the table starts from: its place, its caption, and
    // whether it is shown and enabled at first.
    static CreateArgs TableArgs(const forms::ControlLayout &design);
    // Creates the control as a child of parent, in the window's font.
    void create(Window &parent, const CreateArgs &args);
    // Takes over the control's messages (SetWindowSubclass, removed when the control goes);
    // see keyProc.
    void subclass();
    // The control's messages once subclassed: Enter and typed characters go to onKeyPress.
    // Whatever it does not take goes on with defaultProc.
    virtual LRESULT keyProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What the control itself does with a message: DefSubclassProc.
    virtual LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);

    std::string m_name;
    HWND m_hwnd = nullptr;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR object);
};

std::string NameOf(const Object *sender);

class Label : public Object
{
public:
    // The table's caption, in red for a label that reports errors; a click label's
    // entry makes one that notifies clicks.
    Label(Window &parent, const forms::ControlLayout &design);
    void setText(textutil::Utf8View text);
};

// A label that raises onClick.
class ClickLabel : public Label
{
public:
    using Label::Label;
    void notify(int code) override;
};

// A label that sizes itself to its text.
class AutoSizeLabel : public Label
{
public:
    using Label::Label;
    // The program's own text.
    void setAutoText(textutil::Utf8View text);
    // Shows an outcome as setAutoText does and raises EVENT_OBJECT_LIVEREGIONCHANGED: the
    // window made the label a live region, whose text a screen reader speaks on that event.
    void reportStatus(textutil::Utf8View text);
};

class Button : public Object
{
public:
    // A push button with the table's caption (the program's own text, UTF-8) and picture;
    // a tool button's entry makes one without a tab stop.
    Button(Window &parent, const forms::ControlLayout &design);
    void click();
    // A picture beside the caption, or in place of an empty one.
    void setPicture(HICON picture);
    void notify(int code) override;
};

// A picture button outside the focus chain: it never takes the focus, not even when
// clicked.
class ToolButton : public Button
{
public:
    ToolButton(Window &parent, const forms::ControlLayout &design);

protected:
    LRESULT keyProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CheckBox : public Object
{
public:
    CheckBox(Window &parent, const forms::ControlLayout &design);
    bool isChecked() const;
    // A change of state raises onClick, whether the user or the program makes it.
    void setChecked(bool checked);
    void notify(int code) override;
};

// A one-line edit; the windows read what the user typed in Windows-1251.
class Edit : public Object
{
public:
    // Read-only when the table says so.
    Edit(Window &parent, const forms::ControlLayout &design);
    bool isEmpty() const;
    textutil::Cp1251Text userText() const;
    void setUserText(std::string_view cp1251);
    // Paths are Windows-1251 bytes too, shown as they are.
    void setPath(textutil::PathView path) { setUserText(path.bytes()); }
    textutil::PathBytes path() const { return textutil::PathBytes(std::move(userText()).bytes()); }

protected:
    // onFocusOut when the focus moves to another control of the same window.
    LRESULT keyProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A drop-down list whose items are Windows-1251 texts. In sorted mode every item sits
// at its place in the user's collation order.
class ComboBox : public Object
{
public:
    // The dropped-down list shows the table's visibleItems rows, 8 for 0.
    ComboBox(Window &parent, const forms::ControlLayout &design);

    void clear();
    void addItemText(textutil::Cp1251View text);
    // Adds texts after the items, in the order given, which is the box's own: in a sorted
    // box the caller knows them to be in collation order, and after the items it holds.
    void addItemsInOrder(const std::vector<textutil::Cp1251View> &texts);
    void setSorted(bool sorted);
    int count() const { return int(m_items.size()); }
    textutil::Cp1251Text itemText(int index) const;
    textutil::Cp1251Text selectedText() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    void notify(int code) override;
    // F4 drops the list down; while it is down the list takes every key.
    bool usesKey(unsigned key) const override;

private:
    void insert(int position, std::string_view text);

    std::vector<std::string> m_items;
    bool m_sorted = false;
    bool m_browsed = false; // the selection moved while the list was dropped down
};

// A single-selection list box with a horizontal scroll extent in pixels. The rows are
// held as bytes; the control shows them decoded.
class ListBox : public Object
{
public:
    // In the table's font (a fixed-pitch one), or the window's.
    ListBox(Window &parent, const forms::ControlLayout &design);
    ~ListBox() override;

    void clear();
    void setRows(datafiles::Lines rows);
    int count() const { return int(m_rows.size()); }
    textutil::Cp1251View row(int index) const { return textutil::Cp1251View(m_rows[size_t(index)]); }
    // The selected row, or -1.
    int itemIndex() const;
    void setItemIndex(int index);
    // Focuses the list as Object::setFocus does, then tells assistive technology that the
    // selected row has the focus, so that a screen reader speaks the row last.
    void setFocus();
    void setHorizontalExtent(int pixels);
    // The width of a row in the list's font.
    int textWidth(textutil::Cp1251View row) const;
    void notify(int code) override;
    // Draws a row as the system's list box draws its strings (WM_DRAWITEM from the parent).
    void draw(const DRAWITEMSTRUCT &item) const;

protected:
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void measureBytes() const;
    // Selects the next row, after the focused one and round to it, that begins with ch in
    // any letter case, as the system's list box does for its strings.
    void selectByFirstCharacter(wchar_t ch);

    datafiles::Lines m_rows;
    HFONT m_font = nullptr;
    HDC m_measure = nullptr;
    // The width of each byte in the list's font, once measured; empty where widths do not
    // simply add up (a font of varying pitch), and every row is measured whole.
    mutable bool m_measured = false;
    mutable std::vector<int> m_byteWidths;
};

} // namespace ui
