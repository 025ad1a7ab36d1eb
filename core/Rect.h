#pragma once

#include <cstdint>

namespace mv::core
{

class CPointF;
class CRectF;

// Integer rectangle: top-left corner and size.
class CRect
{
public:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    CRect() = default;
    CRect(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}
    // Mixed forms: every float truncated toward zero.
    CRect(float px, float py, float w, int h);
    CRect(float px, float py, int w, int h);
    explicit CRect(const CRectF& rect);

    static CRect FromRectF(const CRectF& rect);
    // The rectangle spanned by two points in any order, both corners truncated toward zero.
    static CRect FromCorners(const CPointF& a, const CPointF& b);

    // Half-open: x <= px < x + width and y <= py < y + height.
    bool Contains(int px, int py) const;
    // Left and top the larger, right and bottom the smaller of the two; no overlap gives (0, 0, 0, 0).
    CRect Intersect(const CRect& other) const;

    bool operator==(const CRect&) const = default;
};

// Source rectangle of a texture frame in the texture's pixels.
class CRect16
{
public:
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;

    CRect16() = default;
    CRect16(uint16_t px, uint16_t py, uint16_t w, uint16_t h) : x(px), y(py), width(w), height(h) {}

    bool operator==(const CRect16&) const = default;
};

} // namespace mv::core
