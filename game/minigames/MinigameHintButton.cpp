/*
 * Runs the corner hint button as a small state machine driven by frame time. Construction loads
 * the four state clips, sets the shared stage durations from the profile's difficulty and starts
 * the first-stage clip. Update moves the state from first stage to recharging to ready and seeks
 * the recharging clip to show the charge. Render draws whichever clip GetClipIndex picks from the
 * state and the hover.
 */
#include "game/minigames/MinigameHintButton.h"

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "core/MessageBox.h"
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
// The recharging clip's timeline, over which the charge is shown.
constexpr uint64_t kProgressScale = 60600;
const char* const kClipNames[4] = {"hint_minigame_normal", "hint_minigame_normal_over", "hint_minigame_activation",
                                   "hint_minigame_resume"};

void PlaySound(const char* name)
{
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(name));
}
} // namespace

uint32_t CMinigameHintButton::s_FirstStageTime = kFirstStageTime;
// One cycle minus the first stage: 45000 − 1000 = 44000 ms by default.
uint32_t CMinigameHintButton::s_RechargeTime = kCycle - kFirstStageTime;

CMinigameHintButton::CMinigameHintButton()
{
    for (int i = 0; i < 4; ++i)
    {
        m_Clips[i] = std::make_unique<mv::misc::anim::CClip>();
        // A clip that fails to load is reported but kept, so all four clips can still be indexed.
        if (!m_Clips[i]->Load(mv::core::CFixedString(kClipNames[i]), true))
            mv::diag::ShowMessageBoxF("Error", "Can't load clip '%s'.", kClipNames[i]);
    }
    s_FirstStageTime = kFirstStageTime;
    const bool hard = CMinigameHost::Get().GetProfileValue("difficulty") == 2;
    // A difficulty value of 2 selects the longer cycle: 90000 − 1000 = 89000 ms.
    s_RechargeTime = (hard ? kHardCycle : kCycle) - kFirstStageTime;
    RestartShownClip();
    PlaySound("gui_hint_minigame");
}

CMinigameHintButton::~CMinigameHintButton() = default;

void CMinigameHintButton::Layout()
{
    const mv::core::CPoint size = GetDesignSize();
    for (auto& clip : m_Clips)
    {
        const mv::core::CPointF clipSize = clip->GetRectSize();
        clip->SetSize(clipSize);
        // Centres every clip on a point 5 units beyond the bottom-right corner of the design size.
        clip->SetPosition(mv::core::CPointF(float(size.x + 5) - clipSize.x / 2.0f, float(size.y + 5) - clipSize.y / 2.0f));
    }
    // A 1024×768 design size gives a click rectangle at (924, 633), 100 wide and 135 high.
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
        else
            m_Clips[3]->Seek(int32_t(uint64_t(m_Timer) * kProgressScale / s_RechargeTime));
    }
    m_Clips[GetClipIndex()]->Update();
}

void CMinigameHintButton::Render(mv::graphics::CRenderer& renderer)
{
    m_Clips[GetClipIndex()]->Draw(renderer);
}

int CMinigameHintButton::GetClipIndex() const
{
    if (m_State == kReady)
        return m_Hovered ? 1 : 0;
    // The first stage shows clip 2 and recharging shows clip 3; hover matters only when ready.
    return m_State == kFirstStage ? 2 : 3;
}

void CMinigameHintButton::RestartShownClip()
{
    mv::misc::anim::CClip& clip = *m_Clips[GetClipIndex()];
    clip.Stop();
    clip.Play();
}

bool CMinigameHintButton::OnMouseMove(int x, int y)
{
    const bool hovered = m_ClickRect.Contains(x, y);
    const bool changed = hovered != m_Hovered;
    m_Hovered = hovered;
    // Restarting only on a change keeps the clip from starting over on every move.
    if (changed && m_State == kReady)
        RestartShownClip();
    if (m_Hovered)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    return m_Hovered;
}

void CMinigameHintButton::OnMouseLeave()
{
    if (!m_Hovered)
        return;
    m_Hovered = false;
    if (m_State == kReady)
        RestartShownClip();
}

bool CMinigameHintButton::OnClick(int x, int y)
{
    if (!m_ClickRect.Contains(x, y))
        return false;
    CMinigameHost& host = CMinigameHost::Get();
    // During the tutorial the press is not the button's and is not counted.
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
    // A request for the first stage is ignored, so it is only ever the starting state.
    if (state == kFirstStage)
        return;
    if (state == kReady)
        PlaySound("gui_add_hint");
    m_State = state;
    m_Timer = 0;
    RestartShownClip();
}

} // namespace game
