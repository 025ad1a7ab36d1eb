/*
 * Runs the final scene's back-to-menu button as a minigame. The constructor finds its texture,
 * font and text. The first Update switches the HUD and records the finish. Render and the mouse
 * handlers all share the rectangle GetButtonRect computes.
 */
#include "game/minigames/FinalBtn.h"

#include "core/Color.h"
#include "core/FontManager.h"
#include "core/MessageBox.h"
#include "core/StringTable.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "game/minigames/MinigameHost.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

namespace game
{

namespace
{
const char* const kTexture = "windows_button";
const char* const kFont = "font_14";
constexpr int kText = 272;
constexpr int kFinalHudState = 9;
constexpr uint32_t kCentred = 576;
constexpr int32_t kHandCursor = 101;
} // namespace

FinalBtn::FinalBtn()
{
    m_Texture = mv::graphics::CTextureManager::Instance().FindTexture(kTexture);
    if (!m_Texture)
        mv::diag::ShowMessageBoxF("Error", "Can't load texture '%s'.", kTexture);
    m_Font = mv::core::CFontManager::Instance().FindResource(kFont);
    if (!m_Font)
        mv::diag::ShowMessageBoxF("Error", "Can't load font '%s'.", kFont);
    m_Text = mv::core::StringTable::Instance().GetString(kText);
}

void FinalBtn::Init()
{
    // Init resets only the hover; the first-frame setup is not run again.
    m_Hovered = 0;
}

void FinalBtn::Update()
{
    if (m_Started)
        return;
    m_Started = true;
    CMinigameHost& host = CMinigameHost::Get();
    host.PushHudState(kFinalHudState);
    host.HideMenuButton(true);
    host.SetHudAlpha(0);
    host.SetProfileValue("standart", 1);
    host.SetProfileValue("bonus", 1);
    qe::CSceneView* top = host.GetTopView();
    qe::CScene* scene = top ? top->GetScene() : nullptr;
    // The level's state is stored only when a top view with a scene and level exists.
    if (scene && scene->GetLevel())
        scene->GetLevel()->StoreState();
}

mv::core::CRect FinalBtn::GetButtonRect() const
{
    const int width = CMinigameFullScrBtn::FrameWidth(m_Texture);
    // The button sits in the top-right corner of the design screen, as wide as one frame and as
    // tall as the texture, or 0 without one.
    return mv::core::CRect(GetDesignSize().x - width, 0, width, m_Texture ? m_Texture->GetHeight() : 0);
}

void FinalBtn::Render(mv::graphics::CRenderer& renderer)
{
    const mv::core::CRect rect = GetButtonRect();
    CMinigameFullScrBtn::DrawFrame(renderer, m_Texture, rect, m_Hovered, mv::core::CColor());
    renderer.DrawTextString(m_Font, m_Text, &rect, kCentred, 0, nullptr, nullptr, nullptr, nullptr, 0, 0);
}

bool FinalBtn::OnMouseDown(const mv::core::CPoint& point)
{
    if (GetButtonRect().Contains(point.x, point.y))
        CMinigameHost::Get().ReturnToMainMenu();
    return true;
}

bool FinalBtn::OnMouseMove(const mv::core::CPoint& point)
{
    m_Hovered = GetButtonRect().Contains(point.x, point.y) ? 1 : 0;
    // The hand cursor is set only while over the button; the hover also picks the frame Render
    // draws.
    if (m_Hovered)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    return true;
}

} // namespace game
