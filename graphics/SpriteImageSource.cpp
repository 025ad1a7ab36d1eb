#include "graphics/SpriteImageSource.h"

#include "core/FixedString.h"

namespace mv::graphics
{

CSpriteImageSource::CSpriteImageSource(const char* textureName)
    : m_Sprite(core::CFixedString(textureName != nullptr ? textureName : ""))
{
}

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

void CSpriteImageSource::Render(CRenderer* renderer)
{
    if (renderer != nullptr)
        m_Sprite.Render(renderer);
}

void InstallSpriteImageSource()
{
    gui::SetImageSourceMaker([](const char* textureName) -> std::unique_ptr<gui::CImageSource>
                             { return std::make_unique<CSpriteImageSource>(textureName); });
}

} // namespace mv::graphics
