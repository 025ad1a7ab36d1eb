#pragma once

#include "core/PointF.h"
#include "core/RectF.h"

#include <functional>
#include <memory>

namespace mv::graphics
{
class CRenderer;
}

namespace mv::gui
{

// What the image widgets need of a sprite: a texture by name, a draw rectangle in the widget's
// space, and drawing. The sprites live in the graphics layer; the application installs a maker that
// wraps them. Until then images are empty: no texture, nothing drawn.
class CImageSource
{
public:
    virtual ~CImageSource() = default;

    virtual std::unique_ptr<CImageSource> Clone() const = 0;
    // With `reset`, frames and clock restart and the rectangle becomes the texture's size at (0, 0).
    // A name that names no texture leaves the image without one.
    virtual void SetTexture(const char* textureName, bool reset) = 0;
    virtual core::CRectF GetRect() const = 0;
    // A width or height of 0 takes the texture's.
    virtual void SetRect(float x, float y, float width, float height) = 0;
    // (0, 0) without a texture.
    virtual core::CPointF GetTextureSize() const = 0;
    // Draws into the rectangle with the image's own matrix.
    virtual void Render(graphics::CRenderer* renderer) = 0;
};

// Makes the image of a texture name (the name may be empty).
using ImageSourceMaker = std::function<std::unique_ptr<CImageSource>(const char* textureName)>;

// An empty maker puts the empty images back.
void SetImageSourceMaker(ImageSourceMaker maker);
std::unique_ptr<CImageSource> MakeImageSource(const char* textureName);

} // namespace mv::gui
