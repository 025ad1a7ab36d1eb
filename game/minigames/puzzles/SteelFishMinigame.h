#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// Eight keys ("lock_1".."lock_8", each hidden while turned) to be turned in one order: lock_4, 6, 1,
// 5, 2, 8, 3, 7. A turn is judged a little after the click: a right key stays turned, a wrong one
// springs every key back and the order starts again. Full frame with the speed achievement.
class SteelFishMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kKeys = 8;
    // The judgement comes once more than 200 ms have run, a long frame counting 100 ms.
    static constexpr int kJudgeMs = 201;

    SteelFishMinigame();
    void Init() override;

    int GetProgress() const { return m_Progress; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Judge.IsPending(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override { return m_Keys.Get(0); }
    // A skip turns every key, as the player's last turn leaves them.
    void OnSolved() override;

private:
    void Judge(int key);

    CNumberedObjects m_Keys;
    CDelayedToggle m_Judge{kJudgeMs, true};
    int m_Progress = 0;
};

} // namespace game
