/*
 * A press pushes or releases one of nine "pressed_" images, and the pattern is tested in that same
 * call, with no delay; frames only keep the hand cursor over the blocks.
 */
#include "game/minigames/puzzles/BlockPressingMinigame.h"

#include "quest/ImageObject.h"

namespace game
{

CBlockPressingMinigame::CBlockPressingMinigame()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever, .busyPressHandled = false}),
      m_Code({true, false, true, true, false, false, true, false, false})
{
}

void CBlockPressingMinigame::Init()
{
    ReadCommonArguments();
    for (int i = 1; i <= kBlocks; ++i)
        m_Blocks.Add(GetImage("pressed_", i));
}

void CBlockPressingMinigame::UpdatePuzzle()
{
    m_Blocks.ShowHandOver(ToScene(GetMouse()));
}

bool CBlockPressingMinigame::OnPress(const mv::core::CPoint& point)
{
    const int block = m_Blocks.FirstHit(ToScene(point));
    // A miss plays no sound; only a hit on a block plays the push sound and toggles it.
    if (block < 0)
        return false;
    PlaySound("locations_m29_quay_enter_stone_push");
    CFlagPattern::ToggleHidden(*m_Blocks.Get(block));
    // Tested after every toggle, so the press that completes the pattern finishes the puzzle at
    // once.
    if (m_Code.Matches(m_Blocks.GetAll()))
        FinishPuzzle();
    return false;
}

} // namespace game
