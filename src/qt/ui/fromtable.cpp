#include "fromtable.h"

#include "pictures.h"
#include "qtwidgets.h"

#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace ui::qt {

namespace {

using forms::ControlKind;
using forms::ControlLayout;

QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// The family Qt is asked for: the layout's Windows name where the system has that family,
// otherwise the first of its substitutes the system has, which is what Qt would draw in.
// Asked for a family the system lacks, Qt first looks for it under every name each font
// has and has fontconfig rank the fonts that could stand in for it: two milliseconds for
// each such family at the start, before it tries the substitutes.
QString InstalledFamily(const QString &family)
{
    InstallFontSubstitutes();
    static QHash<QString, QString> chosen;
    if (const auto known = chosen.constFind(family); known != chosen.constEnd())
        return *known;
    // The installed families by name alone: Qt lists a family that several foundries make
    // once for each, as "Name [Foundry]".
    QStringList installed = QFontDatabase::families();
    for (QString &name : installed) {
        if (const qsizetype foundry = name.indexOf(QLatin1String(" [")); foundry >= 0)
            name.truncate(foundry);
    }
    QString pick = family;
    // By the name the system spells it with: Qt keeps substitutes in lower case.
    for (const QString &candidate : QStringList(family) + QFont::substitutes(family)) {
        const auto match = std::find_if(installed.begin(), installed.end(), [&](const QString &name) {
            return name.compare(candidate, Qt::CaseInsensitive) == 0;
        });
        if (match != installed.end()) {
            pick = *match;
            break;
        }
    }
    chosen.insert(family, pick);
    return pick;
}

QFont FontOf(const forms::Font &font)
{
    return QFont(InstalledFamily(Text(font.family)), font.points);
}

QIcon PictureOf(forms::Picture picture)
{
    // Drawn in the order of forms::Picture, after None.
    static QIcon (*const draw[])() = {ToolsPicture,  RefreshPicture, CheckPicture, DoorPicture,
                                      FolderPicture, PenPicture,     TestPicture};
    static_assert(std::size(draw) == size_t(forms::Picture::Test));
    const size_t index = size_t(picture);
    return index == 0 || index > std::size(draw) ? QIcon() : draw[index - 1]();
}

// A widget of type T named as the control, at its place in window.
template<typename T>
T *Place(QWidget &window, const ControlLayout &control)
{
    auto *widget = new T(&window);
    widget->setObjectName(Text(control.name));
    widget->setGeometry(control.place.left, control.place.top, control.place.width, control.place.height);
    return widget;
}

template<typename T>
T *PlaceLabel(QWidget &window, const ControlLayout &control)
{
    auto *label = Place<T>(window, control);
    label->setText(Text(control.caption));
    return label;
}

QPushButton *PlaceButton(QWidget &window, const ControlLayout &control)
{
    auto *button = Place<PushButton>(window, control);
    button->setText(Text(control.caption));
    button->setIcon(PictureOf(control.picture));
    // Enter presses the focused button, as on the platform; none is a default button. A
    // dialog's buttons would press themselves on Enter anywhere in it.
    button->setAutoDefault(!qobject_cast<QDialog *>(&window));
    return button;
}

QToolButton *PlaceToolButton(QWidget &window, const ControlLayout &control)
{
    auto *button = Place<QToolButton>(window, control);
    button->setIcon(PictureOf(control.picture));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

QCheckBox *PlaceCheckBox(QWidget &window, const ControlLayout &control)
{
    auto *box = Place<QCheckBox>(window, control);
    box->setText(Text(control.caption));
    return box;
}

std::unique_ptr<Object> Wrap(QWidget &window, const ControlLayout &control)
{
    const std::string_view name = control.name;
    switch (control.kind) {
    case ControlKind::Label:
        return std::make_unique<Label>(name, PlaceLabel<QLabel>(window, control));
    case ControlKind::ClickLabel:
        return std::make_unique<ui::ClickLabel>(name, PlaceLabel<ClickLabel>(window, control));
    case ControlKind::AutoSizeLabel: {
        // At the table's size, hidden while it has no text, as AutoSizeLabel::setAutoText
        // leaves it.
        auto *label = PlaceLabel<AutoSizeLabel>(window, control);
        label->setVisible(!control.caption.empty());
        return std::make_unique<ui::AutoSizeLabel>(name, label);
    }
    case ControlKind::Button:
        return std::make_unique<Button>(name, PlaceButton(window, control));
    case ControlKind::ToolButton:
        return std::make_unique<ToolButton>(name, PlaceToolButton(window, control));
    case ControlKind::CheckBox:
        return std::make_unique<CheckBox>(name, PlaceCheckBox(window, control));
    case ControlKind::Edit: {
        auto *edit = Place<Edit>(window, control);
        edit->setReadOnly(control.readOnly);
        return std::make_unique<ui::Edit>(name, edit);
    }
    case ControlKind::ComboBox: {
        auto *box = Place<ComboBox>(window, control);
        box->setMaxVisibleItems(control.visibleItems > 0 ? control.visibleItems : 8);
        return std::make_unique<ui::ComboBox>(name, box);
    }
    case ControlKind::ListBox:
        return std::make_unique<ui::ListBox>(name, Place<ListBox>(window, control));
    }
    throw std::logic_error(std::string(name) + ": no such kind of control");
}

} // namespace

void ApplyWindowLayout(QWidget &widget, const forms::WindowLayout &window)
{
    InstallFontSubstitutes();
    widget.setObjectName(Text(window.name));
    widget.setWindowTitle(Text(window.title));
    widget.setFont(FontOf(window.font));
    widget.setBackgroundRole(QPalette::Button);
    widget.setAutoFillBackground(true);
    widget.resize(window.client.width, window.client.height);
    // Told with the window: the command keys of buttons that take no focus.
    widget.setAccessibleDescription(Text(window.accessibleDescription));
}

std::unique_ptr<Object> BuildControl(QWidget &window, const ControlLayout &control)
{
    std::unique_ptr<Object> built = Wrap(window, control);
    QWidget *widget = QtWidget(built.get());
    if (!control.font.family.empty())
        widget->setFont(FontOf(control.font));
    if (control.weight == forms::Weight::Bold) {
        QFont bold = widget->font();
        bold.setBold(true);
        widget->setFont(bold);
    }
    if (control.redText) {
        // Red through the palette: a style sheet would give the label a style of its own.
        // The label's text takes the role that contrasts with the window's button-coloured
        // background, so that is the role made red.
        QPalette red = widget->palette();
        red.setColor(widget->foregroundRole(), Qt::red);
        widget->setPalette(red);
    }
    if (!control.accessibleName.empty())
        widget->setAccessibleName(Text(control.accessibleName));
    if (!control.toolTip.empty()) {
        // A control that takes no focus is told about by its key here, to the mouse and to
        // assistive technology alike.
        widget->setToolTip(Text(control.toolTip));
        widget->setAccessibleDescription(Text(control.toolTip));
    }
    if (!control.visible)
        widget->hide();
    if (!control.enabled)
        widget->setEnabled(false);
    return built;
}

void SetBuddy(Label &label, Object &buddy)
{
    QtWidget(&label)->setBuddy(QtWidget(&buddy));
}

} // namespace ui::qt
