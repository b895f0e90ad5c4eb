// What a new classifier file changes against the one it replaces, by code (columns 1-14):
// codes added, codes removed, and codes whose name (columns 15-54, trimmed) changed.
#pragma once

#include "datafiles/linelist.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace okatoimport {

struct ClassifierChange
{
    std::string code;
    std::string oldName; // empty for an added code
    std::string newName; // empty for a removed code
};

struct ClassifierDiff
{
    size_t added = 0;
    size_t removed = 0;
    size_t renamed = 0;
    // The first few of each, in code order.
    std::vector<ClassifierChange> firstAdded, firstRemoved, firstRenamed;
};

inline constexpr size_t kChangesShown = 10;

// oldLines: the replaced file's lines, in any order (of lines sharing a code the first
// counts; lines shorter than a code are skipped). newText: the new file's bytes, sorted by
// code with one line per code, as the import writes it.
ClassifierDiff CompareClassifiers(const datafiles::LineList &oldLines, std::string_view newText);

} // namespace okatoimport
