// The classifier file: loading it into lines, its fields and its kinds of line.
#pragma once

#include "linelist.h"
#include "textutil/textutil.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace datafiles {

using Lines = LineList;

inline constexpr const char *kClassifierFileName = "okato.spr";

// The lines of a text: CR, LF or CR LF end a line, the first NUL ends the text, a last
// line without a line end counts, an empty text has no lines.
Lines SplitLines(std::string_view data);
// The same for a text that already ends before its first NUL, as the loader reads it,
// keeping text as the lines' buffer.
Lines SplitText(LineBuffer text);
// Adds to lines, made with a text (LineList(LineBuffer)) or split from one, the lines of the
// text's bytes [from, to), as SplitText splits a text.
void SplitInto(Lines &lines, size_t from, size_t to);

// The size of the pieces the file is read in: large enough that on a file server share the
// round trip of each read is small beside its bytes (2 ms against 100 ms at 10 MB/s).
inline constexpr size_t kReadPieceSize = 1 << 20;

// Told after each piece how many bytes have been read and how many the file holds (0 when
// it cannot say); gives false to stop the read, which then raises ReadStopped.
using ReadProgress = std::function<bool(std::uint64_t read, std::uint64_t total)>;

// A read stopped by its progress; no error: whoever stopped it knows why.
struct ReadStopped
{
};

// Reads the file at path up to its first NUL and splits it; raises "Cannot open file <path>",
// also when path is not a regular file, "File too large to read <path>" as soon as the
// text passes what the lines can address (LineList::kMaxTextSize), without reading further,
// and "Not enough memory to read <path>".
Lines LoadClassifier(const std::string &path);
// The same with the text bounded by textLimit bytes (at most LineList::kMaxTextSize), so
// that the bound can be tried on small files.
Lines LoadClassifier(const std::string &path, size_t textLimit);
// The same, telling progress after each piece (with a bound, as above, or without).
Lines LoadClassifier(const std::string &path, const ReadProgress &progress);
Lines LoadClassifier(const std::string &path, size_t textLimit, const ReadProgress &progress);

// Fields of a classifier line (columns 1-2, 1-5, 1-14 and 15-54), taken as Slice takes
// them: a line that ends early gives a shorter or an empty field. The views point into line.
inline std::string_view RegionCode(std::string_view line)
{
    return textutil::SliceView(line, 1, 2);
}
inline std::string_view DistrictKey(std::string_view line)
{
    return textutil::SliceView(line, 1, 5);
}
inline std::string_view EntryCode(std::string_view line)
{
    return textutil::SliceView(line, 1, 14);
}
inline std::string_view EntryName(std::string_view line)
{
    return textutil::SliceView(line, 15, 40);
}

// Columns 3-14 are twelve zeros (applied to the line as stored).
bool IsRegionHeader(std::string_view line);
// Columns 6-14 are nine zeros.
bool IsDistrictLine(std::string_view s);
// The trimmed line ends in "р-н" or "г".
bool HasAreaSuffix(std::string_view trimmed);

} // namespace datafiles
