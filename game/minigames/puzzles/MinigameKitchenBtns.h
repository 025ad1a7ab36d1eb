#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// Fifteen buttons in five groups of three, and five flaps that open one after another, one for each
// group in turn. A pass is one right press in each group in order; a pressed button disappears, so
// three passes use them all and solve the puzzle. A wrong press closes the open flaps, brings every
// button back and starts again from the first pass.
class CMinigameKitchenBtns : public CPuzzleMinigame
{
public:
    CMinigameKitchenBtns();

    void Init() override;

    static constexpr int kButtons = 15;
    static constexpr int kFlaps = 5;
    static constexpr int kPasses = 3;

    enum EPhase
    {
        kPlaying,
        kFinishing,
        kFinished,
    };

    // The group (0-based) whose button is wanted next; -1 while the flaps close.
    int GetStep() const { return m_Step; }
    int GetPasses() const { return m_Passes; }
    bool IsFlapOpening() const { return m_FlapOpening; }
    EPhase GetPhase() const { return m_Phase; }
    qe::CImageObject* GetButton(int button) const { return m_Buttons[button]; }
    qe::CClipObject* GetFlap(int flap) const { return m_Flaps[flap]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_FlapOpening; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int ButtonAt(const mv::core::CPoint& point) const;
    bool IsInGroup(int button, int group) const;
    void RightPress();
    void WrongPress();
    void Close(int delta);
    void Open(int delta);

    std::array<qe::CImageObject*, kButtons> m_Buttons{};
    std::array<qe::CClipObject*, kFlaps> m_Flaps{};
    EPhase m_Phase = kPlaying;
    int m_Passes = 0;
    int m_PhaseTime = 0;
    bool m_FlapOpening = false;
    // While the flaps close: the last of them to close (0-based), -1 for all five.
    int m_ClosingExtent = -1;
    int m_Step = -1;
};

} // namespace game
