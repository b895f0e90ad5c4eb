#include "classifierentries.h"

#include "textutil/textutil.h"

using namespace textutil;

namespace datafiles {

std::string RegionEntry(std::string_view line)
{
    return TrimText(SliceView(line, 15, 40)) + "  (" + Slice(line, 1, 2) + ")";
}

std::string DistrictEntry(std::string_view trimmed)
{
    return TrimText(SliceView(trimmed, 15, 40)) + "  (" + Slice(trimmed, 1, 5) + ")";
}

std::string RegionEntryCode(std::string_view item)
{
    const std::string_view t = TrimView(item);
    const long n = static_cast<long>(t.size());
    return Slice(FieldAt(SliceView(t, n - 5, 5), 2, '('), 1, 2);
}

std::string DistrictEntryCode(std::string_view item)
{
    const long n = static_cast<long>(item.size());
    return Slice(FieldAt(SliceView(item, n - 8, 8), 2, '('), 1, 5);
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
    out += SliceView(t, 1, 14);
    out += "  ";
    out += SliceView(t, 15, 40);
}

std::string NameOrderKey(std::string_view line)
{
    LineBuffer out;
    AppendNameOrderKey(out, line);
    return std::string(out.data(), out.size());
}

void AppendNameOrderKey(LineBuffer &out, std::string_view line)
{
    const std::string_view name = SliceView(line, 15, 40);
    out += name;
    out.append(40 - name.size(), ' ');
    out += SliceView(line, 1, 14);
}

std::string LineFromNameKey(std::string_view key)
{
    LineBuffer out;
    AppendLineFromNameKey(out, key);
    return std::string(out.data(), out.size());
}

void AppendLineFromNameKey(LineBuffer &out, std::string_view key)
{
    out += SliceView(key, 41, 14);
    out += SliceView(key, 1, 40);
}

Lines SelectLines(const Lines &lines, std::string_view region, std::string_view filter, std::string_view district)
{
    Lines selected;
    for (const std::string_view line : lines) {
        if (SliceView(line, 1, 2) != region)
            continue;
        // The district first: it is cheaper than upper-casing the line for the filter.
        if (!district.empty() && SliceView(line, 1, 5) != district)
            continue;
        if (!filter.empty() && FindText(filter, UpperCyr(TrimView(line))) == 0)
            continue;
        selected.push_back(line);
    }
    return selected;
}

std::string FindDistrictName(const Lines &lines, std::string_view code)
{
    if (SliceView(code, 6, 9) == "000000000")
        return {};
    const std::string_view districtKey = SliceView(code, 1, 5);
    for (const std::string_view line : lines) {
        if (SliceView(line, 1, 5) == districtKey && IsDistrictLine(line))
            return Slice(line, 15, 40);
    }
    return {};
}

} // namespace datafiles
