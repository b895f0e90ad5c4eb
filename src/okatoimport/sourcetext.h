// What the CSV and JSON readers share: the checks and conversion of a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace okatoimport {

// The line (from 1) of the byte at offset in text.
size_t LineAt(std::string_view text, size_t offset);

// The first control character (below a blank, or DEL) in text, or npos. A name with one
// cannot be a line of the classifier file.
size_t FindControl(std::string_view text);

// Appends name to out in Windows-1251: converted from UTF-8 when utf8 is set, copied
// otherwise; '^' becomes a blank when caretIsBlank is set. Returns the count of characters
// written as '?'.
size_t AppendName(std::string_view name, bool utf8, bool caretIsBlank, std::string &out);

} // namespace okatoimport
