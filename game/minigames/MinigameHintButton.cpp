#include "game/minigames/MinigameHintButton.h"

#include "core/FixedString.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameHost.h"
#include "graphics/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{
constexpr uint32_t kFirstStageTime = 1000;
constexpr uint32_t kCycle = 45000;
constexpr uint32_t kHardCycle = 90000;
constexpr int kCornerWidth = 100;
constexpr int kCornerHeight = 135;
constexpr int32_t kHandCursor = 101;

void PlaySound(const char* name)
{
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(name));
}
} // namespace

uint32_t CMinigameHintButton::s_FirstStageTime = kFirstStageTime;
uint32_t CMinigameHintButton::s_RechargeTime = kCycle - kFirstStageTime;

CMinigameHintButton::CMinigameHintButton()
{
    s_FirstStageTime = kFirstStageTime;
    const bool hard = CMinigameHost::Get().GetProfileValue("difficulty") == 2;
    s_RechargeTime = (hard ? kHardCycle : kCycle) - kFirstStageTime;
    PlaySound("gui_hint_minigame");
}

void CMinigameHintButton::Layout()
{
    const mv::core::CPoint size = GetDesignSize();
    m_ClickRect = mv::core::CRect(size.x - kCornerWidth, size.y - kCornerHeight, kCornerWidth, kCornerHeight);
}

void CMinigameHintButton::Update()
{
    const uint32_t delta = mv::core::CTimeSystem::Instance().GetFrameDelta();
    if (m_State == kFirstStage)
    {
        m_Timer += delta;
        if (m_Timer >= s_FirstStageTime)
            SetState(kRecharging);
    }
    else if (m_State == kRecharging)
    {
        m_Timer += delta;
        if (m_Timer >= s_RechargeTime)
            SetState(kReady);
    }
}

bool CMinigameHintButton::OnMouseMove(int x, int y)
{
    m_Hovered = m_ClickRect.Contains(x, y);
    if (m_Hovered)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    return m_Hovered;
}

bool CMinigameHintButton::OnClick(int x, int y)
{
    if (!m_ClickRect.Contains(x, y))
        return false;
    CMinigameHost& host = CMinigameHost::Get();
    if (host.GetTutorialStep() >= 0)
        return false;
    if (m_State == kReady)
        host.SetProfileValue("a3", uint16_t(host.GetProfileValue("a3") + 1));
    return true;
}

bool CMinigameHintButton::IsReady() const
{
    return CMinigameHost::Get().IsQuickHintMode() || m_State == kReady;
}

void CMinigameHintButton::SetState(int state)
{
    if (state == kFirstStage)
        return;
    if (state == kReady)
        PlaySound("gui_add_hint");
    m_State = state;
    m_Timer = 0;
}

} // namespace game
