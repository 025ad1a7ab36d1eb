#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/AngleStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <array>
#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

// The twelve-mark clock: six double hands ("1_hands".."6_hands"), each pointing at two of the twelve
// marks, and a lamp per mark ("1_block".."12_block", a clip that fades it on). A press near a hand's
// centre turns it a twelfth; then the lamps of the marks that change fade on or off. A lamp is lit
// when exactly one hand end points at its mark; solved when all twelve are lit. Full frame with the
// speed achievement; presses that turn a hand, and all while it turns or the lamps fade, are not
// reported as handled.
class CBonusArrrowClockMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kHands = 6;
    static constexpr int kMarks = 12;

    CBonusArrrowClockMinigame();
    void Init() override;

    int GetTurn(int hand) const { return m_Turner.GetPosition(hand); }
    bool IsTurning() const { return m_Turner.IsTurning(); }
    bool IsFading() const { return m_Fading; }
    // The two marks the ends of `hand` point at, turned `turn` twelfths.
    static std::array<int, 2> Ends(int hand, int turn);
    // How many hand ends point at each mark with the hands at `turns`.
    static std::array<int, kMarks> CountEnds(const std::vector<int>& turns);

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning() || m_Fading; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override { return m_Hands.Get(0); }

private:
    // Sets the hands and lamps where the turns put them; true when every mark has one hand end.
    bool LayOut();
    void StartFade(int hand);
    void Fade(float ms);
    // The lamps that change when `hand`, which has just reached its turn, left the turn before.
    void FindLampChanges(int hand);
    static void ShowLamp(qe::CClipObject* lamp, int ms);
    int HandAt(const mv::core::CPoint& point) const;

    CAngleStepper m_Hands;
    CStepTurner m_Turner;
    std::vector<mv::core::CPointF> m_Centres;
    std::vector<qe::CClipObject*> m_Lamps;
    std::array<int, kMarks> m_LampChanges{};
    bool m_Started = false;
    bool m_Fading = false;
    float m_FadeTime = 0.0f;
    float m_TurnLength = 400.0f;
};

} // namespace game
