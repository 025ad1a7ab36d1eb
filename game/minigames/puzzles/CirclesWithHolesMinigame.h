#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/AngleStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace game
{

// The tavern circles: four discs with holes ("circle_1".."circle_4") on the wall, each turned a fifth
// of a full turn by a press near its centre; solved when all four stand at their rest position 0.
// Full frame with the speed achievement; a press that starts a turn, and every press during one, is
// not reported as handled.
class CirclesWithHolesMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kDiscs = 4;

    CirclesWithHolesMinigame();
    void Init() override;

    int GetPosition(int disc) const { return m_Turner.GetPosition(disc); }
    bool IsTurning() const { return m_Turner.IsTurning(); }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override { return m_Discs.Get(0); }

private:
    int DiscAt(const mv::core::CPoint& point) const;
    void OnTurnEnded();

    CAngleStepper m_Discs;
    CStepTurner m_Turner;
    std::vector<mv::core::CPointF> m_Centres;
    float m_TurnLength = 400.0f;
};

} // namespace game
