// The controls over their Qt widgets: each call goes to the widget, and each wrapper
// raises its events from the widget's signals and event hooks.
#include "widgets.h"

#include "qtwidgets.h"

namespace ui {

namespace {

// Calls event, when wired, with the arguments.
template<typename Event, typename... Args>
void Raise(const Event &event, Args &...args)
{
    if (event)
        event(args...);
}

} // namespace

// ---- Object

Object::Object(std::string_view name, QWidget *widget)
    : m_name(name)
    , m_widget(widget)
{
}

Object::~Object() = default;

void Object::setEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

bool Object::isEnabled() const
{
    return m_widget->isEnabled();
}

void Object::setFocus()
{
    m_widget->setFocus();
}

void Object::hide()
{
    m_widget->hide();
}

bool Object::isHidden() const
{
    return m_widget->isHidden();
}

std::string NameOf(const Object *sender)
{
    return sender ? sender->name() : std::string();
}

// ---- labels

Label::Label(std::string_view name, QLabel *widget)
    : Object(name, widget)
{
}

ClickLabel::ClickLabel(std::string_view name, qt::ClickLabel *widget)
    : Label(name, widget)
{
    QObject::connect(widget, &qt::ClickLabel::clicked, widget, [this] { Raise(onClick); });
}

AutoSizeLabel::AutoSizeLabel(std::string_view name, qt::AutoSizeLabel *widget)
    : Label(name, widget)
{
}

void AutoSizeLabel::setAutoText(textutil::Utf8View text)
{
    QtWidget(this)->setAutoText(text.bytes());
}

void AutoSizeLabel::reportStatus(textutil::Utf8View text)
{
    QtWidget(this)->reportStatus(text.bytes());
}

// ---- buttons

Button::Button(std::string_view name, QPushButton *widget)
    : Object(name, widget)
{
    QObject::connect(widget, &QPushButton::clicked, widget, [this] { Raise(onClick); });
}

ToolButton::ToolButton(std::string_view name, QToolButton *widget)
    : Object(name, widget)
{
    QObject::connect(widget, &QToolButton::clicked, widget, [this] { Raise(onClick); });
}

CheckBox::CheckBox(std::string_view name, QCheckBox *widget)
    : Object(name, widget)
{
    QObject::connect(widget, &QCheckBox::toggled, widget, [this] { Raise(onClick); });
}

bool CheckBox::isChecked() const
{
    return QtWidget(this)->isChecked();
}

void CheckBox::setChecked(bool checked)
{
    QtWidget(this)->setChecked(checked);
}

// ---- Edit

Edit::Edit(std::string_view name, qt::Edit *widget)
    : Object(name, widget)
{
    qt::OnKeyPress(widget, [this](char &key) { Raise(onKeyPress, key); });
    qt::OnFocusOut(widget, [this] { Raise(onFocusOut); });
}

bool Edit::isEmpty() const
{
    return QtWidget(this)->isEmpty();
}

textutil::Cp1251Text Edit::userText() const
{
    return textutil::Cp1251Text(QtWidget(this)->userText());
}

void Edit::setPath(textutil::PathView path)
{
    QtWidget(this)->setPath(std::string(path.bytes()));
}

textutil::PathBytes Edit::path() const
{
    return textutil::PathBytes(QtWidget(this)->path());
}

// ---- ComboBox

ComboBox::ComboBox(std::string_view name, qt::ComboBox *widget)
    : Object(name, widget)
{
    // A pick of the user's, not a change the program makes.
    QObject::connect(widget, &QComboBox::activated, widget, [this] { Raise(onChange); });
}

void ComboBox::clear()
{
    QtWidget(this)->clear();
}

void ComboBox::addItemText(textutil::Cp1251View text)
{
    QtWidget(this)->addItemText(text.bytes());
}

void ComboBox::addItemsInOrder(const std::vector<textutil::Cp1251View> &texts)
{
    std::vector<std::string_view> bytes;
    bytes.reserve(texts.size());
    for (const textutil::Cp1251View text : texts)
        bytes.push_back(text.bytes());
    QtWidget(this)->addItemsInOrder(bytes);
}

void ComboBox::setSorted(bool sorted)
{
    QtWidget(this)->setSorted(sorted);
}

int ComboBox::count() const
{
    return QtWidget(this)->count();
}

textutil::Cp1251Text ComboBox::itemText(int index) const
{
    return textutil::Cp1251Text(QtWidget(this)->itemText(index));
}

textutil::Cp1251Text ComboBox::selectedText() const
{
    return textutil::Cp1251Text(QtWidget(this)->selectedText());
}

void ComboBox::setCurrentIndex(int index)
{
    QtWidget(this)->setCurrentIndex(index);
}

// ---- ListBox

ListBox::ListBox(std::string_view name, qt::ListBox *widget)
    : Object(name, widget)
{
    QObject::connect(widget, &QListView::clicked, widget, [this] { Raise(onClick); });
    qt::OnDoubleClick(widget, [this] { Raise(onDoubleClick); });
    qt::OnKeyPress(widget, [this](char &key) { Raise(onKeyPress, key); });
}

void ListBox::clear()
{
    QtWidget(this)->clear();
}

void ListBox::setRows(datafiles::Lines rows)
{
    QtWidget(this)->setRows(std::move(rows));
}

int ListBox::count() const
{
    return QtWidget(this)->count();
}

textutil::Cp1251View ListBox::row(int index) const
{
    return QtWidget(this)->row(index);
}

int ListBox::itemIndex() const
{
    return QtWidget(this)->itemIndex();
}

void ListBox::setItemIndex(int index)
{
    QtWidget(this)->setItemIndex(index);
}

void ListBox::setFocus()
{
    QtWidget(this)->focusWithRow();
}

void ListBox::setHorizontalExtent(int pixels)
{
    QtWidget(this)->setHorizontalExtent(pixels);
}

int ListBox::textWidth(textutil::Cp1251View row) const
{
    return QtWidget(this)->textWidth(row.bytes());
}

// ---- the widgets behind the wrappers

// Each wrapper is made only over a widget of its kind (its constructor takes no other).
QWidget *QtWidget(const Object *object)
{
    return qt::Access::widget(*object);
}

QLabel *QtWidget(const Label *label)
{
    return static_cast<QLabel *>(qt::Access::widget(*label));
}

qt::ClickLabel *QtWidget(const ClickLabel *label)
{
    return static_cast<qt::ClickLabel *>(qt::Access::widget(*label));
}

qt::AutoSizeLabel *QtWidget(const AutoSizeLabel *label)
{
    return static_cast<qt::AutoSizeLabel *>(qt::Access::widget(*label));
}

QPushButton *QtWidget(const Button *button)
{
    return static_cast<QPushButton *>(qt::Access::widget(*button));
}

QToolButton *QtWidget(const ToolButton *button)
{
    return static_cast<QToolButton *>(qt::Access::widget(*button));
}

QCheckBox *QtWidget(const CheckBox *box)
{
    return static_cast<QCheckBox *>(qt::Access::widget(*box));
}

qt::Edit *QtWidget(const Edit *edit)
{
    return static_cast<qt::Edit *>(qt::Access::widget(*edit));
}

qt::ComboBox *QtWidget(const ComboBox *box)
{
    return static_cast<qt::ComboBox *>(qt::Access::widget(*box));
}

qt::ListBox *QtWidget(const ListBox *list)
{
    return static_cast<qt::ListBox *>(qt::Access::widget(*list));
}

} // namespace ui
