// The message boxes of the program and the guard that turns an error raised inside an
// event handler into the application's standard error box: those the windows' behaviour
// asks for (toolkit/toolkit.h), and the error box itself.
#pragma once

#include "toolkit/toolkit.h"

#include <QEventLoop>
#include <QString>

#include <optional>
#include <string>

namespace ui {

// The program file's name up to its first full stop, letters after the first lowered.
QString ApplicationTitle();

// The error box: the message (its words from CurrentErrorWords), the application title as
// caption, an error icon and OK.
void ShowErrorBox(const QString &text);

// Lets the event loop handle every event but the user's input, which waits in the queue, in
// order, until the loop next runs without this: at the end of the scope of a HeldInput.
constexpr QEventLoop::ProcessEventsFlags kHoldingInput = QEventLoop::ExcludeUserInputEvents;

// Ends a stretch of holding the user's input. Qt keeps the input that came meanwhile aside
// and takes it up only when the event loop next wakes, which nothing may make it do soon (a
// key pressed as the window appeared then waited for the next key): the loop is woken here.
class HeldInput
{
public:
    HeldInput() = default;
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;
    ~HeldInput();
};

} // namespace ui
