/*
 * Tests the integer, float and 16-bit rectangles: half-open containment, truncating
 * float-to-integer conversion with saturation, building from two corners, and intersection.
 */
#include "core/Rect.h"
#include "core/PointF.h"
#include "core/RectF.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPointF;
using mv::core::CRect;
using mv::core::CRectF;

TEST(Rect, ContainsIsHalfOpen)
{
    struct Case
    {
        CRect rect;
        int x, y;
        bool inside;
    };
    // The left and top edges are inside and the right and bottom edges are not. Zero or negative
    // sizes contain nothing. Each case is also checked through the float rectangle.
    const Case cases[] = {
        {{10, 20, 5, 5}, 10, 20, true},   {{10, 20, 5, 5}, 14, 24, true}, {{10, 20, 5, 5}, 15, 20, false},
        {{10, 20, 5, 5}, 10, 25, false},  {{10, 20, 5, 5}, 9, 22, false}, {{10, 20, 0, 5}, 10, 20, false},
        {{10, 20, 5, -5}, 10, 18, false}, {{-5, -5, 3, 3}, -3, -3, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rect.Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
        EXPECT_EQ(CRectF::FromRect(c.rect).Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
    // The float rectangle spans 0.5..1.5, so 1 is inside and 0 is not.
    EXPECT_TRUE(CRectF(0.5f, 0.5f, 1.0f, 1.0f).Contains(1, 1));
    EXPECT_FALSE(CRectF(0.5f, 0.5f, 1.0f, 1.0f).Contains(0, 1));
    // The right edge of INT32_MAX-1 plus width 10 does not wrap round to negative values, so
    // INT32_MIN is outside.
    EXPECT_FALSE(CRect(INT32_MAX - 1, 0, 10, 10).Contains(INT32_MIN, 5));
}

TEST(Rect, FloatsAreTruncatedTowardZero)
{
    // Each field truncates toward zero on its own: -1.9 gives -1 and -0.5 gives 0.
    EXPECT_EQ(CRect(CRectF(1.9f, -1.9f, 10.5f, -0.5f)), CRect(1, -1, 10, 0));
    EXPECT_EQ(CRect::FromRectF(CRectF(-2.5f, 2.5f, 3.99f, 4.01f)), CRect(-2, 2, 3, 4));
    EXPECT_EQ(CRect(1.5f, 2.5f, 3.5f, 4), CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(-1.5f, 2.5f, 3, 4), CRect(-1, 2, 3, 4));
    EXPECT_EQ(CRectF(1.5f, 2.5f, 3, 4), CRectF(1.5f, 2.5f, 3.0f, 4.0f));
}

TEST(Rect, FromCornersOrdersEachAxis)
{
    EXPECT_EQ(CRectF::FromCorners(CPointF(5, 1), CPointF(2, 9)), CRectF(2, 1, 3, 8));
    EXPECT_EQ(CRectF::FromCorners(CPointF(2, 9), CPointF(5, 1)), CRectF(2, 1, 3, 8));
    // The smaller coordinate on each axis becomes the origin and the spans are truncated:
    // (0.5,3.2) to (10.7,20.9) gives (0,3,10,17).
    EXPECT_EQ(CRect::FromCorners(CPointF(10.7f, 3.2f), CPointF(0.5f, 20.9f)), CRect(0, 3, 10, 17));
    // Out-of-range values saturate: -1e10 gives INT32_MIN and the 2e10 width gives INT32_MAX.
    EXPECT_EQ(CRect::FromCorners(CPointF(-1e10f, 0), CPointF(1e10f, 0)), CRect(INT32_MIN, 0, INT32_MAX, 0));
}

TEST(Rect, IntersectKeepsTheOverlap)
{
    struct Case
    {
        CRect a, b, expected;
    };
    // Rectangles that only touch keep the shared edge with zero width, as in (10,0,0,5).
    // Rectangles that do not meet give the all-zero rectangle.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},  {{2, 3, 4, 5}, {0, 0, 100, 100}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},  {{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {0, -20, 10, 5}, {0, 0, 0, 0}}, {{-5, -5, 10, 10}, {0, 0, 800, 600}, {0, 0, 5, 5}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.a.Intersect(c.b), c.expected);
        // The order of the operands must not change the result.
        EXPECT_EQ(c.b.Intersect(c.a), c.expected);
    }
}

TEST(Rect, Rect16HoldsSixteenBitValues)
{
    const mv::core::CRect16 r(1, 2, 65535, 4);
    // 65535 fits in the width field without loss.
    EXPECT_EQ(r.width, 65535);
    EXPECT_EQ(mv::core::CRect16(), mv::core::CRect16(0, 0, 0, 0));
}

} // namespace
