// The JSON republication of the classifier: a UTF-8 array of {"code": "...", "name": "..."}
// objects, the code 11 digits. Other keys of an object are ignored.
#pragma once

#include "classifierrows.h"

#include <string>
#include <string_view>

namespace okatoimport {

// Adds the rows of a JSON source's bytes to rows; raises ImportError naming file (as shown
// to the user), the line and the entry, for anything it cannot read.
void ReadJson(std::string_view data, const std::string &file, ClassifierRows &rows);

} // namespace okatoimport
