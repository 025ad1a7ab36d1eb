#include "game/minigames/puzzles/WheelCodeLock.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"

namespace game
{

namespace
{
} // namespace

CWheelCodeLock::CWheelCodeLock(const SWheels& wheels)
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundAtOwnFinish, .busyPressHandled = true}),
      m_Wheels(wheels), m_Turner(m_Stepper, std::vector<int>(kWheels, wheels.positions), CStepTurner::kWrap)
{
}

void CWheelCodeLock::InitWheels(const std::vector<int>& starts, const std::vector<int>& code)
{
    m_Code = code;
    float length = 0.0f;
    for (int i = 1; i <= kWheels; ++i)
    {
        qe::CClipObject* wheel = GetClip(m_Wheels.wheelPrefix, i);
        length = wheel ? float(wheel->GetDuration()) : 0.0f;
        m_Turner.SetPosition(i - 1, starts[size_t(i - 1)]);
        m_Stepper.Add(wheel, length, m_Wheels.clipSteps, starts[size_t(i - 1)]);
        qe::CAreaObject* area = GetArea("area_code_", i);
        // The lock takes the clicks on its areas, not the scene.
        if (area)
            area->AddFlags(qe::kObjectDisabled);
        m_Areas.push_back(area);
    }
    m_Stepper.SetLengthForAll(length);
}

void CWheelCodeLock::UpdatePuzzle()
{
    m_Stepper.PlaceOnce(m_Turner.GetPositions());
    if (!m_Turner.RunFrame([this](int) { OnTurnEnded(); }) && WheelAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CWheelCodeLock::OnTurnEnded()
{
    if (m_Turner.GetPositions() == m_Code)
        FinishPuzzle();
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
    return true;
}

int CWheelCodeLock::WheelAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Areas, ToScene(point));
}

} // namespace game
