// The texts made from classifier lines, on arbitrary lines: box items and the codes read
// back from them, list rows, the name-order key and its inverse, the selection of lines,
// the district lookup, and the bytes that reach the result file.
//
// Input: classifier text, split into lines as the loader splits it.
#include "fuzzsupport.h"

#include "datafiles/classifierentries.h"
#include "datafiles/classifierfile.h"
#include "datafiles/resultfile.h"
#include "textutil/textutil.h"

#include <algorithm>

using namespace datafiles;
using textutil::PadRight;
using textutil::Slice;
using textutil::TrimText;

namespace {

bool Blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string TrimEnd(std::string_view s)
{
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

void CheckItems(std::string_view line)
{
    const std::string region = Slice(line, 1, 2);
    const std::string item = RegionEntry(line);
    FUZZ_CHECK(item == TrimText(Slice(line, 15, 40)) + "  (" + region + ")");
    // The code comes back from the item's tail, whatever parentheses the name holds.
    if (region.size() == 2 && region.find('(') == std::string::npos) {
        FUZZ_CHECK(RegionEntryCode(item) == region);
        FUZZ_CHECK(RegionEntryCode(item + " \t") == region);
    }

    const std::string trimmed = TrimText(line);
    const std::string district = Slice(trimmed, 1, 5);
    const std::string districtItem = DistrictEntry(trimmed);
    FUZZ_CHECK(districtItem == TrimText(Slice(trimmed, 15, 40)) + "  (" + district + ")");
    if (district.size() == 5 && district.find('(') == std::string::npos)
        FUZZ_CHECK(DistrictEntryCode(districtItem) == district);
}

// The row's code and name, which go to the result file, are the line's own bytes.
void CheckRows(std::string_view line)
{
    const std::string trimmed = TrimText(line);
    const std::string row = DisplayRow(line);
    FUZZ_CHECK(row == Slice(trimmed, 1, 14) + "  " + Slice(trimmed, 15, 40));

    const std::string code(EntryCode(line));
    const std::string name(EntryName(line));
    const std::string key = NameOrderKey(line);
    FUZZ_CHECK(key == PadRight(name, 40) + code);
    const std::string rebuilt = LineFromNameKey(key);
    FUZZ_CHECK(rebuilt == code + PadRight(name, 40));
    if (code.size() == 14)
        FUZZ_CHECK(NameOrderKey(rebuilt) == key);
    // On a text of key length the two are inverse the other way round too.
    if (line.size() >= 54) {
        const std::string asKey = Slice(line, 1, 54);
        FUZZ_CHECK(NameOrderKey(LineFromNameKey(asKey)) == asKey);
    }

    // A code with no blank at its ends is not moved by trimming.
    if (code.size() == 14 && !Blank(code.front()) && !Blank(code.back())) {
        FUZZ_CHECK(Slice(row, 1, 14) == code);
        FUZZ_CHECK(Slice(row, 17, 40) == Slice(TrimEnd(line), 15, 40));
        const std::string inNameOrder = DisplayRow(rebuilt);
        FUZZ_CHECK(Slice(inNameOrder, 1, 14) == code);
        FUZZ_CHECK(Slice(inNameOrder, 17, 40) == TrimEnd(name));
    }
}

// The district lookup as the rules say it: nothing for a district's own code, otherwise the
// untrimmed name field of the first district line of the code's district.
std::string ExpectedDistrictName(const Lines &lines, std::string_view code)
{
    if (Slice(code, 6, 9) == "000000000")
        return {};
    for (const std::string_view line : lines) {
        if (Slice(line, 1, 5) == Slice(code, 1, 5) && Slice(line, 6, 9) == "000000000")
            return Slice(line, 15, 40);
    }
    return {};
}

Lines ExpectedSelection(const Lines &lines, std::string_view region, std::string_view filter, std::string_view district)
{
    Lines selected;
    for (const std::string_view line : lines) {
        if (Slice(line, 1, 2) == region && (district.empty() || Slice(line, 1, 5) == district)
            && (filter.empty()
                || textutil::FindText(textutil::FoldForMatch(filter), textutil::FoldForMatch(TrimText(line))) > 0))
            selected.push_back(line);
    }
    return selected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const std::string_view data(reinterpret_cast<const char *>(bytes), size);
    Lines lines;
    for (const std::string_view line : SplitLines(data)) {
        if (lines.size() == 200)
            break;
        lines.push_back(line);
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        CheckItems(line);
        CheckRows(line);

        const std::string code(EntryCode(line));
        FUZZ_CHECK(FindDistrictName(lines, code) == ExpectedDistrictName(lines, code));
        const std::string rowCode = Slice(DisplayRow(line), 1, 14);
        FUZZ_CHECK(FindDistrictName(lines, rowCode) == ExpectedDistrictName(lines, rowCode));

        // Region and district of this line, the filter from a piece of the next one's name.
        const std::string region(RegionCode(line));
        const std::string district(i % 2 ? DistrictKey(line) : std::string_view());
        const std::string_view next = lines[(i + 1) % lines.size()];
        const std::string filter = TrimText(textutil::FoldForMatch(Slice(next, 15 + static_cast<long>(i % 7), 3)));
        FUZZ_CHECK(SelectLines(lines, region, filter, district) == ExpectedSelection(lines, region, filter, district));
    }

    // What choosing the first line writes, in name order.
    if (!lines.empty()) {
        const std::string row = DisplayRow(LineFromNameKey(NameOrderKey(lines.front())));
        const std::string code = Slice(row, 1, 14);
        const std::string name = Slice(row, 17, 40);
        const std::string district = FindDistrictName(lines, code);
        const std::string path = fuzzsupport::TempDir() + "/" + kResultFileName;
        WriteResultFile(path, {code, name, district});
        FUZZ_CHECK(fuzzsupport::ReadFile(path) == code + "\r\n" + name + "\r\n" + district + "\r\n");
    }
    return 0;
}
