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

    std::unique_ptr<gui::CImageSource> Clone() const override;
    void SetTexture(const char* textureName, bool reset) override;
    core::CRectF GetRect() const override;
    void SetRect(float x, float y, float width, float height) override;
    core::CPointF GetTextureSize() const override;
    void Render(CRenderer* renderer) override;

    const CSprite& GetSprite() const { return m_Sprite; }

private:
    CSprite m_Sprite;
};

// Makes the GUI's images sprites.
void InstallSpriteImageSource();

} // namespace mv::graphics
