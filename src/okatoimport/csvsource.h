// The statistics office's open-data CSV: no header line, twelve fields
// TER;KOD1;KOD2;KOD3;RAZDEL;NAME1;CENTRUM;NOMDESCR;NOMAKT;STATUS;DATEUTV;DATEVVED, each in
// double quotes with "" for a quote inside, separated by ';', lines ending in CR LF or LF.
#pragma once

#include "classifierrows.h"
#include "importerror.h"
#include "sourceinput.h"

#include <string>

namespace okatoimport {

// The longest line a CSV source may have (the published ones stay under 300 bytes): a
// longer one is an error at once, so that the reader never holds more than this.
inline constexpr size_t kMaxCsvLine = 1 << 16;

// Where the CSV reader begins: after a byte-order mark (bom) and lines already read.
struct CsvStart
{
    bool bom = false;
    size_t linesBefore = 0;      // lines already read, all of them empty
    std::string firstLine;       // bytes of the next line read already
    bool firstLineWhole = false; // firstLine is a whole line: the rest of input comes after it
};

// Adds the rows of a CSV source to rows. The whole file is UTF-8 (with or without a
// byte-order mark) when it is well-formed UTF-8, and otherwise Windows-1251; the code is
// TER + KOD1 + KOD2 + KOD3, each part padded with leading zeros to 2, 3, 3 and 3 digits;
// a '^' in a name (a line break of the printed classifier) reads as a blank. Empty lines
// are skipped. A quoted field ends on its own line. Raises ImportError naming the source
// and the line for anything else, at the first line that shows it.
void ReadCsv(SourceInput &input, const CsvStart &start, const SourceName &source, ClassifierRows &rows);

} // namespace okatoimport
