#include "pictures.h"

#include <cstdint>
#include <functional>

#include <iterator>

namespace ui {

namespace {

constexpr int kSize = 16;
// The background colour, which becomes transparent.
constexpr COLORREF kKey = RGB(255, 0, 255);

HICON Draw(const std::function<void(HDC)> &paint)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP color = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, color);
    HBRUSH key = CreateSolidBrush(kKey);
    const RECT all {0, 0, kSize, kSize};
    FillRect(dc, &all, key);
    DeleteObject(key);
    paint(dc);
    GdiFlush();

    // Every pixel not of the key colour is opaque.
    auto *pixels = static_cast<uint32_t *>(bits);
    const uint32_t keyPixel = 0x00FF00FF;
    uint8_t mask[kSize * kSize / 8] = {};
    for (int i = 0; i < kSize * kSize; ++i) {
        if ((pixels[i] & 0x00FFFFFF) == keyPixel) {
            pixels[i] = 0;
            mask[i / 8] |= uint8_t(0x80 >> (i % 8));
        } else {
            pixels[i] |= 0xFF000000;
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    HBITMAP maskBitmap = CreateBitmap(kSize, kSize, 1, 1, mask);
    ICONINFO icon {TRUE, 0, 0, maskBitmap, color};
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(maskBitmap);
    DeleteObject(color);
    return result;
}

struct Pen
{
    Pen(HDC dc, COLORREF color, int width)
        : dc(dc)
    {
        LOGBRUSH brush {BS_SOLID, color, 0};
        pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, DWORD(width), &brush, 0, nullptr);
        old = SelectObject(dc, pen);
    }
    ~Pen()
    {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    HDC dc;
    HPEN pen;
    HGDIOBJ old;
};

struct Brush
{
    Brush(HDC dc, COLORREF color)
        : dc(dc)
        , brush(CreateSolidBrush(color))
        , old(SelectObject(dc, brush))
    {
    }
    ~Brush()
    {
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    HDC dc;
    HBRUSH brush;
    HGDIOBJ old;
};

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void FillBox(HDC dc, int left, int top, int width, int height, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    const RECT r {left, top, left + width, top + height};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void CircularArrow(HDC dc, COLORREF color)
{
    {
        Pen pen(dc, color, 2);
        // From the top right round the left back to the right: a gap at the upper right.
        Arc(dc, 2, 2, 14, 14, 11, 2, 14, 7);
    }
    Pen outline(dc, color, 1);
    Brush fill(dc, color);
    const POINT head[] = {{10, 0}, {14, 3}, {9, 6}};
    Polygon(dc, head, 3);
}

HICON Keep(HICON &slot, const std::function<void(HDC)> &paint)
{
    if (!slot)
        slot = Draw(paint);
    return slot;
}

} // namespace

HICON ToolsPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) {
        {
            Pen handle(dc, RGB(90, 90, 90), 3);
            Line(dc, 4, 12, 11, 5);
        }
        {
            Pen ring(dc, RGB(90, 90, 90), 2);
            HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Ellipse(dc, 9, 1, 15, 7);
            SelectObject(dc, old);
        }
        Pen screwdriver(dc, RGB(160, 60, 20), 3);
        Line(dc, 4, 4, 12, 12);
    });
}

HICON RefreshPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) { CircularArrow(dc, RGB(0, 128, 0)); });
}

HICON CheckPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) {
        Pen pen(dc, RGB(0, 64, 200), 3);
        const POINT mark[] = {{2, 8}, {6, 12}, {14, 3}};
        Polyline(dc, mark, 3);
    });
}

HICON DoorPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) {
        FillBox(dc, 3, 1, 9, 14, RGB(120, 70, 20));
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        const RECT frame {3, 1, 12, 15};
        FrameRect(dc, &frame, black);
        DeleteObject(black);
        FillBox(dc, 9, 8, 2, 2, RGB(230, 200, 0));
    });
}

HICON FolderPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) {
        Pen pen(dc, RGB(150, 110, 0), 1);
        {
            Brush back(dc, RGB(240, 200, 40));
            Rectangle(dc, 1, 4, 13, 14);
        }
        Brush front(dc, RGB(255, 230, 100));
        const POINT flap[] = {{3, 7}, {15, 7}, {12, 13}, {1, 13}};
        Polygon(dc, flap, 4);
    });
}

HICON PenPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) {
        {
            Pen pen(dc, RGB(20, 20, 120), 2);
            Line(dc, 4, 12, 13, 3);
        }
        {
            Pen hand(dc, RGB(230, 180, 140), 3);
            Line(dc, 2, 14, 6, 12);
        }
        Pen paper(dc, RGB(0, 0, 0), 1);
        Line(dc, 1, 15, 9, 15);
    });
}

HICON TestPicture()
{
    static HICON icon;
    return Keep(icon, [](HDC dc) {
        CircularArrow(dc, RGB(200, 0, 0));
        Pen pen(dc, RGB(200, 0, 0), 2);
        Line(dc, 8, 5, 8, 9);
        Line(dc, 8, 11, 8, 12);
    });
}

HICON PictureOf(forms::Picture picture)
{
    // Drawn in the order of forms::Picture, after None.
    static HICON (*const draw[])() = {ToolsPicture,  RefreshPicture, CheckPicture, DoorPicture,
                                      FolderPicture, PenPicture,     TestPicture};
    static_assert(std::size(draw) == size_t(forms::Picture::Test));
    const size_t index = size_t(picture);
    return index == 0 || index > std::size(draw) ? nullptr : draw[index - 1]();
}

} // namespace ui
