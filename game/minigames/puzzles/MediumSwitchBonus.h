#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/FlagPattern.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// A row of five switches: a press clicks at once and the switch flips 200 ms later; the puzzle is
// solved when switches 1 and 4 are up (shown) and 2, 3 and 5 down (hidden).
class MediumSwitchBonus : public CPuzzleMinigame
{
public:
    MediumSwitchBonus();

    void Init() override;

    static constexpr int kSwitches = 5;
    static constexpr int kFlipMs = 200;

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Flip.IsPending(); }
    bool OnPress(const mv::core::CPoint& point) override;
    qe::CSceneObject* GetHintFallback() const override { return m_Switches.Get(0); }

private:
    CDelayedToggle m_Flip{kFlipMs, true};
    CNumberedObjects m_Switches;
    CFlagPattern m_Code;
};

} // namespace game
