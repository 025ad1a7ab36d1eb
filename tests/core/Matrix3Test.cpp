/*
 * Tests the 3x3 float matrix used for 2D transforms. Points are row vectors multiplied on the
 * left, so a product applies its left factor first. The tests cover the basic transforms,
 * products, rotation about a point, the inverse and element-wise arithmetic.
 */
#include "core/Matrix3.h"
#include "core/PointF.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

using mv::core::CPointF;
using mv::core::Matrix3;

void ExpectNear(const CPointF& actual, const CPointF& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// Compares all nine elements within 1e-4 and names each index that differs.
void ExpectNear(const Matrix3& actual, const Matrix3& expected)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4f) << "element " << i;
}

TEST(Matrix3, BasicTransformsMapRowVectors)
{
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    EXPECT_EQ(TransformedPoint(CPointF(1, 1), Matrix3::Translation(5, 7)), CPointF(6, 8));
    ExpectNear(TransformedPoint(CPointF(1, 0), Matrix3::Rotation(halfPi)), CPointF(0, 1));
    EXPECT_EQ(TransformedPoint(CPointF(2, 3), Matrix3::Scaling(2, -1)), CPointF(4, -3));
    EXPECT_EQ(TransformedPoint(CPointF(2, 3), Matrix3()), CPointF(2, 3));
    EXPECT_EQ(Matrix3(), Matrix3::Identity());

    CPointF p(1, 2);
    p.Transform(Matrix3(1, 2, 0, 3, 4, 0, 5, 6, 1));
    // The row vector (1, 2, 1) times the matrix gives x = 1*1 + 2*3 + 5 = 12 and y = 1*2 + 2*4 + 6
    // = 16, so the third row holds the translation.
    EXPECT_EQ(p, CPointF(1 + 6 + 5, 2 + 8 + 6));
}

TEST(Matrix3, ProductAppliesTheLeftMatrixFirst)
{
    const Matrix3 move = Matrix3::Translation(1, 0);
    const Matrix3 scale = Matrix3::Scaling(2, 2);
    // (1,1) moved and then scaled gives (4,2), while scaled and then moved it gives (3,2).
    EXPECT_EQ(TransformedPoint(CPointF(1, 1), move * scale), CPointF(4, 2));
    EXPECT_EQ(TransformedPoint(CPointF(1, 1), scale * move), CPointF(3, 2));

    const Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix3 b(9, 8, 7, 6, 5, 4, 3, 2, 1);
    // The first element is the row (1,2,3) times the column (9,6,3): 9 + 12 + 9 = 30.
    EXPECT_EQ(a * b, Matrix3(30, 24, 18, 84, 69, 54, 138, 114, 90));
    Matrix3 c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
}

TEST(Matrix3, RotationAboutKeepsTheCentreFixed)
{
    const Matrix3 m = Matrix3::RotationAbout(std::numbers::pi_v<float> / 2.0f, CPointF(10, 10));
    ExpectNear(TransformedPoint(CPointF(10, 10), m), CPointF(10, 10));
    // A quarter turn about (10,10) takes the offset (1,0) to (0,1) and the offset (0,2) to (-2,0).
    ExpectNear(TransformedPoint(CPointF(11, 10), m), CPointF(10, 11));
    ExpectNear(TransformedPoint(CPointF(10, 12), m), CPointF(8, 10));
}

TEST(Matrix3, InverseUndoesATransformAndSingularGivesIdentity)
{
    const Matrix3 m = Matrix3::Scaling(2, 4) * Matrix3::Rotation(0.7f) * Matrix3::Translation(-3, 5);
    ExpectNear(m * m.Inverse(), Matrix3());
    ExpectNear(TransformedPoint(TransformedPoint(CPointF(7, -2), m), m.Inverse()), CPointF(7, -2));
    // A singular matrix inverts to the identity instead of failing.
    EXPECT_EQ(Matrix3::Scaling(0, 1).Inverse(), Matrix3());
}

TEST(Matrix3, ElementWiseOperations)
{
    const Matrix3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix3 ones(1, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(a + ones, Matrix3(2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(a - ones, Matrix3(0, 1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(-a, Matrix3(-1, -2, -3, -4, -5, -6, -7, -8, -9));
    Matrix3 b = a;
    b += ones;
    b -= a;
    EXPECT_EQ(b, ones);
    b *= 6.0f;
    b /= 2.0f;
    // b becomes all ones after adding ones and taking a away, then times 6 and over 2 gives all
    // 3s.
    EXPECT_EQ(b, Matrix3(3, 3, 3, 3, 3, 3, 3, 3, 3));
}

} // namespace
