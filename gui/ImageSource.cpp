/*
 * Creates image sources through two replaceable makers, one taking a texture name and one taking a
 * texture object. When no maker is installed, or the maker returns null, callers get an empty
 * image. That image keeps its rectangle and flags but has no texture and draws nothing, so widgets
 * never hold a null image source.
 */
#include "gui/ImageSource.h"

#include <utility>

namespace mv::gui
{

namespace
{

// An image without a texture: it keeps its rectangle and flags and draws nothing.
class CEmptyImage : public CImageSource
{
public:
    std::unique_ptr<CImageSource> Clone() const override { return std::make_unique<CEmptyImage>(*this); }
    void SetTexture(const char*, bool reset) override
    {
        // Only a resetting texture assignment clears the kept rectangle; the name itself is
        // ignored.
        if (reset)
            m_Rect = core::CRectF();
    }
    bool HasTexture() const override { return false; }
    core::CRectF GetRect() const override { return m_Rect; }
    void SetRect(float x, float y, float width, float height) override
    {
        m_Rect = core::CRectF(x, y, width, height);
    }
    core::CPointF GetTextureSize() const override { return core::CPointF(); }
    core::CRectF GetTextureArea() const override { return core::CRectF(); }
    void SetSourceRect(int32_t, int32_t, int32_t, int32_t) override {}
    core::CRect GetSourceRect() const override { return core::CRect(); }
    uint32_t GetDrawFlags() const override { return m_Flags; }
    void SetDrawFlags(uint32_t flags) override { m_Flags = flags; }
    // Every point reports as transparent.
    bool IsOpaqueAt(int32_t, int32_t) const override { return false; }
    void Render(graphics::CRenderer*) override {}
    void RenderInRect(graphics::CRenderer*, const core::CRectF&) override {}

private:
    core::CRectF m_Rect;
    uint32_t m_Flags = 0;
};

ImageSourceMaker& Maker()
{
    // Function-local statics start empty, so every call takes the empty-image fallback until a
    // maker is installed.
    static ImageSourceMaker maker;
    return maker;
}

TextureImageSourceMaker& TextureMaker()
{
    static TextureImageSourceMaker maker;
    return maker;
}

} // namespace

void SetImageSourceMaker(ImageSourceMaker maker)
{
    // Replacing the maker affects only sources created afterwards.
    Maker() = std::move(maker);
}

void SetTextureImageSourceMaker(TextureImageSourceMaker maker)
{
    TextureMaker() = std::move(maker);
}

std::unique_ptr<CImageSource> MakeImageSource(const char* textureName)
{
    if (Maker())
    {
        // A null name is turned into an empty string before it reaches the maker.
        if (std::unique_ptr<CImageSource> image = Maker()(textureName != nullptr ? textureName : ""))
            return image;
    }
    return std::make_unique<CEmptyImage>();
}

std::unique_ptr<CImageSource> MakeImageSourceFromTexture(graphics::CTexture* texture)
{
    if (TextureMaker())
    {
        // A null result from the texture maker also falls through to the empty image.
        if (std::unique_ptr<CImageSource> image = TextureMaker()(texture))
            return image;
    }
    return std::make_unique<CEmptyImage>();
}

} // namespace mv::gui
