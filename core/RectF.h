#pragma once

namespace mv::core
{

class CPointF;
class CRect;

// Single-precision rectangle: top-left corner and size. Also used for four insets
// (left, right, top, bottom) by the widget layout.
class CRectF
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    CRectF() = default;
    CRectF(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}
    CRectF(float px, float py, int w, int h)
        : x(px), y(py), width(static_cast<float>(w)), height(static_cast<float>(h))
    {
    }

    static CRectF FromRect(const CRect& rect);
    // The rectangle spanned by two points in any order; width and height are never negative.
    static CRectF FromCorners(const CPointF& a, const CPointF& b);

    // Half-open: x <= px < x + width and y <= py < y + height.
    bool Contains(int px, int py) const;

    bool operator==(const CRectF&) const = default;
};

} // namespace mv::core
