#pragma once

#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace qe
{
class CSceneObject;
}

namespace game
{

// Parts that turn on their centres: position p stands at the angle p × the step's angle (plus a rest
// offset when still), and a step under way turns on in proportion to the time run.
class CAngleStepper : public CStepShow
{
public:
    CAngleStepper(float stepRadians, float restOffset) : m_Step(stepRadians), m_RestOffset(restOffset) {}

    void Add(qe::CSceneObject* object) { m_Objects.push_back(object); }
    // Null for a part not added.
    qe::CSceneObject* Get(int part) const
    {
        return size_t(part) < m_Objects.size() ? m_Objects[size_t(part)] : nullptr;
    }
    float RestAngle(int position) const { return m_Step * float(position) + m_RestOffset; }

    void ShowTurning(int part, int position, int direction, float time, float length) override;
    void ShowAt(int part, int position) override;

private:
    void SetAngle(int part, float radians) const;

    float m_Step;
    float m_RestOffset;
    std::vector<qe::CSceneObject*> m_Objects;
};

} // namespace game
