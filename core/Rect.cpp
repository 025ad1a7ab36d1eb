/*
 * Integer rectangle building and tests. Every float input goes through TruncateToInt, so NaN
 * becomes 0 and out-of-range values saturate instead of overflowing. Edge sums are formed in 64
 * bits.
 */
#include "core/Rect.h"

#include "core/PointF.h"
#include "core/RectF.h"
#include "core/Scalar.h"

#include <algorithm>

namespace mv::core
{

// Only the width is truncated here; the height already arrives as an int.
CRect::CRect(float px, float py, float w, int h)
    : x(TruncateToInt(px)), y(TruncateToInt(py)), width(TruncateToInt(w)), height(h)
{
}

CRect::CRect(float px, float py, int w, int h)
    : x(TruncateToInt(px)), y(TruncateToInt(py)), width(w), height(h)
{
}

CRect::CRect(const CRectF& rect)
    : x(TruncateToInt(rect.x)), y(TruncateToInt(rect.y)), width(TruncateToInt(rect.width)),
      height(TruncateToInt(rect.height))
{
}

CRect CRect::FromRectF(const CRectF& rect)
{
    return CRect(rect);
}

// Each corner is truncated toward zero, not floored. For example, a = (3.7, 5) and b = (-1.2, 2)
// give left -1, top 2, right 3, bottom 5, so the result is (-1, 2, 4, 3).
CRect CRect::FromCorners(const CPointF& a, const CPointF& b)
{
    const int left = TruncateToInt(std::min(a.x, b.x));
    const int top = TruncateToInt(std::min(a.y, b.y));
    const int right = TruncateToInt(std::max(a.x, b.x));
    const int bottom = TruncateToInt(std::max(a.y, b.y));
    // 64-bit differences: corners at opposite saturation limits must not overflow.
    const int64_t w = std::min<int64_t>(int64_t(right) - left, INT32_MAX);
    const int64_t h = std::min<int64_t>(int64_t(bottom) - top, INT32_MAX);
    return CRect(left, top, static_cast<int>(w), static_cast<int>(h));
}

// A zero or negative width or height contains no point.
bool CRect::Contains(int px, int py) const
{
    // 64-bit edges so that rectangles near the integer limits cannot overflow.
    return x <= px && int64_t(px) < int64_t(x) + width && y <= py && int64_t(py) < int64_t(y) + height;
}

CRect CRect::Intersect(const CRect& other) const
{
    const int64_t left = std::max(x, other.x);
    const int64_t top = std::max(y, other.y);
    const int64_t right = std::min(int64_t(x) + width, int64_t(other.x) + other.width);
    const int64_t bottom = std::min(int64_t(y) + height, int64_t(other.y) + other.height);
    // Touching edges pass this test because it uses < rather than <=. For example, (0, 0, 10, 10)
    // and (10, 0, 5, 5) give (10, 0, 0, 5), a zero-width rectangle, not the default.
    if (right < left || bottom < top)
        return CRect();
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

} // namespace mv::core
