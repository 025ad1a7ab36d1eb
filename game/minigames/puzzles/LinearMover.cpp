/*
 * Moves an object in a straight line: Start records the ends and the length, and each Advance adds
 * the elapsed time and places the object at that fraction of the way.
 */
#include "game/minigames/puzzles/LinearMover.h"

#include "quest/SceneObject.h"

namespace game
{

void CLinearMover::Start(qe::CSceneObject* object, const mv::core::CPointF& from, const mv::core::CPointF& to,
                         float lengthMs)
{
    m_Object = object;
    m_From = from;
    m_To = to;
    m_Length = lengthMs;
    m_Time = 0.0f;
    m_Moving = true;
}

bool CLinearMover::Advance(float ms)
{
    if (!m_Moving)
        return false;
    m_Time += ms;
    if (m_Time < m_Length)
    {
        // For example, 150 ms into a 300 ms move puts the object halfway.
        MoveTo(m_From + (m_To - m_From) * (m_Time / m_Length));
        return false;
    }
    MoveTo(m_To);
    m_Moving = false;
    return true;
}

void CLinearMover::MoveTo(const mv::core::CPointF& point) const
{
    if (m_Object)
        m_Object->SetPosition(point.x, point.y);
}

} // namespace game
