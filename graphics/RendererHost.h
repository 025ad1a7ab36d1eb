#pragma once

#include <cstdint>

namespace mv::core
{
class CRectF;
class CPointF;
} // namespace mv::core

namespace mv::graphics
{

// What the renderer asks of the application that owns it. The renderer may not reach up into the
// application or the GUI, so the application installs an implementation (CRenderer::SetHost).
// Without a host the renderer keeps its own state and asks nothing.
class CRendererHost
{
public:
    virtual ~CRendererHost() = default;

    // The letterboxed area in window pixels and the window pixels per design unit, for the input
    // router, which maps mouse points back into design units.
    virtual void SetViewport(const mv::core::CRectF& viewport, const mv::core::CPointF& scale) = 0;
    // The client size the player asked for in windowed mode.
    virtual void GetWindowSize(uint32_t& width, uint32_t& height) = 0;
    // Applies a screen mode through the application (which recreates the window and calls the
    // renderer's SetScreenMode); full screen with size 0 x 0 means the desktop size.
    virtual bool SetScreenMode(bool fullscreen, bool is32Bit, uint32_t width, uint32_t height) = 0;
};

} // namespace mv::graphics
