/*
 * Float rectangle helpers that build from an integer rectangle or two corners, and a half-open
 * point test.
 */
#include "core/RectF.h"

#include "core/PointF.h"
#include "core/Rect.h"

#include <algorithm>

namespace mv::core
{

CRectF CRectF::FromRect(const CRect& rect)
{
    // The int width and height go through the constructor overload that converts them to float.
    return CRectF(static_cast<float>(rect.x), static_cast<float>(rect.y), rect.width, rect.height);
}

CRectF CRectF::FromCorners(const CPointF& a, const CPointF& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    // For example, a = (5, 1) and b = (2, 4) give (2, 1, 3, 3).
    return CRectF(left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top);
}

bool CRectF::Contains(int px, int py) const
{
    const float fx = static_cast<float>(px);
    const float fy = static_cast<float>(py);
    return x <= fx && fx < x + width && y <= fy && fy < y + height;
}

} // namespace mv::core
