// The JSON republication of the classifier: a UTF-8 array of {"code": "...", "name": "..."}
// objects, the code 11 digits. Other keys of an object are ignored, with any value.
#pragma once

#include "classifierrows.h"
#include "importerror.h"
#include "sourceinput.h"

namespace okatoimport {

// Where the JSON reader begins: the line and the bytes of it already read (a byte-order
// mark and blanks).
struct JsonStart
{
    size_t line = 1;
    size_t column = 0;
};

// Adds the rows of a JSON source to rows, read as it comes: of a string only what a row
// needs is kept (a name's first 40 bytes, a code's first few hundred for a message), so
// that any input costs the same memory. Raises ImportError naming the source, the line and
// the entry, at the first thing it cannot read; an entry with two "code" or two "name"
// keys is one.
void ReadJson(SourceInput &input, const JsonStart &start, const SourceName &source, ClassifierRows &rows);

} // namespace okatoimport
