/*
 * Runs a ten-button combination lock. A press schedules a delayed toggle, and UpdatePuzzle applies
 * it once m_Toggle's delay has passed. Toggle keeps m_Pressed as a four-place queue of the buttons
 * that are down, newest first, with -1 for empty places at the end. A hidden button picture means
 * the button is down.
 */
#include "game/minigames/puzzles/SkeletonBagCodeGame.h"

#include "core/Log.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{

const int kCode[] = {2, 3, 6, 8};

} // namespace

CSkeletonBagCodeGame::CSkeletonBagCodeGame()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever, .busyPressHandled = false})
{
}

void CSkeletonBagCodeGame::Init()
{
    m_Toggle.SetDelay(GetIntArgument("clip_len", 0));
    m_HintObject = GetObjectArgument("hint_obj");
    for (int i = 0; i < kButtons; ++i)
        m_Buttons.Add(GetImage("batton_", i));
    RecordStartingButtons();
}

// The buttons the scene starts with hidden are down. No more than four can be: a later one is shown
// again, since a button that looks down but is not counted could never be raised.
void CSkeletonBagCodeGame::RecordStartingButtons()
{
    int recorded = 0;
    for (int i = 0; i < kButtons; ++i)
    {
        qe::CSceneObject* button = m_Buttons.Get(i);
        if (!button || !parts::IsHidden(button))
            continue;
        if (recorded < kHeld)
        {
            // Places are filled from the front in button order, so the highest-numbered starting
            // button sits last and is the first one raised by a later press.
            m_Pressed[size_t(recorded++)] = i;
            continue;
        }
        mv::core::CLog::Instance().Write("game", 2, "bag code: button %d starts down beyond four; raised", i);
        parts::Show(button);
    }
}

void CSkeletonBagCodeGame::UpdatePuzzle()
{
    m_Buttons.ShowHandOver(ToScene(GetMouse()));
    if (!m_Toggle.Advance())
        return;
    Toggle(m_Toggle.GetIndex());
    if (IsOpen())
        FinishPuzzle();
}

void CSkeletonBagCodeGame::Toggle(int button)
{
    const auto entry = std::find(m_Pressed.begin(), m_Pressed.end(), button);
    if (entry != m_Pressed.end())
    {
        // Erasing the entry and pushing -1 at the back keeps four places, with the empty ones
        // last.
        m_Pressed.erase(entry);
        m_Pressed.push_back(-1);
        parts::Show(m_Buttons.Get(button));
        return;
    }
    // The back entry is the oldest. For example, {8,6,3,2} and a press on 5 raise 2 and give
    // {5,8,6,3}, while {6,3,-1,-1} and a press on 8 raise nothing and give {8,6,3,-1}.
    if (m_Pressed.back() >= 0)
        parts::Show(m_Buttons.Get(m_Pressed.back()));
    parts::Hide(m_Buttons.Get(button), parts::EHide::kAddFlag);
    m_Pressed.pop_back();
    m_Pressed.insert(m_Pressed.begin(), button);
}

bool CSkeletonBagCodeGame::IsOpen() const
{
    // A -1 is not in the code, and no button can be listed twice, so when all four places match,
    // exactly 2, 3, 6 and 8 are down.
    return std::all_of(m_Pressed.begin(), m_Pressed.end(),
                       [](int button)
                       { return std::find(std::begin(kCode), std::end(kCode), button) != std::end(kCode); });
}

bool CSkeletonBagCodeGame::OnPress(const mv::core::CPoint& point)
{
    const int button = m_Buttons.FirstHit(ToScene(point));
    if (button < 0)
        return false;
    m_Toggle.Start(button);
    PlaySound("locations_m06_cabinet_casket_button");
    return true;
}

} // namespace game
