#pragma once

#include "core/PointF.h"

namespace mv::core
{

class CRectF;

// Four corners; made from a rectangle they are top-left, top-right, bottom-right, bottom-left.
class CQuad
{
public:
    CPointF corners[4];

    CQuad() = default;
    CQuad(float x, float y, float width, float height);
    explicit CQuad(const CRectF& rect);

    CQuad& Translate(const CPointF& offset);
    CQuad Translated(const CPointF& offset) const;
    CQuad& Transform(const Matrix3& matrix);
    CQuad Transformed(const Matrix3& matrix) const;

    // Inside a convex quad; points on an edge (and a quad's own corners) are outside.
    bool Contains(float x, float y) const;

    bool operator==(const CQuad&) const = default;
};

// The plane point at local (u, v): (0, 0) is corner 0, (1, 1) corner 2, interpolated along the edges.
CPointF QuadLocalToPoint(const CQuad& quad, const CPointF& local);
// The local (u, v) of a plane point in an axis-aligned quad, each clamped to 0..1.
CPointF QuadPointToLocal(const CQuad& quad, const CPointF& point);

} // namespace mv::core
