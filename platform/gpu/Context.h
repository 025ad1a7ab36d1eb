#pragma once

#include <cstdint>

namespace plat::gpu
{

// An OpenGL 3.3 core context the device draws with: the window's, or a headless one for tests.
// The device keeps its frames in its own back buffer and copies them to the window at Present, or
// draws straight into the window when its back buffer need not be read back.
class CContext
{
public:
    virtual ~CContext() = default;

    virtual bool MakeCurrent() = 0;
    // Size in pixels of what the context shows: the window's client area.
    virtual void GetDrawableSize(uint32_t& width, uint32_t& height) const = 0;
    // False when there is no window: Present then leaves the frame in the back buffer only.
    virtual bool HasWindow() const = 0;
    virtual void SwapBuffers() = 0;
};

} // namespace plat::gpu
