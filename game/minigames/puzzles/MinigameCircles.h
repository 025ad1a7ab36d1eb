#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/ClipStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace game
{

// Three turning circles side by side ("circle1".."circle3"), each a clip of its three positions;
// a press near a circle's centre turns it to the next. Solved when all three show position 1. A
// press made while a circle turns is taken once it has turned. Plain frame, silent completion;
// presses that turn a circle, and all during a turn, are not reported as handled.
class CMinigameCircles : public CPuzzleMinigame
{
public:
    static constexpr int kCircles = 3;

    CMinigameCircles();
    void Init() override;

    int GetPosition(int circle) const { return m_Turner.GetPosition(circle); }
    bool IsTurning() const { return m_Turner.IsTurning(); }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override;

private:
    void OnTurnEnded();
    int CircleAt(const mv::core::CPoint& point) const;

    CClipStepper m_Stepper;
    CStepTurner m_Turner;
    std::vector<mv::core::CPointF> m_Centres;
};

} // namespace game
