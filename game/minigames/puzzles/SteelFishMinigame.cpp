/*
 * Turns a key on a press and judges it a short delay later. The press hides the key at once, and a
 * later frame compares it with the next entry of the fixed order. A right key advances progress
 * and the last one finishes the puzzle; a wrong key sounds, resets progress to 0 and shows every
 * key again. While a judgement is pending, frames only advance it.
 */
#include "game/minigames/puzzles/SteelFishMinigame.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

namespace game
{

namespace
{

// The keys, from 0, in the order they must be turned.
const int kOrder[SteelFishMinigame::kKeys] = {3, 5, 0, 4, 1, 7, 2, 6};

bool IsUp(const qe::CSceneObject& key)
{
    // A key counts as up, so it can be pressed and gets the hand cursor, only while it is not
    // hidden; a turned key is hidden.
    return !parts::IsHidden(&key);
}

} // namespace

SteelFishMinigame::SteelFishMinigame()
    : CPuzzleMinigame(
          {.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false, .keepBusyPresses = true})
{
}

void SteelFishMinigame::Init()
{
    ReadCommonArguments();
    for (int i = 1; i <= kKeys; ++i)
        m_Keys.Add(GetImage("lock_", i));
}

void SteelFishMinigame::UpdatePuzzle()
{
    if (m_Judge.IsPending())
    {
        if (m_Judge.Advance())
            Judge(m_Judge.GetIndex());
        // No hand cursor is shown while a judgement is pending.
        return;
    }
    m_Keys.ShowHandOver(ToScene(GetMouse()), IsUp);
}

void SteelFishMinigame::Judge(int key)
{
    // Example: the first turn must be key 3, lock_4; pressing key 5 first springs every key back
    // and progress returns to 0.
    if (key == kOrder[m_Progress])
    {
        if (++m_Progress == kKeys)
            FinishPuzzle();
        return;
    }
    PlaySound("locations_m44_steel_fish_key_close");
    m_Progress = 0;
    for (qe::CSceneObject* each : m_Keys.GetAll())
        parts::Show(each);
}

void SteelFishMinigame::OnSolved()
{
    // Progress is set to the end so GetProgress reads as complete after a skip.
    m_Progress = kKeys;
    for (qe::CSceneObject* each : m_Keys.GetAll())
        parts::Hide(each, parts::EHide::kAddFlag);
}

bool SteelFishMinigame::OnPress(const mv::core::CPoint& point)
{
    const int key = m_Keys.FirstHit(ToScene(point), IsUp);
    if (key < 0)
        return false;
    PlaySound("locations_m44_steel_fish_key_open");
    m_Judge.Start(key);
    parts::Hide(m_Keys.Get(key), parts::EHide::kAddFlag);
    return true;
}

} // namespace game
