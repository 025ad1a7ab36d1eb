/*
 * Drives a wheel code lock. InitWheels registers each wheel's clip with the stepper and its start
 * position with the turner, which is built on that stepper. A press on a wheel's area starts a
 * one-step turn and plays that wheel's clip. Each frame the clips are placed from the turner's
 * positions and the turn runs on by the frame time. The positions are compared with the code only
 * when a turn ends.
 */
#include "game/minigames/puzzles/WheelCodeLock.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"

#include <algorithm>

namespace game
{

CWheelCodeLock::CWheelCodeLock(const SWheels& wheels, ECompletionSound completionSound)
    : CPuzzleMinigame({.frame = kPlainFrame,
                       .completionSound = completionSound,
                       .busyPressHandled = true,
                       .keepBusyPresses = true}),
      m_Wheels(wheels),
      m_Turner(m_Stepper, std::vector<int>(size_t(wheels.count), wheels.positions), CStepTurner::kWrap)
{
}

void CWheelCodeLock::InitWheels(const std::vector<int>& starts, const std::vector<int>& code)
{
    m_Code = code;
    float length = 0.0f;
    for (int i = 1; i <= m_Wheels.count; ++i)
    {
        qe::CClipObject* wheel = GetClip(m_Wheels.wheelPrefix, i);
        length = wheel ? float(wheel->GetDuration()) : 0.0f;
        // `starts` is indexed without a check, so it needs an entry for each of the count wheels.
        // `code` needs exactly count entries for the comparison in OnTurnEnded ever to hold.
        m_Turner.SetPosition(i - 1, starts[size_t(i - 1)]);
        m_Stepper.Add(wheel, length, m_Wheels.clipSteps, starts[size_t(i - 1)]);
        qe::CAreaObject* area = GetArea(m_Wheels.areaPrefix, i);
        // The lock takes the clicks on its areas, not the scene.
        if (area && !m_Wheels.keepAreasEnabled)
            area->AddFlags(qe::kObjectDisabled);
        // A missing area is still pushed, so that index i - 1 stays wheel i's index for WheelAt.
        m_Areas.push_back(area);
    }
    m_Stepper.SetLengthForAll(length);
}

void CWheelCodeLock::UpdatePuzzle()
{
    m_Stepper.PlaceOnce(m_Turner.GetPositions());
    if (m_Turner.IsTurning())
        m_Turner.Update(FrameMs(), [this](int) { OnTurnEnded(); });
    else if (WheelAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

float CWheelCodeLock::FrameMs() const
{
    const float ms = float(CPuzzleClock::GetFrameDelta());
    return m_Wheels.frameCapMs > 0.0f ? std::min(ms, m_Wheels.frameCapMs) : ms;
}

void CWheelCodeLock::OnTurnEnded()
{
    if (m_Turner.GetPositions() == m_Code)
        FinishPuzzle();
}

void CWheelCodeLock::OnSolved()
{
    m_Turner.StandAt(m_Code);
}

bool CWheelCodeLock::OnPress(const mv::core::CPoint& point)
{
    const int wheel = WheelAt(point);
    if (wheel < 0)
        return false;
    PlaySound(m_Wheels.turnSound);
    m_Turner.Start(wheel, m_Stepper.GetStepLength(wheel));
    if (qe::CClipObject* clip = m_Stepper.GetClip(wheel))
        clip->GetClip().Play();
    return m_Wheels.turnPressHandled;
}

int CWheelCodeLock::WheelAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Areas, ToScene(point));
}

} // namespace game
