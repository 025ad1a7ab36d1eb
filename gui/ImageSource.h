#pragma once

#include "core/PointF.h"
#include "core/Rect.h"
#include "core/RectF.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace mv::graphics
{
class CRenderer;
class CTexture;
} // namespace mv::graphics

namespace mv::gui
{

// Draw flags of an image.
// Corners at their own size, edges and middle repeated.
constexpr uint32_t IMAGE_NINE_SLICE = 1;
// The draw rectangle is cut to whole units before drawing.
constexpr uint32_t IMAGE_WHOLE_PIXELS = 2;

// What the widgets need of a sprite: a texture by name, a draw rectangle in the widget's space, an
// optional source rectangle, draw flags, and drawing. The sprites live in the graphics layer; the
// application installs a maker that wraps them. Until then images are empty: no texture, nothing
// drawn.
class CImageSource
{
public:
    virtual ~CImageSource() = default;

    virtual std::unique_ptr<CImageSource> Clone() const = 0;
    // With `reset`, frames and clock restart and the rectangle becomes the texture's size at (0, 0).
    // A name that names no texture leaves the image without one.
    virtual void SetTexture(const char* textureName, bool reset) = 0;
    virtual bool HasTexture() const = 0;
    virtual core::CRectF GetRect() const = 0;
    // A width or height of 0 takes the texture's.
    virtual void SetRect(float x, float y, float width, float height) = 0;
    // (0, 0) without a texture.
    virtual core::CPointF GetTextureSize() const = 0;
    // The texture's area inside its surface in surface pixels; empty without a texture.
    virtual core::CRectF GetTextureArea() const = 0;
    // In surface pixels; a width or height of -1 removes it.
    virtual void SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // The source rectangle, or the current frame's; empty without a texture.
    virtual core::CRect GetSourceRect() const = 0;
    virtual uint32_t GetDrawFlags() const = 0;
    virtual void SetDrawFlags(uint32_t flags) = 0;
    // Whether the texture's pixel (x, y) of the frame shown now is not fully transparent; false
    // without a texture or outside it.
    virtual bool IsOpaqueAt(int32_t x, int32_t y) const = 0;
    // Draws into the rectangle with the image's own matrix.
    virtual void Render(graphics::CRenderer* renderer) = 0;
    // Draws into the given rectangle instead of its own.
    virtual void RenderInRect(graphics::CRenderer* renderer, const core::CRectF& rect) = 0;

    void AddDrawFlags(uint32_t flags) { SetDrawFlags(GetDrawFlags() | flags); }
};

// Makes the image of a texture name (the name may be empty).
using ImageSourceMaker = std::function<std::unique_ptr<CImageSource>(const char* textureName)>;
// Makes the image of a texture handle (may be null).
using TextureImageSourceMaker = std::function<std::unique_ptr<CImageSource>(graphics::CTexture* texture)>;

// An empty maker puts the empty images back.
void SetImageSourceMaker(ImageSourceMaker maker);
void SetTextureImageSourceMaker(TextureImageSourceMaker maker);
std::unique_ptr<CImageSource> MakeImageSource(const char* textureName);
std::unique_ptr<CImageSource> MakeImageSourceFromTexture(graphics::CTexture* texture);

} // namespace mv::gui
