// Reading only the parts of a classifier file that hold some regions' lines, for a start
// that can prove the file the one an earlier start read whole.
#pragma once

#include "classifierfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datafiles {

// A piece of the file: where it begins and how many bytes it holds.
struct ByteRange
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    bool operator==(const ByteRange &) const = default;
};

// What to read of a file in place of all of it: pieces that each hold whole lines with
// their line ends, in file order, and the hash (TextHash) of their bytes one after another.
struct FileParts
{
    std::vector<ByteRange> ranges;
    std::uint64_t hash = 0;
    bool operator==(const FileParts &) const = default;
};

// The regions whose lines a window listing region needs: region, for its rows, and the
// regions of the codes its rows show (a row shows its line trimmed, so a line with blanks
// before its code shows another region's code), where the district of a chosen row is
// looked up.
std::vector<std::string> RegionsShownWith(const Lines &lines, std::string_view region);

// The parts of the text lines were split from (SplitText keeps it whole) that hold the
// lines whose RegionCode is one of regions, next lines in one part.
FileParts PartsOfRegions(const Lines &lines, const std::vector<std::string> &regions);

// How long ago a file must have been written for its identity to tell every later change:
// the file system keeps times in steps, so that a write within the step of the one before
// could leave them as they were. Two seconds, the coarsest step of the file systems in use;
// tests that start again and again on a fixture they have just written ask for more, so that
// whether a start reads parts does not depend on how fast they run.
double SettledSeconds();
void SetSettledSeconds(double seconds);

// The parts a later start of region needs of the file at path, just read whole into lines
// while it had the identity identityBefore (FileIdentity); nothing when its identity is
// another now, or it was written less than SettledSeconds() ago (by its modification time).
std::optional<FileParts> PlanParts(const std::string &path, std::string_view identityBefore, const Lines &lines,
                                   std::string_view region);

// The lines of parts, read from the file at path: only when the open file has identity
// (FileIdentity) before and after the read and the bytes hash as parts say; nothing
// otherwise, a file that cannot be opened or read included.
std::optional<Lines> ReadParts(const std::string &path, std::string_view identity, const FileParts &parts);

// The lines a start needs of the file at path: those of parts alone when ReadParts can give
// them, otherwise every line (LoadClassifier, with its errors).
struct NeededLines
{
    Lines lines;
    bool whole = true;
};
NeededLines LoadNeededLines(const std::string &path, std::string_view identity, const std::optional<FileParts> &parts,
                            const ReadProgress &progress = {});

} // namespace datafiles
