/*
 * Declares the developer statistics overlay, whose text and bar parts are shown and hidden
 * independently; Render does nothing while both are off.
 */
#pragma once

#include <cstdint>
#include <string>

namespace mv::graphics
{
class CFont;
class CRenderer;
} // namespace mv::graphics

namespace game
{

// Frame rate and particle fill-rate figures drawn over the screen for the developers.
class CStatisticsOverlay
{
public:
    explicit CStatisticsOverlay(const char* fontName);

    void ShowText() { m_TextShown = true; }
    void HideText() { m_TextShown = false; }
    bool IsTextShown() const { return m_TextShown; }
    void ShowBar() { m_BarShown = true; }
    void HideBar() { m_BarShown = false; }
    bool IsBarShown() const { return m_BarShown; }

    void Render(mv::graphics::CRenderer& renderer);

private:
    void Refresh();
    void RenderText(mv::graphics::CRenderer& renderer);
    void RenderBar(mv::graphics::CRenderer& renderer);

    bool m_BarShown = false;
    bool m_TextShown = false;
    // The number of frames counted in the last completed refresh period.
    uint32_t m_FramesPerSecond = 0;
    uint32_t m_FramesCounted = 0;
    // Stored as given, so the caller's string must stay valid until the font has been found.
    const char* m_FontName;
    // Starts 1000 below zero so that the first Render refreshes the figures at once.
    float m_LastRefresh = -1000.0f;
    const mv::graphics::CFont* m_Font = nullptr;
    std::u16string m_ParticleText;
    std::u16string m_FrameText;
};

} // namespace game
