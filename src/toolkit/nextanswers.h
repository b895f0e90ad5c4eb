// What a toolkit's boxes and file dialog ask of the next answers that tests queue
// (toolkit.h): whether one is queued for them, taken and recorded in the same step.
// Toolkit-free, so both toolkits' layers share one queue.
#pragma once

#include "toolkit/toolkit.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// True when a test answered this box in its place (text as the box would show it); false,
// at once, when none is queued.
bool AnswerBox(BoxKind kind, textutil::Utf8View text);

// The answer queued for this file-open dialog: true with answer set when there was one, the
// set-up then recorded; false, at once, when none.
bool TakeOpenDialogAnswer(const OpenDialogSetup &setup, std::optional<textutil::PathBytes> &answer);

} // namespace ui
