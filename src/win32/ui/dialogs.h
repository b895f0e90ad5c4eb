// The message boxes of the program and the guard that turns an error raised inside an
// event handler into the application's standard error box.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// The program file's name up to its first full stop, letters after the first lowered.
std::wstring ApplicationTitle();

// The error box: the message with a full stop appended when its last character is above
// ".", the application title as caption, an error icon and OK.
void ShowErrorBox(const std::wstring &message);

// A modal "Information" box with the trimmed text and one OK button, centred on the
// screen; text is the program's own, UTF-8.
bool InfoMessage(std::string_view text);

// Shows the error being handled in the error box. Call it only inside a catch block; it
// raises nothing itself.
void ShowCurrentError();

// Runs an event handler; an error it raises ends it and is shown in the error box.
template<typename Handler>
void RunHandler(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        ShowCurrentError();
    }
}

} // namespace ui
