#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// Six push buttons on a casket, each with a raised and a pressed image: a press on a button's area
// flips it 100 ms later, and the casket opens when buttons 2, 3 and 6 are pressed and the others
// raised. The buttons start raised whenever the puzzle is made; solved, they show that code.
class CBottomFingerprintGame : public CPuzzleMinigame
{
public:
    CBottomFingerprintGame();

    void Init() override;

    bool IsPressed(int button) const { return m_States[button] != 0; }

    static constexpr int kButtons = 6;
    static constexpr int kFlipMs = 100;

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Flip.IsPending(); }
    bool OnPress(const mv::core::CPoint& point) override;
    qe::CSceneObject* GetHintFallback() const override { return m_Pressed.Get(0); }
    void OnSolved() override;

private:
    void Flip(int button);
    // 1 pressed, 0 raised; the button's image follows.
    void SetState(int button, int state);

    CNumberedObjects m_Raised;
    CNumberedObjects m_Pressed;
    CNumberedObjects m_Areas;
    int m_States[kButtons] = {};
    CDelayedToggle m_Flip{kFlipMs, false};
};

} // namespace game
