/*
 * Four-cornered shapes built from rectangles in the order top-left, top-right, bottom-right,
 * bottom-left, which moves and transforms work on corner by corner. Contains tests a point with
 * edge cross products. QuadLocalToPoint maps local coordinates in [0,1] onto the quad, and
 * QuadPointToLocal maps back measuring only along the top and right edges.
 */
#include "core/Quad.h"

#include "core/Geometry.h"
#include "core/RectF.h"
#include "core/Scalar.h"

#include <cmath>

namespace mv::core
{

namespace
{

float Cross(const CPointF& u, const CPointF& v)
{
    return u.x * v.y - u.y * v.x;
}

// The edge lengths of a quad that collapsed to a line are 0; its local coordinate is then 0.
float LocalCoordinate(float offset, float length)
{
    if (std::fabs(length) < 0.001f)
        return 0.0f;
    // An offset of 5 along a 20-long edge gives 0.25; points outside the edge clamp to 0 or 1.
    return Clamp(offset / length, 0.0f, 1.0f);
}

} // namespace

CQuad::CQuad(float x, float y, float width, float height)
    : corners{CPointF(x, y), CPointF(x + width, y), CPointF(x + width, y + height), CPointF(x, y + height)}
{
}

CQuad::CQuad(const CRectF& rect) : CQuad(rect.x, rect.y, rect.width, rect.height) {}

CQuad& CQuad::Translate(const CPointF& offset)
{
    for (CPointF& corner : corners)
        corner += offset;
    return *this;
}

CQuad CQuad::Translated(const CPointF& offset) const
{
    CQuad result = *this;
    result.Translate(offset);
    return result;
}

CQuad& CQuad::Transform(const Matrix3& matrix)
{
    for (CPointF& corner : corners)
        corner.Transform(matrix);
    return *this;
}

CQuad CQuad::Transformed(const Matrix3& matrix) const
{
    CQuad result = *this;
    result.Transform(matrix);
    return result;
}

bool CQuad::Contains(float x, float y) const
{
    const CPointF p(x, y);
    // The side of edge C2-C3 is the reference; the other three edges must agree with it.
    const float reference = Cross(p - corners[2], corners[3] - corners[2]);
    const int edges[3][2] = {{3, 0}, {0, 1}, {1, 2}};
    for (const auto& edge : edges)
    {
        const CPointF& start = corners[edge[0]];
        const float side = Cross(p - start, corners[edge[1]] - start);
        // A product below 0.001 rejects points on the other side and points on or very near an
        // edge; a quad collapsed to a line rejects every point.
        if (reference * side < 0.001f)
            return false;
    }
    return true;
}

CPointF QuadLocalToPoint(const CQuad& quad, const CPointF& local)
{
    const CPointF* c = quad.corners;
    const CPointF top = c[0] + local.x * (c[1] - c[0]);
    const CPointF bottom = c[3] + local.x * (c[2] - c[3]);
    const CPointF left = c[0] + local.y * (c[3] - c[0]);
    const CPointF right = c[1] + local.y * (c[2] - c[1]);
    // Starts at `top`, which is what is returned if IntersectLines does not write the result.
    CPointF result = top;
    IntersectLines(top, bottom, left, right, result);
    return result;
}

CPointF QuadPointToLocal(const CQuad& quad, const CPointF& point)
{
    const CPointF* c = quad.corners;
    // x is measured from the top-left corner along the top edge and y from the top-right corner
    // along the right edge, so this inverts QuadLocalToPoint only for an axis-aligned rectangle.
    return CPointF(LocalCoordinate(point.x - c[0].x, c[1].x - c[0].x),
                   LocalCoordinate(point.y - c[1].y, c[2].y - c[1].y));
}

} // namespace mv::core
