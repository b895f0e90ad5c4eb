#include "classifierparts.h"

#include "cachefile.h"
#include "safefile.h"

#include <algorithm>
#include <new>

namespace datafiles {

namespace {

// The hash of the ranges' bytes one after another; one range is hashed where it lies.
std::uint64_t HashOfParts(std::string_view text, const std::vector<ByteRange> &ranges)
{
    if (ranges.size() == 1)
        return TextHash(text.substr(static_cast<size_t>(ranges[0].offset), static_cast<size_t>(ranges[0].size)));
    std::string bytes;
    for (const ByteRange &range : ranges)
        bytes.append(text.substr(static_cast<size_t>(range.offset), static_cast<size_t>(range.size)));
    return TextHash(bytes);
}

} // namespace

std::vector<std::string> RegionsShownWith(const Lines &lines, std::string_view region)
{
    std::vector<std::string> regions {std::string(region)};
    lines.forEachRun([&](std::string_view line, size_t) {
        if (RegionCode(line) != region)
            return;
        const std::string_view shown = RegionCode(textutil::TrimView(line));
        if (std::find(regions.begin(), regions.end(), shown) == regions.end())
            regions.emplace_back(shown);
    });
    return regions;
}

FileParts PartsOfRegions(const Lines &lines, const std::vector<std::string> &regions)
{
    // In a split text the runs follow one another: a run's lines, each with its line end,
    // fill the text up to the next run's first line (the last run, up to the end).
    FileParts parts;
    const std::string_view text = lines.text();
    for (size_t r = 0; r < lines.runCount(); ++r) {
        if (std::find(regions.begin(), regions.end(), RegionCode(lines.run(r))) == regions.end())
            continue;
        const auto at = static_cast<std::uint64_t>(lines.run(r).data() - text.data());
        const std::uint64_t end = r + 1 < lines.runCount()
            ? static_cast<std::uint64_t>(lines.run(r + 1).data() - text.data())
            : text.size();
        if (!parts.ranges.empty() && parts.ranges.back().offset + parts.ranges.back().size == at)
            parts.ranges.back().size += end - at;
        else
            parts.ranges.push_back({at, end - at});
    }
    parts.hash = HashOfParts(text, parts.ranges);
    return parts;
}

namespace {

double g_settledSeconds = 2;

} // namespace

double SettledSeconds()
{
    return g_settledSeconds;
}

void SetSettledSeconds(double seconds)
{
    g_settledSeconds = seconds;
}

std::optional<FileParts> PlanParts(const std::string &path, std::string_view identityBefore, const Lines &lines,
                                   std::string_view region)
{
    if (identityBefore.empty() || FileIdentity(path) != identityBefore)
        return std::nullopt;
    const std::optional<double> age = SecondsSinceWritten(path);
    if (!age || *age < SettledSeconds())
        return std::nullopt;
    return PartsOfRegions(lines, RegionsShownWith(lines, region));
}

std::optional<Lines> ReadParts(const std::string &path, std::string_view identity, const FileParts &parts)
{
    InputFile file;
    if (identity.empty() || file.open(path, InputFile::Sharing::ReadOnly) != OpenOutcome::Opened
        || file.identity() != identity)
        return std::nullopt;
    // Parts in file order within the file, as PartsOfRegions makes them: whatever a kept
    // start says, no more is read than the whole file holds.
    const std::uint64_t size = file.sizeHint();
    std::uint64_t total = 0, end = 0;
    for (const ByteRange &range : parts.ranges) {
        if (range.offset < end || range.offset > size || range.size > size - range.offset)
            return std::nullopt;
        end = range.offset + range.size;
        total += range.size;
    }
    if (total > LineList::kMaxTextSize)
        return std::nullopt;
    LineBuffer text;
    try {
        text.resize(static_cast<size_t>(total));
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
    size_t at = 0;
    for (const ByteRange &range : parts.ranges) {
        for (std::uint64_t done = 0; done < range.size;) {
            const long long n = file.readAt(range.offset + done, text.data() + at,
                                            static_cast<size_t>(range.size - done));
            if (n <= 0)
                return std::nullopt;
            done += static_cast<std::uint64_t>(n);
            at += static_cast<size_t>(n);
        }
    }
    if (TextHash(std::string_view(text.data(), text.size())) != parts.hash || file.identity() != identity)
        return std::nullopt;
    // Each part split on its own, so that a line end at the end of one cannot join the next.
    Lines lines(std::move(text));
    size_t from = 0;
    for (const ByteRange &range : parts.ranges) {
        SplitInto(lines, from, from + static_cast<size_t>(range.size));
        from += static_cast<size_t>(range.size);
    }
    return lines;
}

NeededLines LoadNeededLines(const std::string &path, std::string_view identity, const std::optional<FileParts> &parts,
                            const ReadProgress &progress)
{
    if (parts) {
        if (std::optional<Lines> lines = ReadParts(path, identity, *parts))
            return {std::move(*lines), false};
    }
    return {LoadClassifier(path, progress), true};
}

} // namespace datafiles
