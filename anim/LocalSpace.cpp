/*
 * Maps points between world space and a transformed rectangle's unit local space. It also resizes
 * a rectangle's quad along each axis about a kept edge or centre, while the position keeps its
 * local place in the quad.
 */
#include "anim/LocalSpace.h"

#include "anim/ClipTransform.h"
#include "core/TransformedRect.h"

namespace mv::misc::anim
{

using mv::core::CPointF;
using mv::core::CTransformedRect;

CPointF LocalToWorld(const CTransformedRect& rect, const CPointF& local)
{
    return mv::core::QuadLocalToPoint(mv::core::TransformedRectToQuad(rect), local);
}

CPointF WorldToLocal(const CTransformedRect& rect, const CPointF& point)
{
    // This is the inverse of LocalToWorld: it removes the translation, undoes the rotation, then
    // reads (u, v) from the quad before placement.
    return mv::core::QuadPointToLocal(rect.quad, RotatePoint(point - rect.position, -rect.rotation));
}

namespace
{

// One axis of the quad's corners (x or y of each), resized to `size` about the kept edge or centre.
// `low` and `high` are the indices of the corners on the near and the far side.
void FitAxis(float* coordinates[4], const int low[2], const int high[2], float size, float change,
             unsigned flags, unsigned keepLow, unsigned keepCentre, unsigned keepHigh)
{
    // Keeping the near side wins over the centre, and the centre wins over the far side; with none
    // of the three flags this axis is left as it was.
    if (flags & keepLow)
    {
        for (int i = 0; i < 2; ++i)
            *coordinates[high[i]] = *coordinates[low[i]] + size;
    }
    else if (flags & keepCentre)
    {
        // For example, a width of 100 scaled by 1.5 gives a change of 50, so the near corners move
        // 25 back and the far corners 25 on.
        for (int i = 0; i < 2; ++i)
        {
            *coordinates[low[i]] -= change / 2.0f;
            *coordinates[high[i]] += change / 2.0f;
        }
    }
    else if (flags & keepHigh)
    {
        for (int i = 0; i < 2; ++i)
            *coordinates[low[i]] = *coordinates[high[i]] - size;
    }
}

} // namespace

void FitTransformedRect(CTransformedRect& rect, const CPointF& scale, unsigned flags)
{
    // The position taken into local space gives the (u, v) that the position must keep after the
    // resize.
    const CPointF pivot = WorldToLocal(rect, rect.position);
    mv::core::CPointF* c = rect.quad.corners;
    const CPointF size = c[2] - c[0];
    const CPointF newSize(size.x * scale.x, size.y * scale.y);
    const CPointF change = newSize - size;

    float* xs[4] = {&c[0].x, &c[1].x, &c[2].x, &c[3].x};
    float* ys[4] = {&c[0].y, &c[1].y, &c[2].y, &c[3].y};
    const int left[2] = {0, 3}, right[2] = {1, 2}, top[2] = {0, 1}, bottom[2] = {3, 2};
    FitAxis(xs, left, right, newSize.x, change.x, flags, 0x40, 0x80, 0x100);
    FitAxis(ys, top, bottom, newSize.y, change.y, flags, 0x200, 0x400, 0x800);

    const CPointF newPosition = LocalToWorld(rect, pivot);
    for (int i = 0; i < 4; ++i)
        c[i] = (rect.position + c[i]) - newPosition;
    rect.position = newPosition;
}

} // namespace mv::misc::anim
