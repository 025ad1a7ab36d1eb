#pragma once

#include "platform/gpu/Context.h"

namespace plat
{
class CWindow;
}

namespace plat::gpu
{

// The OpenGL context of the main window, for the device: the window must be created before the
// device uses it and must outlive the device.
class CWindowContext : public CContext
{
public:
    explicit CWindowContext(CWindow& window) : m_Window(window) {}

    bool MakeCurrent() override;
    void GetDrawableSize(uint32_t& width, uint32_t& height) const override;
    bool HasWindow() const override;
    void SwapBuffers() override;

private:
    CWindow& m_Window;
};

} // namespace plat::gpu
