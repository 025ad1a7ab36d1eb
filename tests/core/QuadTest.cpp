/*
 * Tests the four-corner quad: its corner order, the strict-interior containment test, moving it by
 * offsets and matrices, turning a rotated rectangle into a quad, and the mapping between unit
 * local coordinates and points inside it. ExpectNear compares points to within 1e-4 per axis,
 * because rotation and interpolation are not exact in float.
 */
#include "core/Quad.h"
#include "core/Matrix3.h"
#include "core/RectF.h"
#include "core/TransformedRect.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::CTransformedRect;
using mv::core::Matrix3;

void ExpectNear(const CPointF& actual, const CPointF& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Quad, RectangleCornersRunClockwiseFromTopLeft)
{
    // With a y-down rectangle (x, y, width, height), the corners run top-left, top-right,
    // bottom-right, bottom-left, so (1,2,10,20) ends at (1,22).
    const CQuad q(mv::core::CRectF(1, 2, 10, 20));
    EXPECT_EQ(q.corners[0], CPointF(1, 2));
    EXPECT_EQ(q.corners[1], CPointF(11, 2));
    EXPECT_EQ(q.corners[2], CPointF(11, 22));
    EXPECT_EQ(q.corners[3], CPointF(1, 22));
    EXPECT_EQ(CQuad(1, 2, 10, 20), q);
    EXPECT_EQ(CQuad().corners[2], CPointF());
}

TEST(Quad, ContainsExcludesEdgesAndCorners)
{
    const CQuad square(0, 0, 10, 10);
    CQuad diamond;
    diamond.corners[0] = CPointF(0, -5);
    diamond.corners[1] = CPointF(5, 0);
    diamond.corners[2] = CPointF(0, 5);
    diamond.corners[3] = CPointF(-5, 0);
    struct Case
    {
        const CQuad& quad;
        float x, y;
        bool inside;
    };
    // Points on any edge or corner are outside, for the square and the diamond alike. The
    // diamond's edges satisfy |x|+|y| = 5, so (2.5,2.5) lies on one and is outside, while (2,2) is
    // inside.
    const Case cases[] = {
        {square, 5, 5, true},    {square, 0.1f, 9.9f, true}, {square, 0, 0, false},
        {square, 10, 10, false}, {square, 10, 5, false},     {square, 5, 10, false},
        {square, 5, 0, false},   {square, 0, 5, false},      {square, -1, 5, false},
        {square, 5, 11, false},  {diamond, 0, 0, true},      {diamond, 2, 2, true},
        {diamond, 4, 4, false},  {diamond, 0, -5, false},    {diamond, 2.5f, 2.5f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.quad.Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    // A default quad has all four corners at the origin and contains nothing.
    EXPECT_FALSE(CQuad().Contains(0, 0));
}

TEST(Quad, TranslateAndTransformMoveEveryCorner)
{
    const CQuad q(0, 0, 2, 2);
    const CQuad moved = q.Translated(CPointF(3, 4));
    EXPECT_EQ(moved, CQuad(3, 4, 2, 2));
    CQuad scaled = q;
    // Scaling by (2,3) about the origin stretches (0,0,2,2) to (0,0,4,6).
    scaled.Transform(Matrix3::Scaling(2, 3));
    EXPECT_EQ(scaled, CQuad(0, 0, 4, 6));
    EXPECT_EQ(q.Transformed(Matrix3::Translation(1, 1)), CQuad(1, 1, 2, 2));
    CQuad back = moved;
    back.Translate(CPointF(-3, -4));
    EXPECT_EQ(back, q);
}

TEST(Quad, TransformedRectTurnsAboutItsPosition)
{
    CTransformedRect rect;
    rect.position = CPointF(100, 50);
    rect.quad = CQuad(-10, -5, 20, 10);
    // A quarter turn sends a local (x,y) to (-y,x) before it is offset by position. Local corner
    // (-10,-5) becomes (5,-10) and then (105,40), so the 20×10 box becomes 10 wide and 20 tall.
    rect.rotation = std::numbers::pi_v<float> / 2.0f;
    const CQuad q = mv::core::TransformedRectToQuad(rect);
    ExpectNear(q.corners[0], CPointF(105, 40));
    ExpectNear(q.corners[1], CPointF(105, 60));
    ExpectNear(q.corners[2], CPointF(95, 60));
    ExpectNear(q.corners[3], CPointF(95, 40));
    // After turning, the box spans x 95..105 and y 40..60, so (100,58) is inside and (108,50) is
    // not.
    EXPECT_TRUE(mv::core::TransformedRectContains(rect, CPointF(100, 58)));
    EXPECT_FALSE(mv::core::TransformedRectContains(rect, CPointF(108, 50)));
    // A default rectangle has an empty quad and contains nothing.
    EXPECT_FALSE(mv::core::TransformedRectContains(CTransformedRect(), CPointF(0, 0)));
}

TEST(Quad, LocalCoordinatesInterpolateAlongTheEdges)
{
    // The local point (u,v) is interpolated first along the top and bottom edges by u, then
    // between those by v. On this rectangle (0.25,0.8) gives 10+25 = 35 and 20+40 = 60.
    const CQuad rect(10, 20, 100, 50);
    ExpectNear(QuadLocalToPoint(rect, CPointF(0, 0)), CPointF(10, 20));
    ExpectNear(QuadLocalToPoint(rect, CPointF(1, 1)), CPointF(110, 70));
    ExpectNear(QuadLocalToPoint(rect, CPointF(0.5f, 0.5f)), CPointF(60, 45));
    ExpectNear(QuadLocalToPoint(rect, CPointF(0.25f, 0.8f)), CPointF(35, 60));

    CQuad trapezoid(0, 0, 10, 10);
    trapezoid.corners[2] = CPointF(20, 10);
    // With bottom-right moved to (20,10), the top edge at u=0.5 is (5,0) and the bottom edge is
    // (10,10), so v=0.5 lands at (7.5,5).
    ExpectNear(QuadLocalToPoint(trapezoid, CPointF(0.5f, 0.5f)), CPointF(7.5f, 5));
    ExpectNear(QuadLocalToPoint(trapezoid, CPointF(1, 1)), CPointF(20, 10));
}

TEST(Quad, PointToLocalInvertsLocalToPointOnRectangles)
{
    const CQuad offCentre(10, 20, 100, 50);
    const CQuad centred(-50, -25, 100, 50);
    for (const CPointF& uv : {CPointF(0, 0), CPointF(0.5f, 0.5f), CPointF(0.2f, 0.9f), CPointF(1, 1)})
    {
        ExpectNear(QuadPointToLocal(offCentre, QuadLocalToPoint(offCentre, uv)), uv);
        ExpectNear(QuadPointToLocal(centred, QuadLocalToPoint(centred, uv)), uv);
    }
    // Points outside are clamped to [0,1]. Here u = (0-10)/100 = -0.1 becomes 0, and v =
    // (500-20)/50 = 9.6 becomes 1.
    ExpectNear(QuadPointToLocal(offCentre, CPointF(0, 500)), CPointF(0, 1));
    // A zero-size quad maps every point to (0,0) rather than dividing by its zero width.
    ExpectNear(QuadPointToLocal(CQuad(5, 5, 0, 0), CPointF(7, 7)), CPointF(0, 0));
}

} // namespace
