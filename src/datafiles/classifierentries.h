// Texts made from classifier lines for the boxes and the list, and the reads back.
#pragma once

#include "classifierfile.h"

#include <string>
#include <string_view>

namespace datafiles {

// "name  (RR)" from a line as stored.
std::string RegionEntry(std::string_view line);
// "name  (RRDDD)" from a trimmed line.
std::string DistrictEntry(std::string_view trimmed);
// The code read back from the end of an item.
std::string RegionEntryCode(std::string_view item);
std::string DistrictEntryCode(std::string_view item);

// A row of the list: the code, two spaces and the name of the trimmed line.
std::string DisplayRow(std::string_view line);
void AppendDisplayRow(LineBuffer &out, std::string_view line);

// The name-order key: the name filled to 40 characters, then the code.
std::string NameOrderKey(std::string_view line);
void AppendNameOrderKey(LineBuffer &out, std::string_view line);
// The line rebuilt from a name-order key: the code, then the 40-character name.
std::string LineFromNameKey(std::string_view key);
void AppendLineFromNameKey(LineBuffer &out, std::string_view key);

// The lines of region (columns 1-2), narrowed to district (columns 1-5) unless it is empty,
// and to those whose upper-cased trimmed line holds filter unless filter is empty.
Lines SelectLines(const Lines &lines, std::string_view region, std::string_view filter, std::string_view district);

// The untrimmed name field of the district line of code, or empty when code is itself
// a district line or no line of its district is found.
std::string FindDistrictName(const Lines &lines, std::string_view code);

} // namespace datafiles
