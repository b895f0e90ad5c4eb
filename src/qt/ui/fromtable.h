// The windows and their controls built from the layout tables (toolkit/layout.h). Internal to
// the Qt layer: the windows (form.cpp) call it.
#pragma once

#include "toolkit/layout.h"
#include "widgets.h"

#include <memory>

class QWidget;

namespace ui::qt {

// Gives widget, a top-level window's, what the table says of the window: its name, title,
// font, background, client size and description.
void ApplyWindowLayout(QWidget &widget, const forms::WindowLayout &window);

// A control of the table as a child of window, at its place, with everything the table
// says of it but its buddy; the wrapper raises the control's events.
std::unique_ptr<Object> BuildControl(QWidget &window, const forms::ControlLayout &control);

// Makes buddy the control that label names for assistive technology and its mnemonic.
void SetBuddy(Label &label, Object &buddy);

} // namespace ui::qt
