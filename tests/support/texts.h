// Texts for tests of sorting: count texts, each one of beginnings followed by up to longest
// of letters, drawn from a fixed sequence that seed starts (the same texts on every
// platform): many alike, long shared beginnings.
#pragma once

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

} // namespace testsupport
