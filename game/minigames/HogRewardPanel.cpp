/*
 * Draws the end-of-scene reward panel: a dimmed screen, then a nine-slice window with a title and
 * one button, all faded by one alpha. The constructor looks up the strings, textures and fonts
 * once. Render and OnMouseMove both use the button rectangle that Layout sets. OnMouseMove keeps
 * the hover state that Render draws the button with.
 */
#include "game/minigames/HogRewardPanel.h"

#include "core/Color.h"
#include "core/FontManager.h"
#include "core/Quad.h"
#include "core/RectF.h"
#include "core/StringTable.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace game
{

namespace
{
constexpr int kTitleText = 453;
constexpr int kButtonText = 1;
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 410;
// The window art's light band (its rows 12 to 64 of 360) drawn 410 high: the title stands in it, as
// the titles of the game's other windows stand in theirs.
constexpr int kTitleBandTop = 14;
constexpr int kTitleBandHeight = 59;
constexpr uint32_t kCentred = 576;
constexpr int32_t kHandCursor = 101;
} // namespace

CHogRewardPanel::CHogRewardPanel()
{
    mv::core::StringTable& strings = mv::core::StringTable::Instance();
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    mv::core::CFontManager& fonts = mv::core::CFontManager::Instance();
    m_Title = strings.GetString(kTitleText);
    m_Window = textures.FindTexture("windows_window_standart");
    m_TitleFont = fonts.FindResource("font_28");
    m_ButtonText = strings.GetString(kButtonText);
    m_ButtonFont = fonts.FindResource("font_16");
    m_Button = textures.FindTexture("windows_button");
}

mv::core::CPoint CHogRewardPanel::Layout()
{
    const mv::core::CPoint size = GetDesignSize();
    const int buttonWidth = CMinigameFullScrBtn::FrameWidth(m_Button);
    const int buttonHeight = m_Button ? m_Button->GetHeight() : 0;
    // The button is centred across and sits 90 px below the screen's vertical centre.
    m_ButtonRect = mv::core::CRect((size.x - buttonWidth) / 2, (size.y - buttonHeight) / 2 + 90, buttonWidth,
                                   buttonHeight);
    const int windowWidth = m_Window ? m_Window->GetWidth() : 0;
    const int windowHeight = m_Window ? m_Window->GetHeight() : 0;
    // The returned point, for the caller, centres the window texture's own size across and puts it
    // a third of the leftover height down, plus 40.
    return mv::core::CPoint((size.x - windowWidth) / 2, (size.y - windowHeight) / 3 + 40);
}

void CHogRewardPanel::Render(mv::graphics::CRenderer& renderer, uint8_t alpha)
{
    const mv::core::CPoint size = GetDesignSize();
    // The black backdrop uses the panel alpha scaled to at most 180: alpha 255 gives 180, and
    // alpha 128 gives 128*180/255 = 90.
    renderer.FillQuad(mv::core::CQuad(0.0f, 0.0f, float(size.x), float(size.y)),
                      mv::core::CColor(uint16_t(alpha * 180 / 255), 0, 0, 0));
    const mv::core::CColor color(alpha, 255, 255, 255);
    const int x = (size.x - kWindowWidth) / 2;
    const int y = (size.y - kWindowHeight) / 3 + 20;
    renderer.DrawImageNineSlice(m_Window, mv::core::CRectF(float(x), float(y), float(kWindowWidth),
                                                           float(kWindowHeight)),
                                0, color);
    // The title spans the window less 40 px on each side, so it is 370 px wide and sits within the
    // light band.
    const mv::core::CRect title(x + 40, y + kTitleBandTop, kWindowWidth - 80, kTitleBandHeight);
    renderer.DrawTextString(m_TitleFont, m_Title, &title, kCentred, 0, &color, nullptr, nullptr, nullptr, 0,
                            0);
    CMinigameFullScrBtn::DrawFrame(renderer, m_Button, m_ButtonRect, m_ButtonState, color);
    renderer.DrawTextString(m_ButtonFont, m_ButtonText, &m_ButtonRect, kCentred, 0, &color, nullptr, nullptr,
                            nullptr, 0, 0);
}

bool CHogRewardPanel::OnMouseMove(const mv::core::CPoint& point, bool enabled)
{
    // The button rectangle is matched after taking the scene shift off x. When the panel is
    // disabled, the state drops to 0 and the hand cursor is not set.
    const bool over = enabled && m_ButtonRect.Contains(point.x - GetSceneShift(), point.y);
    m_ButtonState = over ? 1 : 0;
    if (over)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    return over;
}

} // namespace game
