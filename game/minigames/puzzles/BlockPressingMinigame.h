#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/FlagPattern.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// A wall of nine stone blocks: a press pushes a block in or lets it out again, and the wall opens
// at once when exactly blocks 2, 5, 6, 8 and 9 are pushed in. Every press is passed on to the game
// window as not handled, the solving one too.
class CBlockPressingMinigame : public CPuzzleMinigame
{
public:
    CBlockPressingMinigame();

    void Init() override;

    static constexpr int kBlocks = 9;

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    // Moves are passed on too.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    qe::CSceneObject* GetHintFallback() const override { return m_Blocks.Get(0); }

private:
    CNumberedObjects m_Blocks;
    // A pushed block shows its pressed image: blocks 1, 3, 4 and 7 must stay hidden.
    CFlagPattern m_Code;
};

} // namespace game
