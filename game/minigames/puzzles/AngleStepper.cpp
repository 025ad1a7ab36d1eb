/*
 * Turns each added scene object to the angle of its step position.
 */
#include "game/minigames/puzzles/AngleStepper.h"

#include "quest/SceneObject.h"

namespace game
{

void CAngleStepper::SetAngle(int part, float radians) const
{
    qe::CSceneObject* object = m_Objects[size_t(part)];
    if (object)
        object->SetAngle(radians);
}

void CAngleStepper::ShowTurning(int part, int position, int direction, float time, float length)
{
    // No rest offset is added while turning. With step 0.5, position 2 and direction 1, half the
    // length run gives 1.25 radians.
    SetAngle(part, m_Step * (float(position) + float(direction) * time / length));
}

void CAngleStepper::ShowAt(int part, int position)
{
    SetAngle(part, RestAngle(position));
}

} // namespace game
