// The import: the official data's files (CSV or JSON) converted to the classifier file,
// written all or nothing, with what it changed.
#pragma once

#include "classifierdiff.h"
#include "classifierrows.h"
#include "importerror.h"
#include "sourceinput.h"
#include "textutil/texttypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace okatoimport {

// A path as the messages show it: file-system bytes on Linux, Windows-1251 made UTF-8 on
// Windows, with control characters and bytes that are no character escaped.
textutil::Utf8Text ShownPath(textutil::PathView path);

// Adds the rows of one source: JSON when its first character other than a blank (after a
// byte-order mark) is '[' or '{', CSV otherwise. Raises ImportError naming the source, and
// lets the input's ReadFailure through.
void ReadSource(SourceInput &input, const SourceName &source, ClassifierRows &rows);
// The same of bytes in memory.
void ReadSourceBytes(std::string_view data, const SourceName &source, ClassifierRows &rows);

struct ImportSummary
{
    size_t files = 0;
    size_t rowsRead = 0;
    size_t linesWritten = 0;
    size_t regions = 0;
    size_t duplicates = 0;
    size_t unmappable = 0;
    textutil::PathBytes output; // the path written
    bool replaced = false;      // a file was there before
    bool compared = false;      // and it could be read for the comparison
    ClassifierDiff diff;
};

// Reads every source (a file, a pipe or device given by name, "-" for standard input, or
// the *.csv and *.json files of a directory, each of which must be a regular file) and
// replaces output (empty: okato.spr in the current directory; a directory: okato.spr in
// it; found in any letter case) with the classifier file they make. Raises ImportError in
// the language, with the output left as it was, on any error; the output being one of the
// sources (the same file, by its identity) is one, found before anything is read.
ImportSummary ImportClassifier(const std::vector<textutil::PathBytes> &sources, const textutil::PathBytes &output,
                               Language language);

// The summary for the console.
textutil::Utf8Text FormatSummary(const ImportSummary &summary, Language language);

} // namespace okatoimport
