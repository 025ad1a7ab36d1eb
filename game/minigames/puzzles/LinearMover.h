#pragma once

#include "core/PointF.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// Moves a scene object in a straight line from one point to another at an even pace, over a set
// time.
class CLinearMover
{
public:
    // `object` may be null: the move still takes its time.
    void Start(qe::CSceneObject* object, const mv::core::CPointF& from, const mv::core::CPointF& to,
               float lengthMs);
    // Advances by `ms`; true on the step that ends the move, which leaves the object on `to`.
    bool Advance(float ms);
    bool IsMoving() const { return m_Moving; }
    float GetTime() const { return m_Time; }

private:
    void MoveTo(const mv::core::CPointF& point) const;

    qe::CSceneObject* m_Object = nullptr;
    mv::core::CPointF m_From;
    mv::core::CPointF m_To;
    float m_Length = 0.0f;
    float m_Time = 0.0f;
    bool m_Moving = false;
};

} // namespace game
