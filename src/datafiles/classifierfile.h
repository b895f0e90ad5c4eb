// The classifier file: loading it into lines, its fields and its kinds of line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datafiles {

using Lines = std::vector<std::string>;

inline constexpr const char *kClassifierFileName = "okato.spr";

// Splits file content into lines: CR, LF or CR LF end a line, the first NUL ends the text.
Lines SplitLines(std::string_view data);

// Reads the whole file at path and splits it; raises "Cannot open file <path>".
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
