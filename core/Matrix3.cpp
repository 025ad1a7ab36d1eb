/*
 * Builds and combines 3 x 3 matrices kept as nine floats in row-major order, with the row-vector
 * convention of the header.
 */
#include "core/Matrix3.h"

#include "core/PointF.h"

#include <cmath>

namespace mv::core
{

Matrix3::Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
{
}

Matrix3 Matrix3::Identity()
{
    return Matrix3();
}

Matrix3 Matrix3::Translation(float x, float y)
{
    return Matrix3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, x, y, 1.0f);
}

Matrix3 Matrix3::Scaling(float sx, float sy)
{
    return Matrix3(sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix3 Matrix3::Rotation(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Matrix3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix3 Matrix3::RotationAbout(float radians, const CPointF& centre)
{
    // Moves the centre to the origin, rotates, then moves it back. For a quarter turn about (10,
    // 0), the point (20, 0) becomes (10, 0), then (0, 10), then (10, 10).
    return Translation(-centre.x, -centre.y) * Rotation(radians) * Translation(centre.x, centre.y);
}

Matrix3 Matrix3::operator*(const Matrix3& other) const
{
    const float* b = other.m;
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
        {
            const float* a = m + row * 3;
            // Row times column of the stored arrays; with row vectors this applies this matrix
            // first and `other` second.
            r.m[row * 3 + col] = a[0] * b[col] + a[1] * b[3 + col] + a[2] * b[6 + col];
        }
    }
    return r;
}

Matrix3& Matrix3::operator*=(const Matrix3& other)
{
    *this = *this * other;
    return *this;
}

Matrix3& Matrix3::operator*=(float factor)
{
    for (float& v : m)
        v *= factor;
    return *this;
}

Matrix3& Matrix3::operator/=(float divisor)
{
    for (float& v : m)
        v /= divisor;
    return *this;
}

Matrix3 Matrix3::operator+(const Matrix3& other) const
{
    Matrix3 r = *this;
    r += other;
    return r;
}

Matrix3 Matrix3::operator-(const Matrix3& other) const
{
    Matrix3 r = *this;
    r -= other;
    return r;
}

Matrix3& Matrix3::operator+=(const Matrix3& other)
{
    for (int i = 0; i < 9; ++i)
        m[i] += other.m[i];
    return *this;
}

Matrix3& Matrix3::operator-=(const Matrix3& other)
{
    for (int i = 0; i < 9; ++i)
        m[i] -= other.m[i];
    return *this;
}

Matrix3 Matrix3::operator-() const
{
    Matrix3 r = *this;
    r *= -1.0f;
    return r;
}

float Matrix3::Determinant() const
{
    // Cofactor expansion along the first row.
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix3 Matrix3::Inverse() const
{
    const float det = Determinant();
    // An infinite or NaN determinant is treated like zero and also gives the identity.
    if (det == 0.0f || !std::isfinite(det))
        return Identity();
    // Transposed cofactors.
    Matrix3 r(m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
              m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
              m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]);
    r /= det;
    return r;
}

} // namespace mv::core
