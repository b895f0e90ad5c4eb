// The statistics office's open-data CSV: no header line, twelve fields
// TER;KOD1;KOD2;KOD3;RAZDEL;NAME1;CENTRUM;NOMDESCR;NOMAKT;STATUS;DATEUTV;DATEVVED, each in
// double quotes with "" for a quote inside, separated by ';', lines ending in CR LF or LF.
#pragma once

#include "classifierrows.h"

#include <string>
#include <string_view>

namespace okatoimport {

// Adds the rows of a CSV source's bytes to rows. The whole file is UTF-8 (with or without
// a byte-order mark) when it is well-formed UTF-8, and otherwise Windows-1251; the code is
// TER + KOD1 + KOD2 + KOD3, each part padded with leading zeros to 2, 3, 3 and 3 digits;
// a '^' in a name (a line break of the printed classifier) reads as a blank. Empty lines
// are skipped. A quoted field ends on its own line. Raises ImportError naming file (as
// shown to the user) and the line for anything else.
void ReadCsv(std::string_view data, const std::string &file, ClassifierRows &rows);

} // namespace okatoimport
