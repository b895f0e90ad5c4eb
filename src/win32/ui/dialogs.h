// The message boxes of the program and the guard that turns an error raised inside an
// event handler into the application's standard error box: those the windows' behaviour
// asks for (toolkit/toolkit.h), and the error box itself.
#pragma once

#include "toolkit/toolkit.h"

#include <optional>
#include <string>

namespace ui {

// The program file's name up to its first full stop, letters after the first lowered.
std::wstring ApplicationTitle();

// The error box: the message (its words from CurrentErrorWords), the application title as
// caption, an error icon and OK.
void ShowErrorBox(const std::wstring &text);

} // namespace ui
