#pragma once

#include "core/PointF.h"

namespace mv::core
{
class CQuad;
}

namespace mv::misc::anim
{

// The placement a clip hands to its objects when they apply keypoints: the identity, or (for a clip
// with absolute transform) the clip's own move, scale, mirror and turn, so that the objects hold their
// state in placement space.
class CClipTransform
{
public:
    mv::core::CPointF m_Scale{1.0f, 1.0f};
    mv::core::CPointF m_Translation;
    mv::core::CPointF m_OriginOffset;
    float m_Rotation = 0.0f;
    bool m_Identity = true;

    // translation + R(rotation) . (scale * (p + origin offset)).
    mv::core::CPointF TransformPoint(const mv::core::CPointF& point) const;
    float TransformRotation(float rotation) const;
    // Each corner c becomes R(-a) . (scale * (R(a) . c)): the quad lives in the object's unrotated
    // frame, a being the object's own rotation, and is scaled along the clip's axes.
    mv::core::CQuad TransformQuad(const mv::core::CQuad& quad, float rotation) const;
};

// (x cos a - y sin a, x sin a + y cos a).
mv::core::CPointF RotatePoint(const mv::core::CPointF& point, float angle);

} // namespace mv::misc::anim
