/*
 * Forwards the short Draw overloads to the virtual one, with opaque white and, when no size is
 * given, negative sizes.
 */
#include "graphics/video/Video.h"

#include "core/Color.h"

namespace mv::graphics
{

void CVideo::Draw(CRenderer* renderer, float x, float y, float width, float height)
{
    Draw(renderer, x, y, width, height, mv::core::CColor(0xFFFFFFFFu));
}

void CVideo::Draw(CRenderer* renderer, float x, float y)
{
    Draw(renderer, x, y, -1.0f, -1.0f);
}

} // namespace mv::graphics
