#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/AngleStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace game
{

// The observatory disks: four disks ("1".."4") that a press on their areas ("area_1".."area_4")
// turns by a quarter turn; solved at 3, 3, 2, 0 quarter turns. Plain frame, silent completion; a
// press that starts a turn, and every press during one, is not reported as handled.
class CMansRotateMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kDisks = 4;

    CMansRotateMinigame();
    void Init() override;

    int GetPosition(int disk) const { return m_Turner.GetPosition(disk); }
    bool IsTurning() const { return m_Turner.IsTurning(); }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override { return m_Disks.Get(0); }

private:
    void OnTurnEnded();
    int AreaAt(const mv::core::CPoint& point) const;

    CAngleStepper m_Disks;
    CStepTurner m_Turner;
    std::vector<qe::CSceneObject*> m_Areas;
    float m_TurnLength = 300.0f;
};

} // namespace game
