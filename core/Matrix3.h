#pragma once

namespace mv::core
{

class CPointF;

// 3 x 3 affine matrix for row vectors: (x, y, 1) times the matrix, so x' = x*m0 + y*m3 + m6 and
// y' = x*m1 + y*m4 + m7; the translation is in the third row. A * B applies A first, then B.
class Matrix3
{
public:
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // The identity.
    Matrix3() = default;
    Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8);

    static Matrix3 Identity();
    static Matrix3 Translation(float x, float y);
    static Matrix3 Scaling(float sx, float sy);
    // (cos, sin, 0; -sin, cos, 0; 0, 0, 1): with y pointing down, positive angles turn clockwise.
    static Matrix3 Rotation(float radians);
    // Rotation about the given centre instead of the origin.
    static Matrix3 RotationAbout(float radians, const CPointF& centre);

    Matrix3 operator*(const Matrix3& other) const;
    Matrix3& operator*=(const Matrix3& other);
    Matrix3& operator*=(float factor);
    Matrix3& operator/=(float divisor);
    Matrix3 operator+(const Matrix3& other) const;
    Matrix3 operator-(const Matrix3& other) const;
    Matrix3& operator+=(const Matrix3& other);
    Matrix3& operator-=(const Matrix3& other);
    Matrix3 operator-() const;

    float Determinant() const;
    // The adjugate divided by the determinant; a singular matrix has no inverse and gives the
    // identity, so a point mapped through it stays where it was instead of becoming NaN.
    Matrix3 Inverse() const;

    bool operator==(const Matrix3&) const = default;
};

} // namespace mv::core
