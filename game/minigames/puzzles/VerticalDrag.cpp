/*
 * Drags one object along y. Begin records the object, its step, its range and the mouse's y.
 * Follow moves the object by the mouse's change, clamped between the first and the last step. Drop
 * snaps it to the nearest step, and Cancel returns it to its start step; both release it.
 */
#include "game/minigames/puzzles/VerticalDrag.h"

#include "quest/SceneObject.h"

#include <algorithm>

namespace game
{

void CVerticalDrag::Begin(qe::CSceneObject* object, int index, int step, const SRange& range, int mouseY)
{
    m_Object = object;
    m_Index = index;
    m_Step = step;
    m_Range = range;
    m_MouseY = mouseY;
}

void CVerticalDrag::Follow(int mouseY)
{
    if (!m_Object || mouseY == m_MouseY)
        return;
    const float top = StepY(0, m_Range);
    const float bottom = StepY(m_Range.lastStep, m_Range);
    const mv::core::CPointF position = m_Object->GetPosition();
    // The object moves by the change since the last call, not to the mouse's absolute y, so the
    // distance between cursor and object is kept.
    m_Object->SetPosition(position.x, std::clamp(position.y + float(mouseY - m_MouseY), top, bottom));
    m_MouseY = mouseY;
}

int CVerticalDrag::Drop()
{
    if (!m_Object)
        return 0;
    const int step = SnapStep(m_Object->GetPosition().y, m_Range);
    MoveToStep(step);
    m_Object = nullptr;
    return step;
}

void CVerticalDrag::Cancel()
{
    if (!m_Object)
        return;
    MoveToStep(m_Step);
    m_Object = nullptr;
}

int CVerticalDrag::SnapStep(float y, const SRange& range)
{
    if (range.stepHeight <= 0.0f)
        return 0;
    // Adding half a step rounds to the nearest step: with base 100 and height 40, y 119 gives 0
    // and y 120 gives 1.
    const int step = int((y - range.baseY + range.stepHeight * 0.5f) / range.stepHeight);
    return std::clamp(step, 0, range.lastStep);
}

void CVerticalDrag::MoveToStep(int step) const
{
    m_Object->SetPosition(m_Object->GetPosition().x, StepY(step, m_Range));
}

} // namespace game
