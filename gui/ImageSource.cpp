#include "gui/ImageSource.h"

#include <utility>

namespace mv::gui
{

namespace
{

// An image without a texture: it keeps its rectangle and draws nothing.
class CEmptyImage : public CImageSource
{
public:
    std::unique_ptr<CImageSource> Clone() const override { return std::make_unique<CEmptyImage>(*this); }
    void SetTexture(const char*, bool reset) override
    {
        if (reset)
            m_Rect = core::CRectF();
    }
    core::CRectF GetRect() const override { return m_Rect; }
    void SetRect(float x, float y, float width, float height) override
    {
        m_Rect = core::CRectF(x, y, width, height);
    }
    core::CPointF GetTextureSize() const override { return core::CPointF(); }
    void Render(graphics::CRenderer*) override {}

private:
    core::CRectF m_Rect;
};

ImageSourceMaker& Maker()
{
    static ImageSourceMaker maker;
    return maker;
}

} // namespace

void SetImageSourceMaker(ImageSourceMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<CImageSource> MakeImageSource(const char* textureName)
{
    if (Maker())
    {
        if (std::unique_ptr<CImageSource> image = Maker()(textureName != nullptr ? textureName : ""))
            return image;
    }
    return std::make_unique<CEmptyImage>();
}

} // namespace mv::gui
