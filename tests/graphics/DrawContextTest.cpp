/*
 * Checks CDrawContext, which keeps stacks of transform, colour, blend mode and clip region and
 * turns vertex lists into screen vertices. The tests cover Reset and push/pop, the order in which
 * MultiplyTransform composes, and the screen matrix with its half-pixel shift. They also cover how
 * nested clip rectangles intersect and how ClipVertices and TransformVertices trim triangles and
 * lines. The helpers build quads as two triangles and measure the area the kept triangles cover,
 * so a clip can be checked without knowing how it split them.
 */
#include "graphics/DrawContext.h"

#include "core/Quad.h"
#include "graphics/Vertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using mv::core::CColor;
using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::Matrix3;
using mv::graphics::CClipPolygon;
using mv::graphics::CDrawContext;
using mv::graphics::Vertex;

namespace
{

// Sets only position and texture coordinates; every other field keeps what Vertex's default
// construction gives it.
Vertex V(float x, float y, float u = 0.0f, float v = 0.0f)
{
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// Two triangles covering the rectangle, with texture coordinates 0..1 over it.
uint32_t Rect(Vertex* out, float x, float y, float w, float h)
{
    out[0] = V(x, y, 0, 0);
    out[1] = V(x + w, y, 1, 0);
    out[2] = V(x, y + h, 0, 1);
    // The second triangle reuses the shared diagonal corners (x, y+h) and (x+w, y), so the pair
    // covers w*h with no overlap.
    out[3] = V(x, y + h, 0, 1);
    out[4] = V(x + w, y, 1, 0);
    out[5] = V(x + w, y + h, 1, 1);
    return 6;
}

float TriangleArea(const Vertex* t)
{
    // Half the absolute cross product of two edges, so winding does not matter: (0,0), (10,0),
    // (0,5) gives |10*5 - 0*0| / 2 = 25.
    return std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2.0f;
}

float TotalArea(const Vertex* list, uint32_t count)
{
    float area = 0.0f;
    // Only whole triangles are summed; a trailing one or two vertices are ignored.
    for (uint32_t i = 0; i + 3 <= count; i += 3)
        area += TriangleArea(list + i);
    return area;
}

float MinX(const CClipPolygon& region)
{
    // Starts from a sentinel far outside any test region, so an empty region returns 1e9 rather
    // than a coordinate.
    float x = 1e9f;
    for (int i = 0; i < region.Count(); ++i)
        x = std::min(x, region.points[i].x);
    return x;
}

float MaxX(const CClipPolygon& region)
{
    float x = -1e9f;
    for (int i = 0; i < region.Count(); ++i)
        x = std::max(x, region.points[i].x);
    return x;
}

} // namespace

// Moves every piece of state away from its default, then expects Reset to bring back identity,
// opaque white, blend mode 2, no pixel shader and no clip region.
TEST(DrawContext, ResetGivesFrameDefaults)
{
    CDrawContext dc;
    dc.MultiplyTransform(Matrix3::Translation(5, 5));
    dc.SetColor(CColor(0x80FF0000u));
    dc.SetBlendMode(3);
    dc.SetClipRect(CQuad(0, 0, 10, 10));
    dc.Reset();
    EXPECT_EQ(dc.GetTransform(), Matrix3::Identity());
    EXPECT_EQ(dc.GetColor(), CColor(0xFFFFFFFFu));
    EXPECT_EQ(dc.GetBlendMode(), 2u);
    EXPECT_EQ(dc.GetPixelShader(), nullptr);
    EXPECT_FALSE(dc.HasClipRegion());
}

TEST(DrawContext, StacksPushCopiesAndPopRestores)
{
    CDrawContext dc;
    // PopState undoes the colour, blend mode and transform changes made after PushState all at
    // once, while PushColor/PopColor nest inside it for the colour alone.
    dc.PushState();
    dc.SetColor(CColor(0x80102030u));
    dc.SetBlendMode(3);
    dc.MultiplyTransform(Matrix3::Translation(1, 2));
    EXPECT_EQ(dc.GetColor(), CColor(0x80102030u));
    dc.PushColor();
    EXPECT_EQ(dc.GetColor(), CColor(0x80102030u)) << "a push copies the top";
    dc.SetColor(CColor(0xFF000000u));
    dc.PopColor();
    EXPECT_EQ(dc.GetColor(), CColor(0x80102030u));
    dc.PopState();
    // After PopState the colour is the initial opaque white, not the value the inner PopColor
    // restored.
    EXPECT_EQ(dc.GetColor(), CColor(0xFFFFFFFFu));
    EXPECT_EQ(dc.GetBlendMode(), 2u);
    EXPECT_EQ(dc.GetTransform(), Matrix3::Identity());
}

TEST(DrawContext, MultiplyTransformActsFirst)
{
    CDrawContext dc;
    dc.MultiplyTransform(Matrix3::Translation(10, 0));
    dc.MultiplyTransform(Matrix3::Scaling(2, 2));
    // The scaling acts first, in the space of the translation.
    Vertex list[CDrawContext::kMaxVertices] = {V(1, 1), V(3, 1)};
    uint32_t count = 2;
    dc.TransformVertices(list, count, false);
    // (1,1) is scaled to (2,2), then translated to (12,2), and the half-pixel shift takes 0.5 off
    // each axis.
    EXPECT_FLOAT_EQ(list[0].x, 12.0f - 0.5f);
    EXPECT_FLOAT_EQ(list[0].y, 2.0f - 0.5f);
}

TEST(DrawContext, TransformAppliesScreenMatrixAndHalfPixelShift)
{
    CDrawContext dc;
    // The screen matrix scales by (2,3) and then offsets by (100,50).
    dc.SetScreenMatrix(CPointF(2, 3), CPointF(100, 50));
    Vertex list[CDrawContext::kMaxVertices] = {V(10, 10), V(20, 30)};
    uint32_t count = 2;
    dc.TransformVertices(list, count, false);
    ASSERT_EQ(count, 2u);
    // (10,10) becomes (10*2+100, 10*3+50) = (120,80), less half a pixel; (20,30) likewise gives
    // (140,140), then 139.5.
    EXPECT_FLOAT_EQ(list[0].x, 119.5f);
    EXPECT_FLOAT_EQ(list[0].y, 79.5f);
    EXPECT_FLOAT_EQ(list[1].x, 139.5f);
    EXPECT_FLOAT_EQ(list[1].y, 139.5f);
}

TEST(DrawContext, DeepPushesPopInPairsWithoutOverrun)
{
    CDrawContext dc;
    // Forty nested pushes and pops, then two pops more than pushes; Reset afterwards must still
    // give opaque white.
    for (int i = 0; i < 40; ++i)
    {
        dc.PushColor();
        dc.SetColor(CColor(uint32_t(0xFF000000u + i)));
    }
    for (int i = 0; i < 40; ++i)
        dc.PopColor();
    dc.PopColor(); // one more than was pushed: the base entry goes
    dc.PopColor(); // popping an empty stack does nothing
    dc.Reset();
    EXPECT_EQ(dc.GetColor(), CColor(0xFFFFFFFFu));
}

TEST(DrawContext, PushStateWithoutClipPushesNoClipEntry)
{
    CDrawContext dc;
    // The state pushed here holds no clip region, so the region set after it belongs to this level
    // alone.
    dc.PushState();
    dc.SetClipRect(CQuad(0, 0, 10, 10));
    EXPECT_TRUE(dc.HasClipRegion());
    dc.PopState();
    EXPECT_FALSE(dc.HasClipRegion()) << "the first region is removed by the matching PopState";

    dc.SetClipRect(CQuad(0, 0, 10, 10));
    dc.PushState();
    // Nested rectangles intersect: (0,0,10,10) with (5,5,10,10) leaves x from 5 to 10.
    dc.SetClipRect(CQuad(5, 5, 10, 10));
    EXPECT_FLOAT_EQ(MinX(dc.GetClipRegion()), 5.0f);
    // Popping brings back the outer rectangle whole, four corners starting at x 0.
    dc.PopState();
    ASSERT_EQ(dc.GetClipRegion().Count(), 4);
    EXPECT_FLOAT_EQ(MinX(dc.GetClipRegion()), 0.0f);
}

TEST(DrawContext, NestedClipIntersectsAndSameQuadReplaces)
{
    CDrawContext dc;
    dc.SetClipRect(CQuad(0, 0, 100, 100));
    // x from 0..100 intersected with 50..150 gives 50..100, still a four-corner polygon.
    dc.SetClipRect(CQuad(50, 50, 100, 100));
    ASSERT_EQ(dc.GetClipRegion().Count(), 4);
    EXPECT_FLOAT_EQ(MinX(dc.GetClipRegion()), 50.0f);
    EXPECT_FLOAT_EQ(MaxX(dc.GetClipRegion()), 100.0f);

    CDrawContext same;
    same.SetClipRect(CQuad(10, 10, 20, 20));
    same.SetClipRect(CQuad(10.2f, 10, 20, 20));
    EXPECT_FLOAT_EQ(same.GetClipRegion().points[0].x, 10.2f) << "a region within half a pixel is replaced";
}

TEST(DrawContext, DisjointClipEmptiesRegionAndHidesEverything)
{
    CDrawContext dc;
    dc.SetClipRect(CQuad(0, 0, 10, 10));
    // Rectangles x 0..10 and x 50..60 do not overlap, so the region is left with zero points.
    dc.SetClipRect(CQuad(50, 50, 10, 10));
    EXPECT_EQ(dc.GetClipRegion().Count(), 0);
    // Intersecting with an empty region keeps it empty, even when the new rectangle would cover
    // everything.
    dc.SetClipRect(CQuad(0, 0, 100, 100));
    EXPECT_EQ(dc.GetClipRegion().Count(), 0) << "an empty region stays empty";
    Vertex list[CDrawContext::kMaxVertices];
    uint32_t count = Rect(list, 0, 0, 5, 5);
    // With an empty region every triangle is dropped, so the count falls to zero.
    dc.TransformVertices(list, count, false);
    EXPECT_EQ(count, 0u);
}

TEST(DrawContext, AxisAlignedFastPath)
{
    struct SCase
    {
        const char* what;
        float x, y, w, h;
        bool keptWhole;
        bool dropped;
    };
    // The clip spans x and y from 10 to 50. A square at x 0 only touches x = 10 and covers no
    // area, so it is dropped. One at x 45 keeps the 5x10 strip from 45 to 50.
    const SCase cases[] = {
        {"inside", 20, 20, 10, 10, true, false},
        {"touching the left border only", 0, 20, 10, 10, false, true},
        {"below", 20, 60, 10, 10, false, true},
        {"across the right border", 45, 20, 10, 10, false, false},
    };
    for (const SCase& c : cases)
    {
        CDrawContext dc;
        dc.SetClipRect(CQuad(10, 10, 40, 40));
        Vertex list[CDrawContext::kMaxVertices];
        uint32_t count = Rect(list, c.x, c.y, c.w, c.h);
        dc.ClipVertices(list, count);
        if (c.keptWhole)
        {
            EXPECT_EQ(count, 6u) << c.what;
            // A quad wholly inside is kept as given: same count and same first vertex.
            EXPECT_FLOAT_EQ(list[0].x, c.x) << c.what;
        }
        else if (c.dropped)
            EXPECT_EQ(count, 0u) << c.what;
        else
        {
            EXPECT_GT(count, 0u) << c.what;
            // Area is checked rather than vertex positions, since the cut may split the kept strip
            // into any triangles.
            EXPECT_NEAR(TotalArea(list, count), 5.0f * 10.0f, 0.01f) << c.what;
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_LE(list[i].x, 50.0f + 1e-3f) << c.what;
        }
    }
}

TEST(DrawContext, ClipThinnerThanHalfPixelHidesEverything)
{
    CDrawContext dc;
    // A rectangle 0.4 wide is thinner than half a pixel, so it hides everything, even a quad that
    // covers it fully.
    dc.SetClipRect(CQuad(10, 10, 0.4f, 40));
    Vertex list[CDrawContext::kMaxVertices];
    uint32_t count = Rect(list, 0, 0, 100, 100);
    dc.ClipVertices(list, count);
    EXPECT_EQ(count, 0u);
}

TEST(DrawContext, RotatedClipCutsQuadIntoFansWithInterpolatedUV)
{
    CDrawContext dc;
    // A square of side 20 turned by 45 degrees about (50, 50): a diamond reaching 50 +- 14.14.
    dc.PushTransform();
    // The product applies left to right: the square 0..20 is centred on the origin, turned by 45
    // degrees, then centred on (50,50).
    dc.MultiplyTransform(Matrix3::Translation(-10, -10) * Matrix3::Rotation(float(M_PI / 4)) *
                         Matrix3::Translation(50, 50));
    dc.SetClipRect(CQuad(0, 0, 20, 20));
    dc.PopTransform();
    Vertex list[CDrawContext::kMaxVertices];
    // An image quad covering the right half of the diamond and beyond.
    uint32_t count = Rect(list, 50, 20, 40, 60);
    for (uint32_t i = 0; i < count; ++i)
        list[i].diffuse = 0x80112233u;
    dc.ClipVertices(list, count);
    ASSERT_GT(count, 0u);
    ASSERT_EQ(count % 3, 0u);
    // The diamond's diagonals are 2*14.14, so its area is 20*20 = 400; the quad keeps the half
    // with x at least 50.
    EXPECT_NEAR(TotalArea(list, count), 200.0f, 0.05f) << "half of the diamond's 400";
    for (uint32_t i = 0; i < count; ++i)
    {
        EXPECT_GE(list[i].x, 50.0f - 1e-3f);
        // u runs over x from 50 to 90 and v over y from 20 to 80.
        EXPECT_NEAR(list[i].u, (list[i].x - 50.0f) / 40.0f, 1e-4f);
        EXPECT_NEAR(list[i].v, (list[i].y - 20.0f) / 60.0f, 1e-4f);
        // The diffuse colour is carried unchanged onto every new vertex.
        EXPECT_EQ(list[i].diffuse, 0x80112233u);
    }
}

TEST(DrawContext, LineClippedToSegmentInsideRotatedRegion)
{
    CDrawContext dc;
    dc.MultiplyTransform(Matrix3::Translation(-10, -10) * Matrix3::Rotation(float(M_PI / 4)) *
                         Matrix3::Translation(50, 50));
    dc.SetClipRect(CQuad(0, 0, 20, 20));
    // Two vertices form a line, not a triangle: the clip trims it to where y = 50 crosses the
    // diamond.
    Vertex list[CDrawContext::kMaxVertices] = {V(0, 50), V(100, 50)};
    uint32_t count = 2;
    dc.ClipVertices(list, count);
    ASSERT_EQ(count, 2u);
    // On the centre line the diamond reaches its half diagonal, 10*sqrt(2) ≈ 14.14, each side of x
    // = 50, so the segment runs from about 35.86 to 64.14.
    const float half = 10.0f * std::sqrt(2.0f);
    EXPECT_NEAR(list[0].x, 50.0f - half, 0.2f);
    EXPECT_NEAR(list[1].x, 50.0f + half, 0.2f);

    // A segment along y = 0 lies above the diamond, which spans y from about 35.86 to 64.14, so it
    // is dropped.
    Vertex outside[CDrawContext::kMaxVertices] = {V(0, 0), V(10, 0)};
    count = 2;
    dc.ClipVertices(outside, count);
    EXPECT_EQ(count, 0u);
}

TEST(DrawContext, ClipDisabledPassesEverything)
{
    CDrawContext dc;
    dc.SetClipRect(CQuad(0, 0, 1, 1));
    Vertex list[CDrawContext::kMaxVertices];
    uint32_t count = Rect(list, 10, 10, 5, 5);
    // Passing true skips clipping: the quad is kept whole though the region (0,0,1,1) is far from
    // it, and only the half-pixel shift moves 10 to 9.5.
    dc.TransformVertices(list, count, true);
    EXPECT_EQ(count, 6u);
    EXPECT_FLOAT_EQ(list[0].x, 9.5f);
}

TEST(DrawContext, ManyTrianglesNeverOverflowTheVertexBuffer)
{
    CDrawContext dc;
    // The region is set under a rotation of 0.3 and the transform is then turned back by -0.3, so
    // unrotated vertices meet a tilted region and each triangle takes the general cut.
    dc.MultiplyTransform(Matrix3::Rotation(0.3f));
    dc.SetClipRect(CQuad(0, 0, 100, 100));
    dc.MultiplyTransform(Matrix3::Rotation(-0.3f));
    // 21 triangles each cut into fans of several triangles would need more than 64 vertices.
    Vertex list[CDrawContext::kMaxVertices];
    uint32_t count = 0;
    // 63 vertices, each triangle reaching past every edge of the region.
    for (int t = 0; t < 21; ++t)
    {
        list[count++] = V(-50, -50);
        list[count++] = V(200, -50);
        list[count++] = V(-50, 200);
    }
    dc.TransformVertices(list, count, false);
    // Clipping must stop at the buffer size and keep only whole triangles.
    EXPECT_LE(count, CDrawContext::kMaxVertices);
    EXPECT_EQ(count % 3, 0u);
}
