#pragma once

#include "core/PointF.h"

namespace mv::core
{

// The foot of the perpendicular from the point onto the line through a and b.
CPointF ProjectPointOnLine(const CPointF& a, const CPointF& b, const CPointF& point);
// The projection when it falls inside the segment a-b, otherwise the nearer end.
CPointF ClosestPointOnSegment(const CPointF& a, const CPointF& b, const CPointF& point);
// Where the line p0-p1 meets the line p2-p3; false for (nearly) parallel lines, leaving `out` alone.
bool IntersectLines(const CPointF& p0, const CPointF& p1, const CPointF& p2, const CPointF& p3, CPointF& out);
// For a point on the line a-b: strictly between the ends (the ends themselves are not within).
bool IsWithinSegment(const CPointF& point, const CPointF& a, const CPointF& b);
// True when the segments cross strictly inside both. `out` receives the meeting point of the two
// lines whenever they are not parallel, even when the result is false.
bool IntersectSegments(const CPointF& a1, const CPointF& a2, const CPointF& b1, const CPointF& b2,
                       CPointF& out);
// Cubic Bezier curve at t in 0..1.
CPointF BezierPoint(const CPointF& start, const CPointF& end, const CPointF& control1,
                    const CPointF& control2, float t);
// The angle at `vertex` between the rays to a and b, in radians, with a sign: negative when the
// ray to a reaches the ray to b by Matrix3::Rotation of a positive angle. False, with angle 0,
// when a or b (nearly) coincides with the vertex.
bool SignedAngle(const CPointF& vertex, const CPointF& a, const CPointF& b, float& angle);

} // namespace mv::core
