// The classifier file: loading it into lines, its fields and its kinds of line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datafiles {

using Lines = std::vector<std::string>;

inline constexpr const char *kClassifierFileName = "okato.spr";

// Splits text fed in pieces into lines: CR, LF or CR LF end a line, the first NUL ends
// the text, a last line without a line end counts, an empty text has no lines.
class LineSplitter
{
public:
    explicit LineSplitter(Lines &lines) : m_lines(lines) {}
    void feed(std::string_view piece);
    void finish();
    // The text has ended (a NUL was met, or finish was called): later pieces are ignored.
    bool ended() const { return m_ended; }

private:
    Lines &m_lines;
    std::string m_line;
    bool m_atLineStart = true; // no byte of the current line seen yet
    bool m_skipLf = false;     // the last line ended with CR
    bool m_ended = false;      // a NUL was met
};

Lines SplitLines(std::string_view data);

// Reads the file at path up to its first NUL and splits it; raises "Cannot open file <path>",
// also when path is not a regular file, and "Not enough memory to read <path>".
Lines LoadClassifier(const std::string &path);

// Fields of a classifier line (columns 1-2, 1-5, 1-14 and 15-54).
std::string RegionCode(std::string_view line);
std::string DistrictKey(std::string_view line);
std::string EntryCode(std::string_view line);
std::string EntryName(std::string_view line);

// Columns 3-14 are twelve zeros (applied to the line as stored).
bool IsRegionHeader(std::string_view line);
// Columns 6-14 are nine zeros.
bool IsDistrictLine(std::string_view s);
// The trimmed line ends in "р-н" or "г".
bool HasAreaSuffix(std::string_view trimmed);

} // namespace datafiles
