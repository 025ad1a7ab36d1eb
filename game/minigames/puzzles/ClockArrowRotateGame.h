#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/CyclicDial.h"

#include <array>

namespace game
{

// A clock face with three hands, each a clip that shows one full turn in 5000 ms. A click on a hand
// moves it one hour on; the clock is solved when the hands point at 2, 5 and 9.
class CClockArrowRotateGame : public CPuzzleMinigame
{
public:
    CClockArrowRotateGame();

    void Init() override;

    static constexpr int kHands = 3;
    static constexpr int kHours = 12;
    static constexpr int kTurnLength = 5000;
    // The clip time at which a hand points at `hour`.
    static int HourTime(int hour) { return hour * kTurnLength / kHours; }

    int GetHour(int hand) const { return m_Hours.Get(hand); }
    bool IsTurning() const { return m_Hours.IsMoving(); }
    qe::CClipObject* GetHand(int hand) const { return m_Hands[hand]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Hours.IsMoving(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    // The hands point at 2, 5 and 9, however the clock was solved.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int HandAt(const mv::core::CPoint& point) const;
    void Turn();

    std::array<qe::CClipObject*, kHands> m_Hands{};
    CCyclicDial m_Hours;
    int m_MoveLength = 400;
};

} // namespace game
