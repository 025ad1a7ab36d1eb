#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/ClipStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

namespace game
{

// The three-ring code lock: concentric rings ("circle1" outermost to "circle3" innermost) of 16, 10
// and 6 positions, each a clip of one full turn; a press on a ring's band turns it one position. The
// lock opens when every ring stands at its code ("pass_N") or half a turn from it. Starting positions
// come from "code_state_N". Full frame with the speed achievement; a press that starts a turn, and
// every press during one, is not reported as handled.
class CCircleCode02Game : public CPuzzleMinigame
{
public:
    static constexpr int kRings = 3;

    CCircleCode02Game();
    void Init() override;

    int GetPosition(int ring) const { return m_Turner.GetPosition(ring); }
    const std::vector<int>& GetCode() const { return m_Code; }
    bool IsTurning() const { return m_Turner.IsTurning(); }
    // The ring (0 outermost) whose band holds the scene point, or -1.
    int RingAtScenePoint(const mv::core::CPointF& scenePoint) const;
    // Every ring at its code or half a turn from it.
    bool Fits() const;

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The ring stands at its code or half a turn from it.
    bool RingFits(int ring) const;
    void OnTurnEnded();
    int RingAt(const mv::core::CPoint& point) const;

    CClipStepper m_Stepper;
    CStepTurner m_Turner;
    std::vector<int> m_Code;
    mv::core::CPointF m_Centre{256.0f, 256.0f};
    float m_HubRadius = 30.0f;
    float m_BandWidth = 20.0f;
};

} // namespace game
