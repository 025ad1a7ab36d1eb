/*
 * Adapts a sprite to the GUI's image interface. Most methods pass straight to the one sprite
 * member; the rest derive GUI-shaped values from it and its texture: float sizes, pixel areas from
 * UV coordinates, and the frame an animated texture shows now. Opacity tests use the shared alpha
 * masks when they are loaded. Otherwise they read the texture's pixels back from the device into a
 * copy. InstallSpriteImageSource registers factories so that the GUI's images, made by name or
 * from a texture, are of this type.
 */
#include "graphics/SpriteImageSource.h"

#include "core/FixedString.h"
#include "core/Timer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureAlphaMasks.h"

namespace mv::graphics
{

// A null name is passed on as an empty string, so the sprite never receives a null pointer.
CSpriteImageSource::CSpriteImageSource(const char* textureName)
    : m_Sprite(core::CFixedString(textureName != nullptr ? textureName : ""))
{
}

CSpriteImageSource::CSpriteImageSource(CTexture* texture) : m_Sprite(texture) {}

std::unique_ptr<gui::CImageSource> CSpriteImageSource::Clone() const
{
    return std::make_unique<CSpriteImageSource>(*this);
}

void CSpriteImageSource::SetTexture(const char* textureName, bool reset)
{
    m_Sprite.SetTexture(core::CFixedString(textureName != nullptr ? textureName : ""), reset);
}

core::CRectF CSpriteImageSource::GetRect() const
{
    return m_Sprite.GetRect();
}

void CSpriteImageSource::SetRect(float x, float y, float width, float height)
{
    m_Sprite.SetRect(x, y, width, height);
}

core::CPointF CSpriteImageSource::GetTextureSize() const
{
    const core::CPoint size = m_Sprite.GetTextureSize();
    return core::CPointF(static_cast<float>(size.x), static_cast<float>(size.y));
}

core::CRectF CSpriteImageSource::GetTextureArea() const
{
    // The texture's part of its surface, in pixels: the UV rectangle scaled by the surface size. A
    // 512 x 256 surface with UV left 0.25, top 0, right 0.75 and bottom 0.5 gives x 128, y 0,
    // width 256, height 128. The result is empty without a texture or surface.
    const CTexture* texture = m_Sprite.GetTexture();
    if (texture == nullptr || texture->GetSurface() == nullptr)
        return core::CRectF();
    const float width = texture->GetSurface()->GetWidth();
    const float height = texture->GetSurface()->GetHeight();
    const SUVRect uv = texture->GetUVRect();
    return core::CRectF(width * uv.m_Left, height * uv.m_Top, (uv.m_Right - uv.m_Left) * width,
                        (uv.m_Bottom - uv.m_Top) * height);
}

void CSpriteImageSource::SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_Sprite.SetSourceRect(x, y, width, height);
}

core::CRect CSpriteImageSource::GetSourceRect() const
{
    if (m_Sprite.GetTexture() == nullptr)
        return core::CRect();
    // Four 16-bit values are widened into the rectangle; without a texture they are not read and
    // the empty rectangle is returned.
    const int16_t* source = m_Sprite.GetSourceRect();
    return core::CRect(source[0], source[1], source[2], source[3]);
}

int CSpriteImageSource::CurrentFrame() const
{
    const CTexture* texture = m_Sprite.GetTexture();
    if (!m_Sprite.IsAnimated() || m_Sprite.GetClock() == nullptr)
        return -1;
    return texture->GetFrameAtTime(m_Sprite.GetClock()->GetElapsed());
}

bool CSpriteImageSource::IsOpaqueAt(int32_t x, int32_t y) const
{
    CTexture* texture = m_Sprite.GetTexture();
    if (texture == nullptr)
        return false;
    const CTextureAlphaMasks& masks = CTextureAlphaMasks::Instance();
    // Loaded alpha masks answer without touching the texture's pixels.
    if (masks.IsLoaded())
        return masks.IsPixelOpaque(*texture, x, y);
    // Textures that live only on the device are read back into a copy once.
    CSurface* surface = texture->GetSurface();
    if (surface == nullptr)
        return false;
    // The read-back runs only when no copy exists yet, and it is not tried when making the copy
    // fails.
    if (surface->GetPixelCopy() == nullptr &&
        !(texture->EnsurePixelCopy() && texture->ReadPixelsFromDevice()))
        return false;
    // The frame is -1 for a still texture. A pixel counts as opaque when the top 8 bits of its
    // 32-bit word are non-zero, so any alpha above zero counts.
    const uint32_t* pixel = texture->GetPixelPtrConst(x, y, CurrentFrame());
    return pixel != nullptr && (*pixel >> 24) != 0;
}

void CSpriteImageSource::Render(CRenderer* renderer)
{
    // A null renderer draws nothing.
    if (renderer != nullptr)
        m_Sprite.Render(renderer);
}

void CSpriteImageSource::RenderInRect(CRenderer* renderer, const core::CRectF& rect)
{
    if (renderer != nullptr)
        m_Sprite.RenderInRect(renderer, rect);
}

void InstallSpriteImageSource()
{
    // Both GUI factories, by texture name and from a texture object, make images of this type.
    gui::SetImageSourceMaker([](const char* textureName) -> std::unique_ptr<gui::CImageSource>
                             { return std::make_unique<CSpriteImageSource>(textureName); });
    gui::SetTextureImageSourceMaker([](CTexture* texture) -> std::unique_ptr<gui::CImageSource>
                                    { return std::make_unique<CSpriteImageSource>(texture); });
}

} // namespace mv::graphics
