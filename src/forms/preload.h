// Reading the classifier while the toolkit starts. The lookup window's activation reads the
// settings and then the classifier; the program can start that read in the background at
// once, on the rules the activation follows, and the activation takes the lines when they
// are of the file it asks for.
#pragma once

#include "datafiles/classifierfile.h"

#include <functional>
#include <string>

namespace forms {

// Starts reading, in the background, the classifier that the settings in the current
// directory name; nothing is written. alsoPrepare, when given, runs there afterwards (work
// the first list will need, such as the collator).
void StartPreload(std::function<void()> alsoPrepare = {});

// The lines of the classifier at path: those read in the background when they are of this
// path, otherwise (or when that read failed) read now, raising as LoadClassifier does.
// The background lines serve once: a later activation reads the file again.
datafiles::Lines LoadClassifierPreloaded(const std::string &path);

} // namespace forms
