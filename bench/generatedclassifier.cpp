#include "generatedclassifier.h"

#include <cstdio>
#include <iterator>
#include <random>

namespace bench {

std::string GenerateClassifier()
{
    std::mt19937 random(46);
    const char *syllables[] = {"\xe0\xeb", "\xe5\xea", "\xf1\xe0", "\xed\xe4", "\xf0\xee", "\xe2\xea", "\xe0",
                               "\xec\xee", "\xf1\xea", "\xe2\xe0", "\xb8\xeb", "\xea\xe8", "\xed\xee", "\xf0\xe5"};
    auto name = [&] {
        std::string n = "\xe4 \xc0";
        const int parts = 2 + static_cast<int>(random() % 5);
        for (int i = 0; i < parts; ++i)
            n += syllables[random() % std::size(syllables)];
        return n;
    };
    std::string data;
    char code[16];
    for (int region = 1; region <= 84; ++region) {
        const int lines = region == 46 ? 11032 : (223215 - 11032) / 83 + (region == 1 ? (223215 - 11032) % 83 : 0);
        std::snprintf(code, sizeof code, "%02d000000000000", region);
        data += code + (std::string("Region") + std::to_string(region) + std::string(40, ' ')).substr(0, 40) + "\r\n";
        for (int i = 1; i < lines; ++i) {
            const int district = 200 + i / 300;
            const bool districtLine = i % 300 == 1;
            std::snprintf(code, sizeof code, "%02d%03d%06d000", region, district, districtLine ? 0 : i);
            std::string line = code + (name() + std::string(40, ' ')).substr(0, 40);
            if (districtLine)
                line += " \xf0-\xed";
            data += line + "\r\n";
        }
    }
    return data;
}

} // namespace bench
