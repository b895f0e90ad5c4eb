// Texts for tests of sorting: count texts, each one of beginnings followed by up to longest
// of letters, drawn from a fixed sequence that seed starts (the same texts on every
// platform): many alike, long shared beginnings.
#pragma once

#include "datafiles/linelist.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

inline std::vector<std::string> TextsOnBeginnings(uint32_t seed, const std::vector<std::string> &beginnings,
                                                  std::string_view letters, int count, uint32_t longest)
{
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text = beginnings[next() % beginnings.size()];
        for (uint32_t n = next() % (longest + 1); n > 0; --n)
            text += letters[next() % letters.size()];
        texts.push_back(text);
    }
    return texts;
}

// texts as a sort of their indexes by whole keys orders them, equal keys included, a run of
// equal texts in a row one index as a line list holds it: keyOf(text) gives a text's key.
template<class KeyOf>
datafiles::LineList SortedByWholeKeys(const std::vector<std::string> &texts, KeyOf keyOf)
{
    std::vector<std::string> runs, keys;
    std::vector<size_t> counts;
    for (const std::string &text : texts) {
        if (!runs.empty() && runs.back() == text) {
            ++counts.back();
            continue;
        }
        runs.push_back(text);
        counts.push_back(1);
        keys.push_back(keyOf(text));
    }
    std::vector<uint32_t> order(runs.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    datafiles::LineList sorted;
    for (const uint32_t i : order)
        sorted.push_back(runs[i], counts[i]);
    return sorted;
}

} // namespace testsupport
