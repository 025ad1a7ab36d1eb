/*
 * Length and affine transform of a float point. The matrix's nine floats are read row by row, so
 * m[6] and m[7] add the translation and the third column is unused.
 */
#include "core/PointF.h"

#include "core/Matrix3.h"
#include "core/Scalar.h"

namespace mv::core
{

float CPointF::Length() const
{
    return Sqrt(x * x + y * y);
}

CPointF& CPointF::Transform(const Matrix3& matrix)
{
    const float* m = matrix.m;
    const float nx = x * m[0] + y * m[3] + m[6];
    const float ny = x * m[1] + y * m[4] + m[7];
    x = nx;
    y = ny;
    return *this;
}

CPointF TransformedPoint(const CPointF& point, const Matrix3& matrix)
{
    CPointF result = point;
    result.Transform(matrix);
    return result;
}

} // namespace mv::core
