// The contrast ratio of two colours as WCAG 2.2 defines it (1:1 to 21:1), from their 8-bit
// sRGB channels: focus indicators ask for at least 3:1 against what they replace.
#pragma once

#include <algorithm>
#include <cmath>

namespace testsupport {

inline double RelativeLuminance(int red, int green, int blue)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(red) + 0.7152 * channel(green) + 0.0722 * channel(blue);
}

inline double ContrastRatio(double luminanceA, double luminanceB)
{
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

} // namespace testsupport
