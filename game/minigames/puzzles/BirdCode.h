#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/FlagPattern.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// A panel of eight push buttons that a press shows or hides; 200 ms after each press the code is
// tested: buttons 1 to 4 and 6 shown, 5, 7 and 8 hidden. Presses in between are swallowed.
class BirdCode : public CPuzzleMinigame
{
public:
    BirdCode();

    void Init() override;

    static constexpr int kButtons = 8;
    static constexpr int kSettleMs = 200;

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Settle.IsPending(); }
    bool OnPress(const mv::core::CPoint& point) override;
    qe::CSceneObject* GetHintFallback() const override { return m_Buttons.Get(0); }

private:
    CNumberedObjects m_Buttons;
    CFlagPattern m_Code;
    CDelayedToggle m_Settle{kSettleMs, false};
};

} // namespace game
