#pragma once

#include "core/Rect.h"

#include <cstdint>
#include <string>

namespace mv::core
{
class CColor;
class CPoint;
} // namespace mv::core

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics

namespace game
{

// A texture button of one line of text: the texture holds four frames side by side (0 normal,
// 1 hovered). Puzzles show their hint text with it; HUD panels use it for buttons of their own.
class CMinigameFullScrBtn
{
public:
    virtual ~CMinigameFullScrBtn() = default;

    // Looks the texture, font and text up and centres the button on (centreX, centreY).
    virtual void Init(const char* texture, const char* font, int textId, int centreX, int centreY);
    virtual void Update() {}
    virtual void Render(mv::graphics::CRenderer& renderer);
    virtual bool HitTest(const mv::core::CPoint& point) const;
    // Hovered (hand cursor) while inside.
    virtual bool OnMouseMove(const mv::core::CPoint& point);
    // The pointer went to something drawn over the button.
    void OnMouseLeave() { m_Hovered = false; }

    const mv::core::CRect& GetRect() const { return m_Rect; }
    bool IsHovered() const { return m_Hovered; }

    // Frame `frame` of a four-frame texture stretched into `rect`.
    static void DrawFrame(mv::graphics::CRenderer& renderer, const mv::graphics::CTexture* texture,
                          const mv::core::CRect& rect, int frame, const mv::core::CColor& color);
    // The width of one of the four frames.
    static int FrameWidth(const mv::graphics::CTexture* texture);

private:
    bool m_Hovered = false;
    std::u16string m_Text;
    const mv::graphics::CFont* m_Font = nullptr;
    const mv::graphics::CTexture* m_Texture = nullptr;
    mv::core::CRect m_Rect;
};

} // namespace game
