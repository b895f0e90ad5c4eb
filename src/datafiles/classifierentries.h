// Texts made from classifier lines for the boxes and the list, and the reads back.
#pragma once

#include "classifierfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace datafiles {

// "name  (RR)" from a line as stored.
std::string RegionEntry(std::string_view line);
// "name  (RRDDD)" from a trimmed line.
std::string DistrictEntry(std::string_view trimmed);
// The code read back from the end of an item.
std::string RegionEntryCode(std::string_view item);
std::string DistrictEntryCode(std::string_view item);

// The items of the region box, in file order: RegionEntry of every region header line.
std::vector<std::string> RegionEntries(const Lines &lines);
// The items of the district box of region, in file order: DistrictEntry of every line that,
// trimmed, has region in columns 1-2 and is a district line or ends in an area suffix.
// An empty region has none.
std::vector<std::string> DistrictEntries(const Lines &lines, std::string_view region);

// Both lists from one pass over the lines, as the lookup window fills its two boxes.
struct BoxEntries
{
    std::vector<std::string> regions;
    std::vector<std::string> districts;
    bool operator==(const BoxEntries &) const = default;
};
BoxEntries RegionAndDistrictEntries(const Lines &lines, std::string_view region);

// The region item to select among count items in the box's order, itemText(i) giving item
// i: the first whose code, read back from its end, equals region, else the first item;
// -1 when there are no items.
template<typename ItemText>
int RegionItemIndex(int count, ItemText &&itemText, std::string_view region)
{
    for (int i = 0; i < count; ++i) {
        if (RegionEntryCode(itemText(i)) == region)
            return i;
    }
    return count > 0 ? 0 : -1;
}

// A row of the list: the code, two spaces and the name of the trimmed line.
std::string DisplayRow(std::string_view line);
void AppendDisplayRow(LineBuffer &out, std::string_view line);
// The code and the name read back from a row (columns 1-14 and 17-56), as Slice takes them.
inline std::string_view RowCode(std::string_view row)
{
    return textutil::SliceView(row, 1, 14);
}
inline std::string_view RowName(std::string_view row)
{
    return textutil::SliceView(row, 17, 40);
}

// The name-order key: the name filled to 40 characters, then the code.
std::string NameOrderKey(std::string_view line);
void AppendNameOrderKey(LineBuffer &out, std::string_view line);
// The line rebuilt from a name-order key: the code, then the 40-character name.
std::string LineFromNameKey(std::string_view key);
void AppendLineFromNameKey(LineBuffer &out, std::string_view key);

// What narrows a rebuilt list: the region, the filter text (empty when the list is not
// filtered) and the district (empty for the whole region).
struct ListQuery
{
    std::string region;
    std::string filter;
    std::string district;
    bool operator==(const ListQuery &) const = default;
};

// The lines of region (columns 1-2), narrowed to district (columns 1-5) unless it is empty,
// and to those whose trimmed line holds filter by the match rule (textutil::MatchFinder)
// unless filter is empty.
Lines SelectLines(const Lines &lines, std::string_view region, std::string_view filter, std::string_view district);

// The untrimmed name field of the district line of code, or empty when code is itself
// a district line or no line of its district is found.
std::string FindDistrictName(const Lines &lines, std::string_view code);

} // namespace datafiles
