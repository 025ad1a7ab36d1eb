/*
 * Converts a float point to integers by applying TruncateToInt to each axis.
 */
#include "core/Point.h"

#include "core/PointF.h"
#include "core/Scalar.h"

namespace mv::core
{

CPoint::CPoint(const CPointF& point) : x(TruncateToInt(point.x)), y(TruncateToInt(point.y)) {}

} // namespace mv::core
