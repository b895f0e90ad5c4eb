#include "classifierentries.h"

#include "textutil/textutil.h"

using namespace textutil;

namespace datafiles {

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// The trimmed line when line is a district entry of region, else an empty view (no trimmed
// district entry is empty: it is at least 14 characters long or ends in a suffix).
std::string_view DistrictEntryLine(std::string_view line, std::string_view region)
{
    // The end is trimmed only where that can change the first two characters (a line of two
    // characters or fewer once the end is gone), and otherwise only for lines of the region,
    // to keep the pass over the file cheap.
    std::string_view t = line;
    while (!t.empty() && IsBlank(t.front()))
        t.remove_prefix(1);
    if (t.size() < 2 || IsBlank(t[1]))
        t = TrimView(t);
    if (RegionCode(t) != region)
        return {};
    t = TrimView(t);
    return IsDistrictLine(t) || HasAreaSuffix(t) ? t : std::string_view();
}

// The fields of a name-order key: the 40-character name, then the code.
std::string_view KeyName(std::string_view key)
{
    return SliceView(key, 1, 40);
}
std::string_view KeyCode(std::string_view key)
{
    return SliceView(key, 41, 14);
}

} // namespace

std::string RegionEntry(std::string_view line)
{
    return TrimText(EntryName(line)) + "  (" + std::string(RegionCode(line)) + ")";
}

std::string DistrictEntry(std::string_view trimmed)
{
    return TrimText(EntryName(trimmed)) + "  (" + std::string(DistrictKey(trimmed)) + ")";
}

std::string RegionEntryCode(std::string_view item)
{
    const std::string_view t = TrimView(item);
    const long n = static_cast<long>(t.size());
    return std::string(RegionCode(FieldAt(SliceView(t, n - 5, 5), 2, '(')));
}

std::string DistrictEntryCode(std::string_view item)
{
    const long n = static_cast<long>(item.size());
    return std::string(DistrictKey(FieldAt(SliceView(item, n - 8, 8), 2, '(')));
}

// Both lists come from the one pass: its check of a line has one caller, so it is inlined
// in the loop (called per line it cost a tenth of the pass).
std::vector<std::string> RegionEntries(const Lines &lines)
{
    return RegionAndDistrictEntries(lines, {}).regions;
}

std::vector<std::string> DistrictEntries(const Lines &lines, std::string_view region)
{
    return RegionAndDistrictEntries(lines, region).districts;
}

BoxEntries RegionAndDistrictEntries(const Lines &lines, std::string_view region)
{
    // A run of equal lines is looked at once, and gives its items as often as it stands.
    BoxEntries entries;
    lines.forEachRun([&](std::string_view line, size_t count) {
        if (IsRegionHeader(line))
            entries.regions.insert(entries.regions.end(), count, RegionEntry(line));
        if (region.empty())
            return;
        if (const std::string_view t = DistrictEntryLine(line, region); !t.empty())
            entries.districts.insert(entries.districts.end(), count, DistrictEntry(t));
    });
    return entries;
}

std::string DisplayRow(std::string_view line)
{
    LineBuffer out;
    AppendDisplayRow(out, line);
    return std::string(out.data(), out.size());
}

void AppendDisplayRow(LineBuffer &out, std::string_view line)
{
    const std::string_view t = TrimView(line);
    out += EntryCode(t);
    out += "  ";
    out += EntryName(t);
}

std::string NameOrderKey(std::string_view line)
{
    LineBuffer out;
    AppendNameOrderKey(out, line);
    return std::string(out.data(), out.size());
}

void AppendNameOrderKey(LineBuffer &out, std::string_view line)
{
    const std::string_view name = EntryName(line);
    out += name;
    out.append(40 - name.size(), ' ');
    out += EntryCode(line);
}

std::string LineFromNameKey(std::string_view key)
{
    LineBuffer out;
    AppendLineFromNameKey(out, key);
    return std::string(out.data(), out.size());
}

void AppendLineFromNameKey(LineBuffer &out, std::string_view key)
{
    out += KeyCode(key);
    out += KeyName(key);
}

Lines SelectLines(const Lines &lines, std::string_view region, std::string_view filter, std::string_view district)
{
    Lines selected;
    textutil::MatchFinder finder(filter);
    lines.forEachRun([&](std::string_view line, size_t count) {
        if (RegionCode(line) != region)
            return;
        // The district first: it is cheaper than folding the line for the filter.
        if (!district.empty() && DistrictKey(line) != district)
            return;
        if (!filter.empty() && !finder.foundIn(TrimView(line)))
            return;
        selected.push_back(line, count);
    });
    return selected;
}

std::string FindDistrictName(const Lines &lines, std::string_view code)
{
    if (IsDistrictLine(code))
        return {};
    const std::string_view districtKey = DistrictKey(code);
    for (size_t r = 0; r < lines.runCount(); ++r) {
        const std::string_view line = lines.run(r);
        if (DistrictKey(line) == districtKey && IsDistrictLine(line))
            return std::string(EntryName(line));
    }
    return {};
}

} // namespace datafiles
