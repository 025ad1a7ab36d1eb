/*
 * Float plane geometry: projection onto a line, clamping to a segment, line and segment
 * intersection, a cubic Bezier point and a signed angle, with near-degenerate cases settled by the
 * absolute tolerance kEpsilon.
 */
#include "core/Geometry.h"

#include "core/Scalar.h"

#include <cmath>

namespace mv::core
{

namespace
{

constexpr float kEpsilon = 0.001f;

float LengthSquared(const CPointF& v)
{
    return v.x * v.x + v.y * v.y;
}

CPointF Rotated(const CPointF& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return CPointF(v.x * c - v.y * s, v.x * s + v.y * c);
}

} // namespace

CPointF ProjectPointOnLine(const CPointF& a, const CPointF& b, const CPointF& point)
{
    // Nearly vertical or horizontal lines are handled first, so the slope below never divides by
    // (nearly) zero.
    if (std::fabs(b.x - a.x) < kEpsilon)
        return CPointF(a.x, point.y);
    if (std::fabs(b.y - a.y) < kEpsilon)
        return CPointF(point.x, a.y);
    const float k = (b.y - a.y) / (b.x - a.x);
    const float d = a.y - a.x * k;
    // Meets y = kx + d with the perpendicular of slope -1/k through the point; a=(0,0), b=(1,1),
    // point=(2,0) gives k=1, d=0, x=(2+0-0)/2=1, so (1,1).
    const float x = (point.x / k + point.y - d) / (1.0f / k + k);
    return CPointF(x, k * x + d);
}

CPointF ClosestPointOnSegment(const CPointF& a, const CPointF& b, const CPointF& point)
{
    const CPointF q = ProjectPointOnLine(a, b, point);
    const float length = (b - a).Length();
    const float toA = (a - q).Length();
    const float toB = (b - q).Length();
    // Both distances below the length means q lies between the ends; otherwise the nearer end
    // wins, b on a tie.
    if (toA < length && toB < length)
        return q;
    return toB <= toA ? b : a;
}

bool IntersectLines(const CPointF& p0, const CPointF& p1, const CPointF& p2, const CPointF& p3, CPointF& out)
{
    const float den = (p3.y - p2.y) * (p1.x - p0.x) - (p3.x - p2.x) * (p1.y - p0.y);
    if (std::fabs(den) < kEpsilon)
        return false;
    // u is the parameter along p0-p1: p0=(0,0), p1=(2,0), p2=(1,-1), p3=(1,1) give den=4,
    // u=2/4=0.5, out=(1,0).
    const float u = ((p3.x - p2.x) * (p0.y - p2.y) - (p3.y - p2.y) * (p0.x - p2.x)) / den;
    out = p0 + u * (p1 - p0);
    return true;
}

bool IsWithinSegment(const CPointF& point, const CPointF& a, const CPointF& b)
{
    const float length = LengthSquared(b - a);
    return LengthSquared(point - a) < length && LengthSquared(point - b) < length;
}

bool IntersectSegments(const CPointF& a1, const CPointF& a2, const CPointF& b1, const CPointF& b2,
                       CPointF& out)
{
    if (!IntersectLines(a1, a2, b1, b2, out))
        return false;
    return IsWithinSegment(out, a1, a2) && IsWithinSegment(out, b1, b2);
}

CPointF BezierPoint(const CPointF& start, const CPointF& end, const CPointF& control1,
                    const CPointF& control2, float t)
{
    const float s = 1.0f - t;
    // The weights sum to 1: t=0 gives start and t=1 gives end.
    return (s * s * s) * start + (3.0f * s * s * t) * control1 + (3.0f * s * t * t) * control2 +
           (t * t * t) * end;
}

bool SignedAngle(const CPointF& vertex, const CPointF& a, const CPointF& b, float& angle)
{
    angle = 0.0f;
    const CPointF toA = a - vertex;
    const CPointF toB = b - vertex;
    const float lenA = toA.Length();
    const float lenB = toB.Length();
    if (lenA < kEpsilon || lenB < kEpsilon)
        return false;
    const float lenC = (b - a).Length();
    // Law of cosines; the clamp keeps rounding from pushing the cosine outside Acos's domain.
    const float cosine = (lenA * lenA + lenB * lenB - lenC * lenC) / (2.0f * lenA * lenB);
    angle = Acos(Clamp(cosine, -1.0f, 1.0f));
    // The rotation of toA that lands nearer toB decides the sign: a match on the positive rotation
    // makes the angle negative.
    if (LengthSquared(Rotated(toA, -angle) - toB) > LengthSquared(Rotated(toA, angle) - toB))
        angle = -angle;
    return true;
}

} // namespace mv::core
