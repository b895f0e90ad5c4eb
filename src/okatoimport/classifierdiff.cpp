#include "classifierdiff.h"

#include "textutil/textutil.h"

#include <algorithm>
#include <cstdint>

namespace okatoimport {

namespace {

constexpr size_t kCodeWidth = 14;

std::string_view CodeOf(std::string_view line)
{
    return line.substr(0, kCodeWidth);
}
std::string_view NameOf(std::string_view line)
{
    return textutil::TrimView(textutil::SliceView(line, 15, 40));
}

void Note(size_t &count, std::vector<ClassifierChange> &first, std::string_view code, std::string_view oldName,
          std::string_view newName)
{
    if (++count <= kChangesShown)
        first.push_back({std::string(code), std::string(oldName), std::string(newName)});
}

} // namespace

ClassifierDiff CompareClassifiers(const datafiles::LineList &oldLines, std::string_view newText)
{
    // The old lines in code order: a file the import wrote is in that order already.
    std::vector<uint32_t> order;
    order.reserve(oldLines.size());
    for (size_t i = 0; i < oldLines.size(); ++i)
        if (oldLines[i].size() >= kCodeWidth)
            order.push_back(static_cast<uint32_t>(i));
    const auto byCode = [&](uint32_t a, uint32_t b) { return CodeOf(oldLines[a]) < CodeOf(oldLines[b]); };
    if (!std::is_sorted(order.begin(), order.end(), byCode))
        std::stable_sort(order.begin(), order.end(), byCode);

    ClassifierDiff diff;
    size_t o = 0;
    size_t pos = 0;
    const auto oldAt = [&](size_t k) { return oldLines[order[k]]; };
    const auto skipSameCode = [&] {
        const std::string_view code = CodeOf(oldAt(o));
        while (++o < order.size() && CodeOf(oldAt(o)) == code) { }
    };
    while (pos < newText.size()) {
        size_t end = newText.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = newText.size();
        const std::string_view line = newText.substr(pos, end - pos);
        pos = end + 2;
        const std::string_view code = CodeOf(line);
        while (o < order.size() && CodeOf(oldAt(o)) < code) {
            Note(diff.removed, diff.firstRemoved, CodeOf(oldAt(o)), NameOf(oldAt(o)), {});
            skipSameCode();
        }
        if (o < order.size() && CodeOf(oldAt(o)) == code) {
            if (NameOf(oldAt(o)) != NameOf(line))
                Note(diff.renamed, diff.firstRenamed, code, NameOf(oldAt(o)), NameOf(line));
            skipSameCode();
        } else {
            Note(diff.added, diff.firstAdded, code, {}, NameOf(line));
        }
    }
    while (o < order.size()) {
        Note(diff.removed, diff.firstRemoved, CodeOf(oldAt(o)), NameOf(oldAt(o)), {});
        skipSameCode();
    }
    return diff;
}

} // namespace okatoimport
