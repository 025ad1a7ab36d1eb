#pragma once

#include "core/PointF.h"

namespace game
{

// A straight move from one scene point to another over a time in milliseconds; the puzzle keeps the
// timer and decides when the move is over.
class CLinearTween
{
public:
    CLinearTween() = default;
    CLinearTween(const mv::core::CPointF& from, const mv::core::CPointF& to, float duration)
        : m_From(from), m_To(to), m_Duration(duration)
    {
    }

    // The point reached after `time` ms: the start at 0, the end at the duration.
    mv::core::CPointF At(float time) const;

private:
    mv::core::CPointF m_From;
    mv::core::CPointF m_To;
    float m_Duration = 1.0f;
};

} // namespace game
