// What a toolkit's boxes and file dialog ask of the next answers that tests queue
// (toolkit.h): whether one is queued for them, taken and recorded in the same step.
// Toolkit-free, so both toolkits' layers share one queue.
#pragma once

#include "toolkit/toolkit.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// True when a test answered this box in its place (text as the box would show it, UTF-8);
// false, at once, when none is queued.
bool AnswerBox(BoxKind kind, std::string_view text);

// The answer queued for this file-open dialog: true with answer set when there was one, the
// set-up then recorded; false, at once, when none.
bool TakeOpenDialogAnswer(const OpenDialogSetup &setup, std::optional<std::string> &answer);

} // namespace ui
