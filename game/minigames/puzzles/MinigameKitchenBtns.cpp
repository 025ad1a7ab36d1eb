/*
 * Runs a panel of buttons behind five flaps: the groups must be pressed in kGroups' order, one
 * button each, and kPasses full passes finish the puzzle. The state is held in a few members.
 * m_Step set to -1 means the flaps are closing (Close); otherwise m_FlapOpening means the current
 * group's flap is opening (Open); else the panel waits for a press. A right press moves m_Step to
 * the next group. A wrong press closes the flaps opened so far and sets m_Passes to -1, so every
 * button is shown again when the closing ends.
 */
#include "game/minigames/puzzles/MinigameKitchenBtns.h"

#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{
// The buttons (0-based) of each group, in the order the flaps open.
constexpr int kGroups[CMinigameKitchenBtns::kFlaps][3] = {
    {3, 9, 12}, {2, 5, 14}, {1, 10, 13}, {4, 7, 11}, {0, 6, 8}};
// The same sound serves a wrong press and the end of a pass.
constexpr const char* kWrongSound = "locations_m05_corridor_picture_return";
} // namespace

CMinigameKitchenBtns::CMinigameKitchenBtns()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kBestTimeOnly, .busyPressHandled = false})
{
    m_SayHint = -1;
}

void CMinigameKitchenBtns::Init()
{
    ReadCommonArguments();
    for (int flap = 0; flap < kFlaps; ++flap)
    {
        m_Flaps[flap] = GetClip("flap_", flap + 1);
        m_Flaps[flap]->SetFlags(qe::kObjectDisabled);
        // Frame 0 is the closed flap, since Open seeks from 0 up to the duration.
        parts::SeekClip(m_Flaps[flap], 0);
    }
    for (int button = 0; button < kButtons; ++button)
    {
        m_Buttons[button] = GetImage("button_off_", button + 1);
        m_Buttons[button]->SetFlags(qe::kObjectDisabled);
    }
}

int CMinigameKitchenBtns::ButtonAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int button = 0; button < kButtons; ++button)
    {
        // Hidden buttons, which are the ones already pressed, cannot be hit again.
        if (!parts::IsHidden(m_Buttons[button]) && m_Buttons[button]->HitTest(scenePoint))
            return button;
    }
    return -1;
}

bool CMinigameKitchenBtns::IsInGroup(int button, int group) const
{
    return std::find(std::begin(kGroups[group]), std::end(kGroups[group]), button) !=
           std::end(kGroups[group]);
}

void CMinigameKitchenBtns::UpdatePuzzle()
{
    const int delta = int(CPuzzleClock::GetFrameDelta());
    m_PhaseTime += delta;
    if (m_Phase == kFinishing)
    {
        // OnPress reset the time to 0, so finishing waits for the next frame with a positive
        // delta.
        if (m_PhaseTime > 0)
        {
            m_Phase = kFinished;
            FinishPuzzle();
        }
        return;
    }
    if (m_Step == -1)
        Close(delta);
    else if (m_FlapOpening)
        Open(delta);
    else if (ButtonAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

// The flaps run backwards at twice the frame time.
void CMinigameKitchenBtns::Close(int delta)
{
    m_PhaseTime += delta;
    // An extent of -1 means every flap closes.
    const int last = m_ClosingExtent < 0 ? kFlaps - 1 : m_ClosingExtent;
    if (m_PhaseTime < m_Flaps[0]->GetDuration())
    {
        for (int flap = 0; flap <= last; ++flap)
            parts::SeekClip(m_Flaps[flap], m_Flaps[flap]->GetDuration() - m_PhaseTime);
    }
    else
    {
        m_Step = 0;
        m_PhaseTime = 0;
        m_FlapOpening = true;
        m_ClosingExtent = -1;
        // Only after a wrong press are the buttons shown again and the count restarted at 0; after
        // a full pass the pressed buttons stay hidden.
        if (m_Passes == -1)
        {
            for (qe::CImageObject* button : m_Buttons)
                parts::Show(button);
            m_Passes = 0;
        }
        for (qe::CClipObject* flap : m_Flaps)
            parts::SeekClip(flap, 0);
    }
    // Every flap is updated on every closing frame, including the one that resets them.
    for (qe::CClipObject* flap : m_Flaps)
        flap->Update();
}

// The flap of the wanted group opens at twice the frame time.
void CMinigameKitchenBtns::Open(int delta)
{
    m_PhaseTime += delta;
    qe::CClipObject* flap = m_Flaps[m_Step];
    const int duration = flap->GetDuration();
    if (m_PhaseTime >= duration)
        m_FlapOpening = false;
    // The clamp makes the last seek land exactly on the open frame.
    parts::SeekAndUpdate(flap, std::min(m_PhaseTime, duration));
}

bool CMinigameKitchenBtns::OnPress(const mv::core::CPoint& point)
{
    const int button = ButtonAt(point);
    if (button < 0)
        return false;
    // The reset serves both the finishing wait and the flap opening that follows.
    m_PhaseTime = 0;
    parts::Hide(m_Buttons[button], parts::EHide::kFlagWord);
    PlaySound("locations_m22_clinic_kitchen_puzzle_button");
    // A press while the flaps close (m_Step is -1) is always wrong.
    if (m_Step >= 0 && IsInGroup(button, m_Step))
        RightPress();
    else
        WrongPress();
    return true;
}

void CMinigameKitchenBtns::RightPress()
{
    m_FlapOpening = true;
    // Each group needs one right press before the next group's flap opens.
    if (++m_Step < kFlaps)
        return;
    ++m_Passes;
    // The flap stays marked as opening, so that presses wait for the flaps to close.
    m_Step = -1;
    PlaySound(kWrongSound);
    // Otherwise all flaps close before the next pass.
    if (m_Passes == kPasses)
        m_Phase = kFinishing;
    else
        m_ClosingExtent = kFlaps - 1;
}

void CMinigameKitchenBtns::WrongPress()
{
    PlaySound(kWrongSound);
    // Only flaps 0 to m_Step close. A wrong press during closing gives -1, so all flaps close, and
    // the closing restarts from time 0.
    m_ClosingExtent = m_Step;
    m_Step = -1;
    m_Passes = -1;
}

// A skip leaves the panel as the third pass does: every button pressed, every flap open.
void CMinigameKitchenBtns::OnSolved()
{
    m_Phase = kFinished;
    // The phase and counters are set so that UpdatePuzzle neither closes nor opens any flap
    // afterwards.
    m_Passes = kPasses;
    m_Step = -1;
    m_FlapOpening = false;
    m_ClosingExtent = -1;
    for (qe::CImageObject* button : m_Buttons)
        parts::Hide(button, parts::EHide::kFlagWord);
    for (qe::CClipObject* flap : m_Flaps)
        parts::SeekAndUpdate(flap, flap->GetDuration());
}

qe::CSceneObject* CMinigameKitchenBtns::GetHintFallback() const
{
    return m_Buttons[0];
}

} // namespace game
