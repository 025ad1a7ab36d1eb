/*
 * Keeps stacks of draw state (transform, color, blend mode, pixel shader, clip region) and uses
 * them to map vertices to screen space and clip them. A clip region is a polygon in screen space,
 * treated as convex. SetClipRect maps a quad through the current transform and the screen matrix,
 * then intersects it with the clip already on top. TransformVertices maps the vertex list the same
 * way, clips it against the top region and then moves every vertex by -0.5 in x and y. Clipping
 * takes an axis-aligned rectangle test first, then a parametric clip for a two-vertex segment, or
 * Sutherland-Hodgman clipping of each triangle for longer lists.
 */
#include "graphics/DrawContext.h"

#include "core/Quad.h"
#include "graphics/Vertex.h"

#include <algorithm>
#include <cmath>

namespace mv::graphics
{

using mv::core::CPointF;
using mv::core::Matrix3;

namespace
{

// Distance within which a point counts as lying on a clip edge.
constexpr float kOnLine = 0.1f;

// Gives the signed value of the line equation at p: zero on the line, with the sign telling the
// side. The line is not normalised, so the value is the distance times the length of the edge it
// was built from.
float Evaluate(const CLine& line, const CPointF& p)
{
    return line.a * p.x + line.b * p.y + line.c;
}

// Builds a*x + b*y + c = 0 through both points. Example: from (0,0) to (1,0) gives a = 0, b = -1,
// c = 0, so (0,-1) evaluates to 1 and (0,1) to -1.
CLine LineThrough(const CPointF& from, const CPointF& to)
{
    CLine line;
    line.a = to.y - from.y;
    line.b = from.x - to.x;
    line.c = -line.a * from.x - line.b * from.y;
    return line;
}

// Solves the two line equations by Cramer's rule. When the lines are exactly parallel (det is 0),
// it returns p1 instead of a crossing point.
CPointF Intersection(const CLine& line, const CPointF& p1, const CPointF& p2)
{
    const CLine other = LineThrough(p1, p2);
    const float det = other.b * line.a - line.b * other.a;
    if (det == 0.0f)
        return p1;
    return CPointF((line.b * other.c - other.b * line.c) / det, (other.a * line.c - line.a * other.c) / det);
}

// Sutherland-Hodgman step: keeps the part of the polygon on the inside of the line.
void ClipPolygonByLine(const CLine& line, CClipPolygon& in, CClipPolygon& out)
{
    out.Clear();
    // Fewer than two input points give an empty output, and the input is emptied too.
    if (in.Count() < 2)
    {
        in.Clear();
        return;
    }
    // s starts at the last point, so the first edge examined is the closing edge from the last
    // point to point 0.
    CPointF s = in.points[in.last];
    for (int32_t i = 0; i < in.Count(); ++i)
    {
        const CPointF e = in.points[i];
        const float le = Evaluate(line, e);
        const float ls = Evaluate(line, s);
        // A point within kOnLine of the line counts as on it, and the inside band includes that
        // margin. A point very slightly outside is therefore kept unchanged rather than moved onto
        // the line.
        const bool eOn = std::fabs(le) < kOnLine;
        const bool sOn = std::fabs(ls) < kOnLine;
        const bool eInside = le > -kOnLine;
        const bool sInside = ls > -kOnLine;
        // Cases for the edge s to e work as follows. If e is on the line, only e is added. If s is
        // on the line and e is outside, nothing is added, because s was already added as an
        // on-line point. If both are inside, e is added. Going out adds only the crossing, and
        // coming in adds the crossing and then e.
        if (eOn)
            out.Add(e);
        else if (sOn && !eInside)
        {
        }
        else if (eInside && sInside)
            out.Add(e);
        else if (!eInside && sInside)
            out.Add(Intersection(line, s, e));
        else if (eInside && !sInside)
        {
            out.Add(Intersection(line, s, e));
            out.Add(e);
        }
        s = e;
    }
    in.Clear();
}

// Returns the sign of the cross product of edges 0→1 and 0→2, as 1, -1 or 0 when within kOnLine of
// collinear. It reads only the first three points, so it needs Count() >= 3. Example: (0,0),
// (1,0), (0,1) gives d = 1, so the result is 1.
int Orientation(const CClipPolygon& c)
{
    const CPointF* p = c.points;
    const float d = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (d > kOnLine)
        return 1;
    if (d < -kOnLine)
        return -1;
    return 0;
}

// The i-th edge of the clip polygon, directed so that its inside is where the line's value is positive.
void Edge(const CClipPolygon& c, int32_t i, bool backward, CPointF& from, CPointF& to)
{
    // Going forward, edge i runs from point i-1 (wrapping) to point i. Going backward, it walks
    // the polygon in reverse; with n = 4 the edges are 0→3, 3→2, 2→1 and 1→0. Orientation 1
    // selects backward, so every edge keeps its inside on the positive side.
    const int32_t n = c.Count();
    if (backward)
    {
        from = c.points[(n - i) % n];
        to = c.points[n - 1 - i];
    }
    else
    {
        from = c.points[(i + n - 1) % n];
        to = c.points[i];
    }
}

// The part of the segment p0-p1 inside the convex region; false when none is.
bool ClipSegment(const CClipPolygon& region, CPointF& p0, CPointF& p1)
{
    const bool backward = Orientation(region) == 1;
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int32_t i = 0; i < region.Count(); ++i)
    {
        CPointF from, to;
        Edge(region, i, backward, from, to);
        const CLine line = LineThrough(from, to);
        // Shifted so that the inside (value > -kOnLine) becomes value > 0.
        const float l0 = Evaluate(line, p0) + kOnLine;
        const float l1 = Evaluate(line, p1) + kOnLine;
        // If both ends are outside this edge, nothing of the segment survives.
        if (l0 <= 0.0f && l1 <= 0.0f)
            return false;
        if (l0 <= 0.0f || l1 <= 0.0f)
        {
            // t is where the shifted value reaches zero along p0→p1; exactly one end is
            // non-positive here, so l0 - l1 is never zero. An end coming in raises t0, and an end
            // going out lowers t1. Example: l0 = -1 and l1 = 3 give t = 0.25.
            const float t = l0 / (l0 - l1);
            if (l0 <= 0.0f)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    // If t0 > t1, the kept interval is empty.
    if (t0 > t1)
        return false;
    const CPointF d = p1 - p0;
    const CPointF start = p0 + d * t0;
    // The new start is held in a temporary because p1 must be computed from the original p0.
    p1 = p0 + d * t1;
    p0 = start;
    return true;
}

// Affine map of a value given at the triangle's three corners.
struct SPlane
{
    float gx = 0.0f;
    float gy = 0.0f;
    float c = 0.0f;

    float At(const CPointF& p) const { return std::clamp(gx * p.x + gy * p.y + c, 0.0f, 1.0f); }
};

// Solves gx and gy from the value's differences along the two edges leaving corner 0, then sets c
// so that corner 0 is reproduced. A degenerate triangle (|det| < 1e-12) gets a constant plane with
// corner 0's value. Example: corners (0,0), (2,0), (0,2) with u values 0, 1, 0 give gx = 0.5, gy =
// 0 and c = 0.
SPlane MakePlane(const Vertex* t, float Vertex::*value)
{
    SPlane plane;
    const float dx1 = t[1].x - t[0].x, dy1 = t[1].y - t[0].y;
    const float dx2 = t[2].x - t[0].x, dy2 = t[2].y - t[0].y;
    const float det = dx1 * dy2 - dx2 * dy1;
    if (std::fabs(det) < 1e-12f)
    {
        plane.c = t[0].*value;
        return plane;
    }
    const float d1 = t[1].*value - t[0].*value;
    const float d2 = t[2].*value - t[0].*value;
    plane.gx = (d1 * dy2 - d2 * dy1) / det;
    plane.gy = (dx1 * d2 - dx2 * d1) / det;
    plane.c = t[0].*value - plane.gx * t[0].x - plane.gy * t[0].y;
    return plane;
}

// The axis-aligned fast path. Returns true when it decided (count possibly set to 0).
bool ClipAxisAligned(const CClipPolygon& region, const Vertex* list, uint32_t& count)
{
    const CPointF* p = region.points;
    // Takes only a four-point region whose points 0 and 1 share a y, points 3 and 2 share a y, 0
    // sits over 3 and 1 over 2, each within half a pixel. Any other shape returns false and takes
    // the general path.
    if (region.Count() != 4 || std::fabs(p[0].y - p[1].y) >= 0.5f || std::fabs(p[2].y - p[3].y) >= 0.5f ||
        std::fabs(p[0].x - p[3].x) >= 0.5f || std::fabs(p[1].x - p[2].x) >= 0.5f)
        return false;
    const float left = std::min(p[0].x, p[1].x), right = std::max(p[0].x, p[1].x);
    const float top = std::min(p[0].y, p[2].y), bottom = std::max(p[0].y, p[2].y);
    // A rectangle narrower than half a pixel either way is empty, so every vertex is dropped.
    if (std::fabs(left - right) < 0.5f || std::fabs(top - bottom) < 0.5f)
    {
        count = 0;
        return true;
    }
    // If every vertex is inside, the list is kept unchanged. If every vertex lies beyond one
    // single side, the whole list is dropped. A list crossing an edge returns false, so the caller
    // clips it exactly.
    bool inside = true, allLeft = true, allRight = true, allAbove = true, allBelow = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vertex& v = list[i];
        inside = inside && v.x >= left && v.x <= right && v.y >= top && v.y <= bottom;
        allLeft = allLeft && v.x <= left;
        allRight = allRight && v.x >= right;
        allAbove = allAbove && v.y <= top;
        allBelow = allBelow && v.y >= bottom;
    }
    if (inside)
        return true;
    if (allLeft || allRight || allAbove || allBelow)
    {
        count = 0;
        return true;
    }
    return false;
}

// Clips each triangle of the list on its own and fans the resulting polygon from its first point.
// Example: a triangle cut into a quadrilateral becomes triangles (0,1,2) and (0,2,3), which is six
// vertices.
void ClipTriangles(const CClipPolygon& region, Vertex* list, uint32_t& count)
{
    Vertex out[CDrawContext::kMaxVertices];
    uint32_t emitted = 0;
    // Each new vertex starts as a copy of the list's first vertex. Every field other than x, y, u
    // and v comes from that vertex, not from the triangle being clipped.
    const Vertex first = list[0];
    // Vertices left over past the last whole triple are not clipped and not emitted.
    for (uint32_t t = 0; t + 3 <= count; t += 3)
    {
        const Vertex* tri = list + t;
        CClipPolygon subject;
        for (int i = 0; i < 3; ++i)
            subject.Add(CPointF(tri[i].x, tri[i].y));
        const CClipPolygon r = CDrawContext::ClipPolygon(region, subject);
        if (r.Count() < 3)
            continue;
        const SPlane u = MakePlane(tri, &Vertex::u);
        const SPlane v = MakePlane(tri, &Vertex::v);
        // Output stops at kMaxVertices, and further triangles are left out.
        for (int32_t i = 1; i + 1 < r.Count() && emitted + 3 <= CDrawContext::kMaxVertices; ++i)
        {
            for (const CPointF& p : {r.points[0], r.points[i], r.points[i + 1]})
            {
                Vertex& n = out[emitted++];
                n = first;
                n.x = p.x;
                n.y = p.y;
                n.u = u.At(p);
                n.v = v.At(p);
            }
        }
    }
    // The result overwrites the input in place, so the list needs room for up to kMaxVertices
    // entries; count can shrink to 0 or grow with the fan.
    std::copy(out, out + emitted, list);
    count = emitted;
}

} // namespace

CDrawContext::CDrawContext()
{
    Reset();
}

// Each state stack keeps one base entry: identity transform, opaque white, blend mode 2 and shader
// 0. The clip stack stays empty, which means no clipping.
void CDrawContext::Reset()
{
    m_Transforms.Clear();
    m_Colors.Clear();
    m_Clips.Clear();
    m_BlendModes.Clear();
    m_PixelShaders.Clear();
    m_Transforms.Push(Matrix3::Identity());
    m_Colors.Push(mv::core::CColor(0xFFFFFFFFu));
    m_BlendModes.Push(2);
    m_PixelShaders.Push(0);
}

void CDrawContext::PushState()
{
    m_Transforms.PushCopy();
    m_Colors.PushCopy();
    m_BlendModes.PushCopy();
    // With no clip set, push and pop leave the clip stack alone, so "no clipping" survives
    // nesting. A clip first set inside such a block is then the only entry, and the matching
    // PopState removes it.
    if (!m_Clips.IsEmpty())
        m_Clips.PushCopy();
    m_PixelShaders.PushCopy();
}

void CDrawContext::PopState()
{
    m_Transforms.Pop();
    m_Colors.Pop();
    m_BlendModes.Pop();
    if (!m_Clips.IsEmpty())
        m_Clips.Pop();
    m_PixelShaders.Pop();
}

void CDrawContext::MultiplyTransform(const Matrix3& matrix)
{
    m_Transforms.Top() = matrix * m_Transforms.Top();
}

void CDrawContext::SetScreenMatrix(const CPointF& k, const CPointF& offset)
{
    m_ScreenMatrix = Matrix3::Scaling(k.x, k.y) * Matrix3::Translation(offset.x, offset.y);
}

void CDrawContext::SetClipRect(const mv::core::CQuad& quad)
{
    // Corners go through the same matrix that TransformVertices uses, so clip regions and vertices
    // are compared in one space.
    const mv::core::CQuad corners = quad.Transformed(GetTransform() * m_ScreenMatrix);
    CClipPolygon p;
    for (const CPointF& corner : corners.corners)
        p.Add(corner);
    if (m_Clips.IsEmpty())
    {
        m_Clips.Push(p);
        return;
    }
    // The top entry is changed in place. The previous clip comes back only through a PopState that
    // matches a PushState which copied it.
    CClipPolygon& top = m_Clips.Top();
    // An empty top region already clips everything, and a further clip cannot widen it.
    if (top.Count() == 0)
        return;
    // A quad matching the top within half a pixel at every corner replaces it instead of being
    // intersected with it.
    bool same = top.Count() == p.Count();
    for (int32_t i = 0; same && i < p.Count(); ++i)
        same = std::fabs(top.points[i].x - p.points[i].x) < 0.5f &&
               std::fabs(top.points[i].y - p.points[i].y) < 0.5f;
    if (same)
    {
        top = p;
        return;
    }
    // The intersection becomes the new top. With fewer than three points, it is stored empty,
    // which ClipVertices treats as clipping everything.
    CClipPolygon r = ClipPolygon(top, p);
    if (r.Count() < 3)
        r.Clear();
    top = r;
}

CClipPolygon CDrawContext::ClipPolygon(const CClipPolygon& clip, const CClipPolygon& subject)
{
    // Two buffers alternate: each clip edge reads one and writes the other, and the last one
    // written is returned.
    CClipPolygon buffers[2];
    buffers[0] = subject;
    int current = 0;
    if (clip.Count() < 3)
        return CClipPolygon();
    const bool backward = Orientation(clip) == 1;
    for (int32_t i = 0; i < clip.Count(); ++i)
    {
        CPointF from, to;
        Edge(clip, i, backward, from, to);
        ClipPolygonByLine(LineThrough(from, to), buffers[current], buffers[1 - current]);
        current = 1 - current;
    }
    return buffers[current];
}

void CDrawContext::TransformVertices(Vertex* list, uint32_t& count, bool clipDisabled) const
{
    const Matrix3 m = GetTransform() * m_ScreenMatrix;
    for (uint32_t i = 0; i < count; ++i)
    {
        CPointF p(list[i].x, list[i].y);
        p.Transform(m);
        list[i].x = p.x;
        list[i].y = p.y;
    }
    if (!clipDisabled)
        ClipVertices(list, count);
    // The -0.5 shift is applied after clipping, so clipping works on the unshifted coordinates.
    for (uint32_t i = 0; i < count; ++i)
    {
        list[i].x -= 0.5f;
        list[i].y -= 0.5f;
    }
}

void CDrawContext::ClipVertices(Vertex* list, uint32_t& count) const
{
    if (m_Clips.IsEmpty())
        return;
    const CClipPolygon& region = m_Clips.Top();
    // A region with fewer than three points clips everything away.
    if (region.Count() < 3)
    {
        count = 0;
        return;
    }
    // A single vertex is left as it is; longer lists try the axis-aligned decision first.
    if (count < 2 || ClipAxisAligned(region, list, count))
        return;
    // Two vertices are clipped as a line segment; three or more are clipped as triangles.
    if (count == 2)
    {
        CPointF p0(list[0].x, list[0].y), p1(list[1].x, list[1].y);
        if (!ClipSegment(region, p0, p1))
        {
            count = 0;
            return;
        }
        list[0].x = p0.x;
        list[0].y = p0.y;
        list[1].x = p1.x;
        list[1].y = p1.y;
        return;
    }
    ClipTriangles(region, list, count);
}

} // namespace mv::graphics
