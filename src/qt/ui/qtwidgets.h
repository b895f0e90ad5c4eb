// The Qt widgets behind the controls and windows, for the Qt program (main.cpp) and its
// tests. The windows' behaviour (src/forms) never includes this header: it reaches the
// toolkit only through ui.h, whose types show nothing of Qt.
#pragma once

#include "form.h"
#include "qtcontrols.h"
#include "widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace ui {

namespace qt {

// The widget an object wraps, for the Qt layer's own code.
struct Access
{
    static QWidget *&widget(Object &object) { return object.m_widget; }
    static QWidget *widget(const Object &object) { return object.m_widget; }
};

} // namespace qt

// The widget behind each kind of control, and behind each window.
QWidget *QtWidget(const Object *object);
QLabel *QtWidget(const Label *label);
qt::ClickLabel *QtWidget(const ClickLabel *label);
qt::AutoSizeLabel *QtWidget(const AutoSizeLabel *label);
QPushButton *QtWidget(const Button *button);
QToolButton *QtWidget(const ToolButton *button);
QCheckBox *QtWidget(const CheckBox *box);
qt::Edit *QtWidget(const Edit *edit);
qt::ComboBox *QtWidget(const ComboBox *box);
qt::ListBox *QtWidget(const ListBox *list);
QDialog *QtWidget(const Dialog *dialog);

// The dialog whose widget window is, or null.
Dialog *DialogOf(const QWidget *window);
// Whether the dialog's activation has begun: it is on screen and meets input as built.
bool IsActivated(const Dialog &dialog);

} // namespace ui
