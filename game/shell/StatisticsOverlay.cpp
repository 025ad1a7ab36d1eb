/*
 * Draws developer statistics over the screen: a text block at the top left with the particle
 * fill-rate and source-pixel averages above the frame rate, and a load bar at the top right.
 * Render counts each frame through Refresh, which rebuilds the cached strings at most once per
 * 1000 units of the time system's clock. The font is looked up on the first render that needs it
 * and looked up again on each render until it is found. Nothing is counted or drawn while both
 * parts are hidden.
 */
#include "game/shell/StatisticsOverlay.h"

#include "anim/ParticleWorkloadStats.h"
#include "core/Application.h"
#include "core/Color.h"
#include "core/FontManager.h"
#include "core/Point.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "core/TextFormat.h"
#include "core/TimeSystem.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"

#include <algorithm>

namespace game
{

namespace
{

// The fill rate that fills the bar to 100%; the bar turns yellow from 70% of it and red from 100%.
constexpr float kFullLoad = 7000000.0f;
constexpr float kBarWidth = 100.0f;
constexpr float kPanelWidth = 114.0f;

std::u16string Format(const char16_t* format, double first, double second)
{
    // The text goes through a fixed buffer of 128 characters.
    char16_t buffer[128];
    mv::core::FormatWide(buffer, 128, format, first, second);
    return buffer;
}

// Measured text on an opaque black rectangle of its size; returns the height.
int DrawBoxedText(mv::graphics::CRenderer& renderer, const mv::graphics::CFont* font,
                  const std::u16string& text, int y)
{
    mv::core::CPoint size;
    // The measured size gives both the black background quad and the rectangle the text is drawn
    // in.
    renderer.GetTextRender().MeasureText(font, text.c_str(), nullptr, 0, 0, size);
    renderer.FillQuad(mv::core::CQuad(0.0f, float(y), float(size.x), float(size.y)),
                      mv::core::CColor(0xFF000000u));
    const mv::core::CRect rect(0, y, size.x, size.y);
    const mv::core::CColor white(0xFFFFFFFFu);
    renderer.DrawTextString(font, text, &rect, 0, 0, &white, nullptr, nullptr, nullptr, 0, 0);
    // Returning the height lets the caller stack the next block directly below this one.
    return size.y;
}

} // namespace

CStatisticsOverlay::CStatisticsOverlay(const char* fontName) : m_FontName(fontName) {}

void CStatisticsOverlay::Render(mv::graphics::CRenderer& renderer)
{
    // While both parts are hidden, frames are not counted, so the first figure after showing
    // counts only frames rendered while shown.
    if (!m_TextShown && !m_BarShown)
        return;
    // Refresh runs before the font lookup, so frames are counted even while the font is still
    // missing.
    Refresh();
    if (!m_Font)
        m_Font = mv::core::CFontManager::Instance().FindResource(m_FontName);
    if (!m_Font)
        return;
    if (m_TextShown)
        RenderText(renderer);
    if (m_BarShown)
        RenderBar(renderer);
}

void CStatisticsOverlay::Refresh()
{
    ++m_FramesCounted;
    const float now = static_cast<float>(mv::core::CApplication::GetTimeSystem().GetTime());
    // m_LastRefresh starts at -1000, so the first call at any time of 0 or more refreshes at once.
    if (now < m_LastRefresh + 1000.0f)
        return;
    const auto& stats = mv::misc::anim::CParticleWorkloadStats::Instance();
    m_ParticleText = Format(u"particles fillrate: %12.0f\nparticles source pixels: %12.0f",
                            stats.GetAverageFillrate(), stats.GetAverageSourcePixels());
    // The frames rendered since the last refresh become the FPS figure; for example 60 frames give
    // "FPS:  60, frame time: 16.67".
    m_FramesPerSecond = m_FramesCounted;
    m_FramesCounted = 0;
    char16_t buffer[64];
    mv::core::FormatWide(buffer, 64, u"FPS: %3i, frame time: %3.2f", static_cast<int>(m_FramesPerSecond),
                         m_FramesPerSecond ? 1000.0 / m_FramesPerSecond : 0.0);
    m_FrameText = buffer;
    m_LastRefresh = now;
}

void CStatisticsOverlay::RenderText(mv::graphics::CRenderer& renderer)
{
    const int height = DrawBoxedText(renderer, m_Font, m_ParticleText, 0);
    DrawBoxedText(renderer, m_Font, m_FrameText, height);
}

void CStatisticsOverlay::RenderBar(mv::graphics::CRenderer& renderer)
{
    // Example: an average fill rate of 3,500,000 gives a load of 0.5, a green bar 50 pixels wide
    // and " 50%".
    const float load = mv::misc::anim::CParticleWorkloadStats::Instance().GetAverageFillrate() / kFullLoad;
    const uint32_t colour = load >= 1.0f ? 0xFFFF0000u : load >= 0.7f ? 0xFFFFFF00u : 0xFF00FF00u;
    uint32_t designWidth = 0, designHeight = 0;
    renderer.GetSourceSize(designWidth, designHeight);
    // The panel is anchored to the right edge of the renderer's source size, so it follows the
    // design width.
    const float x = static_cast<float>(designWidth) - kPanelWidth;
    // The height covers the 25-pixel bar drawn at y 2 and the percentage text drawn from y 29.
    renderer.FillQuad(mv::core::CQuad(x, 0.0f, kPanelWidth, float(m_Font->GetPixHeight() + 31)),
                      mv::core::CColor(0xFF000000u));
    // The filled part is clamped to the bar width, while the outline is always drawn full width to
    // show the scale.
    const float width = std::min(load * kBarWidth, kBarWidth);
    renderer.FillQuad(mv::core::CQuad(x + 2.0f, 2.0f, width, 25.0f), mv::core::CColor(colour));
    renderer.DrawRect(mv::core::CRectF(x + 2.0f, 2.0f, kBarWidth, 25.0f), mv::core::CColor(colour));
    char16_t percent[32];
    // The percentage is not clamped, so an overload shows values above 100.
    mv::core::FormatWide(percent, 32, u"%5.0f%%", static_cast<double>(load * 100.0f));
    const mv::core::CColor white(0xFFFFFFFFu);
    renderer.DrawTextAligned(m_Font, percent, x + 2.0f, 29.0f, 2, 2, 0.0f, &white, nullptr);
}

} // namespace game
