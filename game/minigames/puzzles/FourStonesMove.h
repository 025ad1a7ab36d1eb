#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/ClipStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace game
{

// Four stones ("stone1".."stone4") that slide along their grooves: each has four stops drawn by its
// clip, and a press moves it one stop on, forwards to stop 3, then back to stop 0, and so on. Solved
// when the stones stand at 0, 2, 2, 1. Plain frame, silent completion, presses during a move
// swallowed.
class FourStonesMove : public CPuzzleMinigame
{
public:
    static constexpr int kStones = 4;

    FourStonesMove();
    void Init() override;

    int GetStop(int stone) const { return m_Turner.GetPosition(stone); }
    int GetDirection(int stone) const { return m_Turner.GetDirection(stone); }
    bool IsMoving() const override { return m_Turner.IsTurning(); }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    void OnTurnEnded();
    int StoneAt(const mv::core::CPoint& point) const;

    CClipStepper m_Stepper;
    CStepTurner m_Turner;
    std::vector<qe::CSceneObject*> m_Stones;
};

} // namespace game
