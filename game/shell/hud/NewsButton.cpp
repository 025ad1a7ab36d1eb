/*
 * Drives the notepad button in the lower left corner. The button is a small state machine whose
 * state picks one of five clips, drawn over a shared back clip. Pointer moves switch between the
 * plain and hovered looks, with or without news. SetHasNews(true) starts a timed new-message
 * animation, which Update turns into the news look once its time runs out. A press clears the
 * news, unlocks the cursor, opens the notepad and pushes the HUD's notepad state; only the news
 * flag is saved.
 */
#include "game/shell/hud/NewsButton.h"

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HudHelpers.h"
#include "graphics/CursorManager.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

namespace game
{

namespace
{

// Indexed by state minus StateNormal, so the order must follow EState: StateNewsHovered (4) takes
// index 3.
const char* const kStateClips[] = {"notebook_normal", "notebook_cursor", "notebook_news",
                                   "notebook_news_cursor", "notebook_new_message"};

// Sized to its own rectangle and sitting in the lower left corner, played from its start.
void ShowInCorner(mv::misc::anim::CClip& clip, const char* name)
{
    clip.Load(mv::core::CFixedString(name), false);
    const mv::core::CPointF size = clip.GetRectSize();
    clip.SetSize(size);
    clip.SetPosition(mv::core::CPointF(size.x / 2.0f, float(hud::GetDesignHeight()) - size.y / 2.0f));
    clip.Stop();
    clip.Play();
}

} // namespace

CNewsButton::CNewsButton()
    : m_Area(0, 620, 120, 150), m_StateClip(std::make_unique<mv::misc::anim::CClip>()),
      m_BackClip(std::make_unique<mv::misc::anim::CClip>())
{
    // m_State starts at 0, so this call is not skipped as a repeat and it loads both clips.
    SetState(StateNormal);
}

CNewsButton::~CNewsButton() = default;

void CNewsButton::SetState(uint32_t state)
{
    // Repeating the current state returns early, so moves that keep the same look never restart
    // the clips.
    if (state == m_State || state < StateNormal || state > StateNewMessage)
        return;
    m_State = state;
    ShowInCorner(*m_StateClip, kStateClips[state - StateNormal]);
    ShowInCorner(*m_BackClip, "hud_left_back");
    if (state == StateNewMessage)
        m_NewMessageTime = kNewMessageTime;
}

void CNewsButton::SetHasNews(bool hasNews)
{
    m_HasNews = hasNews;
    if (hasNews)
        SetState(StateNewMessage);
}

void CNewsButton::Update()
{
    m_BackClip->Update();
    m_StateClip->Update();
    if (IsHovered())
        hud::SetCursor(hud::kHandCursor);
    if (m_State != StateNewMessage)
        return;
    m_NewMessageTime -= hud::GetFrameDelta();
    // The countdown starts at kNewMessageTime and loses one frame delta per update; a delta of 100
    // would end it after 29 updates.
    if (m_NewMessageTime < 1)
        SetState(StateNews);
}

void CNewsButton::Render(mv::graphics::CRenderer& renderer)
{
    m_BackClip->Draw(renderer);
    m_StateClip->Draw(renderer);
}

void CNewsButton::SetAlpha(uint16_t alpha)
{
    hud::SetClipAlpha(*m_StateClip, alpha);
    hud::SetClipAlpha(*m_BackClip, alpha);
}

bool CNewsButton::OnMouseMove(const mv::core::CPoint& point)
{
    // The new-message animation ignores the pointer and reports the move as not over the button.
    if (m_State == StateNewMessage)
        return false;
    const bool inside = m_Area.Contains(point.x, point.y);
    if (inside)
        SetState(m_HasNews ? StateNewsHovered : StateHovered);
    else
        SetState(m_HasNews ? StateNews : StateNormal);
    return inside;
}

bool CNewsButton::OnMouseDown(const mv::core::CPoint& point)
{
    if (hud::GetTutorialStep() >= 1 || !m_Area.Contains(point.x, point.y))
        return false;
    if (m_HasNews)
    {
        m_HasNews = false;
        // In StateNews the look stays until the next move, which then picks a no-news state.
        if (m_State == StateNewMessage)
            SetState(StateNormal);
    }
    mv::gui::CCursorManager::Instance().SetLocked(false);
    if (CGameWindow* window = hud::GetWindow())
    {
        window->GetHud().GetNotepad()->Open();
        window->GetHud().PushState(CGameHud::StateNotepad);
    }
    return true;
}

void CNewsButton::Save(qe::CStateBuffer& buffer) const
{
    buffer.WriteBool(m_HasNews);
}

bool CNewsButton::Load(qe::CStateReader& reader)
{
    m_HasNews = reader.ReadBool();
    return !reader.IsFailed();
}

} // namespace game
