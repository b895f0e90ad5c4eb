// Where the windows go on the screen, in the same arithmetic for every toolkit.
#pragma once

#include <algorithm>

namespace forms {

struct Point
{
    int x, y;
};
struct Size
{
    int width, height;
};
struct Rect
{
    int left, top, width, height;
};

// The settings dialog's outer size.
inline constexpr Size kConfOuterSize {522, 224};

// The top left corner of a window of the given outer size centred over owner (its frame
// rectangle), never off the top or left edge of the screen.
inline Point CentredOver(Rect owner, Size outer)
{
    return {std::max(0, owner.left + (owner.width - outer.width) / 2),
            std::max(0, owner.top + (owner.height - outer.height) / 2)};
}

// The top left corner of a window's frame of the given outer size centred on the work area.
// A window larger than the area keeps its top left corner in it, where the title bar and
// the first controls are.
inline Point CentredOn(Rect area, Size outer)
{
    return {std::max(area.left, area.left + (area.width - outer.width) / 2),
            std::max(area.top, area.top + (area.height - outer.height) / 2)};
}

} // namespace forms
