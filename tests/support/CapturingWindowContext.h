#pragma once

#include "platform/gpu/WindowContext.h"

#include <cstdint>
#include <vector>

namespace mvtest
{

// A window's context that keeps what each frame leaves in the window, read just before the swap,
// top row first: what a player sees when the device draws straight into the window.
class CCapturingWindowContext : public plat::gpu::CWindowContext
{
public:
    using plat::gpu::CWindowContext::CWindowContext;

    void SwapBuffers() override;

    std::vector<uint32_t> m_Frame;
};

} // namespace mvtest
