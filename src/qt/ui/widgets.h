// The controls as the windows' behaviour sees them (forms/seam.h states what it may use):
// each wraps a Qt widget that its window built from the layout table, and raises the events
// the window wires. Nothing of Qt shows here; the Qt program and its tests reach the widgets
// through qtwidgets.h, which the windows' behaviour never includes.
#pragma once

#include "datafiles/classifierfile.h"
#include "textutil/texttypes.h"

#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {

namespace qt {
struct Access;
class AutoSizeLabel;
class ClickLabel;
class ComboBox;
class Edit;
class ListBox;
} // namespace qt

// What raises an event; handlers tell senders apart by name.
class Object
{
public:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    const std::string &name() const { return m_name; }

    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setFocus();
    void hide();
    bool isHidden() const;

    // Events; each is empty until the window wires it, and only those a control of its
    // kind raises ever come.
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onChange;
    std::function<void()> onFocusOut; // to another control of the same window
    // Called for every typed character as a Windows-1251 byte, 13 for Enter (without Shift,
    // Ctrl or Alt, which give no key).
    std::function<void(char &key)> onKeyPress;

protected:
    Object(std::string_view name, QWidget *widget);

private:
    friend struct qt::Access;
    std::string m_name;
    // Owned by the window: a control's widget is a child of its window's.
    QWidget *m_widget;
};

std::string NameOf(const Object *sender);

class Label : public Object
{
public:
    Label(std::string_view name, QLabel *widget);
};

// A label that raises onClick.
class ClickLabel : public Label
{
public:
    ClickLabel(std::string_view name, qt::ClickLabel *widget);
};

// A label that sizes itself to its text.
class AutoSizeLabel : public Label
{
public:
    AutoSizeLabel(std::string_view name, qt::AutoSizeLabel *widget);
    // The program's own text.
    void setAutoText(textutil::Utf8View text);
    // Shows an outcome as setAutoText does and tells it to assistive technology, which
    // speaks it unprompted.
    void reportStatus(textutil::Utf8View text);
};

// A push button: raises onClick.
class Button : public Object
{
public:
    Button(std::string_view name, QPushButton *widget);
};

// A flat picture button that takes no focus: raises onClick.
class ToolButton : public Object
{
public:
    ToolButton(std::string_view name, QToolButton *widget);
};

// Raises onClick whenever its state changes, whether the user or the program makes it.
class CheckBox : public Object
{
public:
    CheckBox(std::string_view name, QCheckBox *widget);
    bool isChecked() const;
    void setChecked(bool checked);
};

// A one-line edit: the typed text in Windows-1251, a path as the file system's bytes.
// Raises onKeyPress and onFocusOut.
class Edit : public Object
{
public:
    Edit(std::string_view name, qt::Edit *widget);
    bool isEmpty() const;
    textutil::Cp1251Text userText() const;
    void setPath(textutil::PathView path);
    textutil::PathBytes path() const;
};

// A drop-down list whose items are Windows-1251 texts; in sorted mode every item sits at its
// place in the user's collation order. Raises onChange when the user picks an item.
class ComboBox : public Object
{
public:
    ComboBox(std::string_view name, qt::ComboBox *widget);
    void clear();
    void addItemText(textutil::Cp1251View text);
    void addItemsInOrder(const std::vector<textutil::Cp1251View> &texts);
    void setSorted(bool sorted);
    int count() const;
    textutil::Cp1251Text itemText(int index) const;
    // The text of the selected item, empty when nothing is selected.
    textutil::Cp1251Text selectedText() const;
    void setCurrentIndex(int index);
};

// A single-selection list box whose rows are held as bytes, with a horizontal scroll extent
// in pixels; once it has rows, one of them is always selected. Raises onClick,
// onDoubleClick and onKeyPress.
class ListBox : public Object
{
public:
    ListBox(std::string_view name, qt::ListBox *widget);
    void clear();
    void setRows(datafiles::Lines rows);
    int count() const;
    textutil::Cp1251View row(int index) const;
    // The selected row, or -1.
    int itemIndex() const;
    void setItemIndex(int index);
    // Focuses the list as Object::setFocus does; assistive technology is told the selected
    // row last, so that a screen reader speaks the row and not only the list.
    void setFocus();
    void setHorizontalExtent(int pixels);
    // The width of a row in the list's font.
    int textWidth(textutil::Cp1251View row) const;
};

} // namespace ui
