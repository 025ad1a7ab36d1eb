/*
 * Checks the core geometry helpers against hand-worked points: clamping with bounds in either
 * order, projecting a point onto a line or a segment, intersecting lines and segments, a cubic
 * Bezier point and the signed angle between two rays. Float results are compared within 1e-4.
 */
#include "core/Geometry.h"
#include "core/Scalar.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

using mv::core::CPointF;

// Float projections and intersections rarely land exactly, so both coordinates get a 1e-4
// tolerance.
void ExpectNear(const CPointF& actual, const CPointF& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Geometry, ClampAcceptsBoundsInEitherOrder)
{
    struct Case
    {
        int value, bound1, bound2, expected;
    };
    const Case cases[] = {{5, 10, 0, 5}, {-3, 10, 0, 0}, {12, 10, 0, 10},
                          {5, 0, 10, 5}, {-3, 0, 10, 0}, {7, 7, 7, 7}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(mv::core::Clamp(c.value, c.bound1, c.bound2), c.expected);
        EXPECT_EQ(mv::core::Clamp(float(c.value), float(c.bound1), float(c.bound2)), float(c.expected));
    }
    // Unsigned values beyond the int range check that clamping works in the argument's own type:
    // 4000000000 falls to 3000000000, and with the bounds reversed 2 rises to 10.
    EXPECT_EQ(mv::core::Clamp(4000000000u, 10u, 3000000000u), 3000000000u);
    EXPECT_EQ(mv::core::Clamp(2u, 3000000000u, 10u), 10u);
    EXPECT_FLOAT_EQ(mv::core::Sqrt(2.25f), 1.5f);
    EXPECT_FLOAT_EQ(mv::core::Acos(0.0f), std::numbers::pi_v<float> / 2.0f);
}

TEST(Geometry, ProjectionHandlesVerticalHorizontalAndSlopedLines)
{
    ExpectNear(ProjectPointOnLine(CPointF(3, 0), CPointF(3, 10), CPointF(8, 4)), CPointF(3, 4));
    ExpectNear(ProjectPointOnLine(CPointF(0, 2), CPointF(10, 2), CPointF(4, 9)), CPointF(4, 2));
    ExpectNear(ProjectPointOnLine(CPointF(0, 0), CPointF(10, 10), CPointF(0, 4)), CPointF(2, 2));
    // Traced: the direction is (2,4) and the offset of (5,0) from (0,1) is (5,-1). The dot product
    // 6 over the squared length 20 gives t = 0.3, so the foot is (0.6, 2.2).
    ExpectNear(ProjectPointOnLine(CPointF(0, 1), CPointF(2, 5), CPointF(5, 0)), CPointF(0.6f, 2.2f));
}

TEST(Geometry, ClosestPointOnSegmentFallsBackToTheNearerEnd)
{
    const CPointF a(0, 0), b(10, 0);
    // A point whose foot falls past an end snaps to the nearer end. (10,5) projects exactly onto b
    // and must equal it with no rounding.
    EXPECT_EQ(ClosestPointOnSegment(a, b, CPointF(15, 3)), b);
    EXPECT_EQ(ClosestPointOnSegment(a, b, CPointF(-2, -3)), a);
    ExpectNear(ClosestPointOnSegment(a, b, CPointF(4, 6)), CPointF(4, 0));
    EXPECT_EQ(ClosestPointOnSegment(a, b, CPointF(10, 5)), b);
}

TEST(Geometry, LineIntersectionRejectsParallelLines)
{
    CPointF out(-1, -1);
    EXPECT_FALSE(IntersectLines(CPointF(0, 0), CPointF(10, 0), CPointF(0, 5), CPointF(10, 5), out));
    // A failed intersection leaves the output point as it was.
    EXPECT_EQ(out, CPointF(-1, -1));
    ASSERT_TRUE(IntersectLines(CPointF(0, 0), CPointF(10, 10), CPointF(0, 10), CPointF(10, 0), out));
    ExpectNear(out, CPointF(5, 5));
    ASSERT_TRUE(IntersectLines(CPointF(0, 0), CPointF(1, 0), CPointF(7, 3), CPointF(7, 4), out));
    ExpectNear(out, CPointF(7, 0));
}

TEST(Geometry, SegmentsMustCrossStrictlyInsideBoth)
{
    CPointF out;
    EXPECT_TRUE(IntersectSegments(CPointF(0, 0), CPointF(10, 10), CPointF(0, 10), CPointF(10, 0), out));
    ExpectNear(out, CPointF(5, 5));
    out = CPointF(-1, -1);
    // Touching only at a shared end is not a crossing, yet the next check shows the point is still
    // written.
    EXPECT_FALSE(IntersectSegments(CPointF(0, 0), CPointF(10, 0), CPointF(10, 0), CPointF(10, 10), out));
    ExpectNear(out, CPointF(10, 0));
    EXPECT_FALSE(IntersectSegments(CPointF(0, 0), CPointF(10, 0), CPointF(20, -5), CPointF(20, 5), out));
    EXPECT_FALSE(IntersectSegments(CPointF(0, 0), CPointF(10, 0), CPointF(0, 1), CPointF(10, 1), out));
    // A zero-length segment contains nothing, while a point just short of the far end still counts
    // as inside.
    EXPECT_FALSE(mv::core::IsWithinSegment(CPointF(0, 0), CPointF(0, 0), CPointF(4, 0)));
    EXPECT_TRUE(mv::core::IsWithinSegment(CPointF(3.9f, 0), CPointF(0, 0), CPointF(4, 0)));
}

TEST(Geometry, BezierPointBlendsTheFourPoints)
{
    const CPointF s(0, 0), e(3, 0), c1(0, 3), c2(3, 3);
    EXPECT_EQ(BezierPoint(s, e, c1, c2, 0.0f), s);
    EXPECT_EQ(BezierPoint(s, e, c1, c2, 1.0f), e);
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8 for start, first control, second control
    // and end: x = (0+0+9+3)/8 = 1.5 and y = (0+9+9+0)/8 = 2.25.
    ExpectNear(BezierPoint(s, e, c1, c2, 0.5f), CPointF(1.5f, 2.25f));
}

TEST(Geometry, SignedAngleGivesTheTurnBetweenTwoRays)
{
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    float angle = 1.0f;
    // The first point is the common vertex. Turning from the ray toward (1,0) to the ray toward
    // (0,1) counts as negative, and swapping the rays flips the sign.
    ASSERT_TRUE(SignedAngle(CPointF(0, 0), CPointF(1, 0), CPointF(0, 1), angle));
    EXPECT_NEAR(angle, -halfPi, 1e-3f);
    ASSERT_TRUE(SignedAngle(CPointF(0, 0), CPointF(0, 1), CPointF(1, 0), angle));
    EXPECT_NEAR(angle, halfPi, 1e-3f);
    ASSERT_TRUE(SignedAngle(CPointF(5, 5), CPointF(6, 5), CPointF(7, 5), angle));
    EXPECT_NEAR(angle, 0.0f, 1e-3f);
    EXPECT_FALSE(SignedAngle(CPointF(5, 5), CPointF(5, 5), CPointF(7, 5), angle));
    EXPECT_EQ(angle, 0.0f);
}

} // namespace
