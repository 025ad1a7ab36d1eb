#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/CyclicDial.h"

#include <array>

namespace game
{

// A lock of six parts, a to f, each showing one of three still images; every change of state has an
// animated image of its own. A click on a part plays its change to the next state; the lock opens
// when every part shows its first state.
class CCodeLockMinigame : public CPuzzleMinigame
{
public:
    CCodeLockMinigame();

    void Init() override;

    static constexpr int kParts = 6;
    static constexpr int kStates = 3;
    // A long frame moves a change on by no more than this.
    static constexpr int kLongestStep = 100;

    int GetState(int part) const { return m_States.Get(part); }
    bool IsChanging() const { return m_States.IsMoving(); }
    int GetChangeTime() const { return m_States.GetTime(); }
    qe::CImageObject* GetStill(int part, int state) const { return m_Stills[part][state]; }
    qe::CImageObject* GetChange(int part, int state) const { return m_Changes[part][state]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_States.IsMoving(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int PartAt(const mv::core::CPoint& point) const;
    void Change();
    void ShowState(int part);
    // Every part's still image of its state, no change showing.
    void ShowAtRest();

    std::array<std::array<qe::CImageObject*, kStates>, kParts> m_Stills{};
    std::array<std::array<qe::CImageObject*, kStates>, kParts> m_Changes{};
    CCyclicDial m_States;
};

} // namespace game
