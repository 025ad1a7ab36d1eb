#pragma once

#include "graphics/Sprite.h"
#include "gui/ImageSource.h"

#include <memory>

namespace mv::graphics
{

// The GUI's image over a sprite of the texture manager's textures.
class CSpriteImageSource : public gui::CImageSource
{
public:
    // An empty or unknown name gives an image without texture.
    explicit CSpriteImageSource(const char* textureName);
    // Null gives an image without texture.
    explicit CSpriteImageSource(CTexture* texture);

    std::unique_ptr<gui::CImageSource> Clone() const override;
    void SetTexture(const char* textureName, bool reset) override;
    bool HasTexture() const override { return m_Sprite.GetTexture() != nullptr; }
    core::CRectF GetRect() const override;
    void SetRect(float x, float y, float width, float height) override;
    core::CPointF GetTextureSize() const override;
    core::CRectF GetTextureArea() const override;
    void SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    core::CRect GetSourceRect() const override;
    uint32_t GetDrawFlags() const override { return m_Sprite.GetFlags(); }
    void SetDrawFlags(uint32_t flags) override { m_Sprite.SetFlags(flags); }
    bool IsOpaqueAt(int32_t x, int32_t y) const override;
    void Render(CRenderer* renderer) override;
    void RenderInRect(CRenderer* renderer, const core::CRectF& rect) override;

    const CSprite& GetSprite() const { return m_Sprite; }

private:
    // The frame shown now: the one at the clock's time for an animated texture, else -1 (the first).
    int CurrentFrame() const;

    CSprite m_Sprite;
};

// Makes the GUI's images sprites.
void InstallSpriteImageSource();

} // namespace mv::graphics
