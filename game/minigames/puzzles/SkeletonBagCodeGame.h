#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/NumberedObjects.h"

#include <vector>

namespace game
{

// The bag's lock: ten push buttons ("batton_0".."batton_9", hidden while down) of which at most
// four stay down. A press toggles its button after the "clip_len" delay; a fifth button going down
// raises the one pressed longest ago. The lock opens when 2, 3, 6 and 8 are down, in any order.
// Plain frame, silent; presses while a toggle waits are not handled.
class CSkeletonBagCodeGame : public CPuzzleMinigame
{
public:
    static constexpr int kButtons = 10;
    static constexpr int kHeld = 4;

    CSkeletonBagCodeGame();
    void Init() override;

    // The buttons down, the most recent first, -1 for an empty place.
    const std::vector<int>& GetPressed() const { return m_Pressed; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Toggle.IsPending(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override { return m_Buttons.Get(0); }

private:
    void RecordStartingButtons();
    void Toggle(int button);
    bool IsOpen() const;

    CNumberedObjects m_Buttons;
    std::vector<int> m_Pressed = std::vector<int>(kHeld, -1);
    CDelayedToggle m_Toggle{0, false};
};

} // namespace game
