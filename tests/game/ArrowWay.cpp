#include "tests/game/ArrowWay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace mvtest
{

namespace
{

constexpr int kInkDistance = 90;
constexpr int kFewestInk = 30;
// Of the ink, at most this much may lack its mirror image across the middle line.
constexpr float kMostUnmirrored = 0.12f;
// The ends are the outer eighths of the ink's width; a tip is under half as tall as the other end.
constexpr float kEndShare = 0.125f;
constexpr float kTipShare = 0.5f;

int Distance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift : {16, 8, 0})
        sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return sum;
}

// The ink of the box, a row of `width` flags a line, top line first.
class CInk
{
public:
    CInk(const std::function<uint32_t(int, int)>& pixel, const mv::core::CRect& box)
        : m_Width(box.width), m_Height(box.height), m_Flags(size_t(box.width * box.height), false)
    {
        const uint32_t ground = pixel(box.x, box.y);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                m_Flags[size_t(y * box.width + x)] =
                    Distance(pixel(box.x + x, box.y + y), ground) > kInkDistance;
    }

    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_Width && y < m_Height && m_Flags[size_t(y * m_Width + x)];
    }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    int m_Width;
    int m_Height;
    std::vector<bool> m_Flags;
};

struct SExtent
{
    int left = -1, right = -1, top = -1, bottom = -1, count = 0;
};

SExtent ExtentOf(const CInk& ink)
{
    SExtent extent;
    for (int y = 0; y < ink.Height(); ++y)
        for (int x = 0; x < ink.Width(); ++x)
        {
            if (!ink.At(x, y))
                continue;
            extent.left = extent.count == 0 ? x : std::min(extent.left, x);
            extent.right = std::max(extent.right, x);
            extent.top = extent.count == 0 ? y : extent.top;
            extent.bottom = y;
            ++extent.count;
        }
    return extent;
}

bool IsMirroredAcrossItsMiddle(const CInk& ink, const SExtent& extent)
{
    int unmirrored = 0;
    for (int y = extent.top; y <= extent.bottom; ++y)
        for (int x = extent.left; x <= extent.right; ++x)
            unmirrored += ink.At(x, y) && !ink.At(x, extent.top + extent.bottom - y) ? 1 : 0;
    return float(unmirrored) <= kMostUnmirrored * float(extent.count);
}

// The mean height of ink in the columns from `first` on, `count` of them, one way (+1 or -1).
float MeanHeight(const CInk& ink, int first, int count, int direction)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < ink.Height(); ++y)
            sum += ink.At(first + direction * i, y) ? 1 : 0;
    return float(sum) / float(count);
}

} // namespace

EArrowWay ReadArrowWay(const std::function<uint32_t(int x, int y)>& pixel, const mv::core::CRect& box)
{
    const CInk ink(pixel, box);
    const SExtent extent = ExtentOf(ink);
    if (extent.count < kFewestInk || !IsMirroredAcrossItsMiddle(ink, extent))
        return EArrowWay::Neither;
    const int ends = std::max(1, int(std::lround(kEndShare * float(extent.right - extent.left + 1))));
    const float left = MeanHeight(ink, extent.left, ends, 1);
    const float right = MeanHeight(ink, extent.right, ends, -1);
    if (right < kTipShare * left)
        return EArrowWay::Right;
    if (left < kTipShare * right)
        return EArrowWay::Left;
    return EArrowWay::Neither;
}

const char* ArrowWayName(EArrowWay way)
{
    switch (way)
    {
    case EArrowWay::Left:
        return "left";
    case EArrowWay::Right:
        return "right";
    default:
        return "neither way";
    }
}

} // namespace mvtest
