/*
 * Maps an object's keypoint state into a clip's placement space; when m_Identity is set, each
 * function returns its input unchanged.
 */
#include "anim/ClipTransform.h"

#include "core/Quad.h"

#include <cmath>

namespace mv::misc::anim
{

using mv::core::CPointF;
using mv::core::CQuad;

CPointF RotatePoint(const CPointF& point, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return CPointF(point.x * c - point.y * s, point.x * s + point.y * c);
}

CPointF CClipTransform::TransformPoint(const CPointF& point) const
{
    if (m_Identity)
        return point;
    // The offset is added before scaling: point (1,0) with offset (1,0), scale 2, no turn and
    // translation (5,5) gives (9,5).
    const CPointF moved = point + m_OriginOffset;
    return m_Translation + RotatePoint(CPointF(moved.x * m_Scale.x, moved.y * m_Scale.y), m_Rotation);
}

float CClipTransform::TransformRotation(float rotation) const
{
    return m_Identity ? rotation : rotation + m_Rotation;
}

CQuad CClipTransform::TransformQuad(const CQuad& quad, float rotation) const
{
    if (m_Identity)
        return quad;
    CQuad result;
    for (int i = 0; i < 4; ++i)
    {
        const CPointF turned = RotatePoint(quad.corners[i], rotation);
        // Corners are relative to the object, so no translation is applied; turning by the
        // object's rotation first lets the clip's scale act along the clip's axes.
        result.corners[i] = RotatePoint(CPointF(turned.x * m_Scale.x, turned.y * m_Scale.y), -rotation);
    }
    return result;
}

} // namespace mv::misc::anim
