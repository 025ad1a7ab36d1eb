/*
 * Rotates a rect's quad about the origin, then moves it by the position, and tests points against
 * the result.
 */
#include "core/TransformedRect.h"

#include "core/Matrix3.h"

namespace mv::core
{

CQuad TransformedRectToQuad(const CTransformedRect& rect)
{
    return rect.quad.Transformed(Matrix3::Rotation(rect.rotation)).Translate(rect.position);
}

bool TransformedRectContains(const CTransformedRect& rect, const CPointF& point)
{
    return TransformedRectToQuad(rect).Contains(point.x, point.y);
}

} // namespace mv::core
