#pragma once

#include "platform/gpu/GpuTypes.h"

#include <memory>

namespace plat::gpu
{

class CContext;
class CDevice;

// The display adapter: lists the display modes and makes devices. It exists before any device, so
// the engine can list modes before it opens one.
class CAdapter
{
public:
    virtual ~CAdapter() = default;

    // Modes of the format (only FMT_X8R8G8B8 has any), one per size and refresh rate.
    virtual uint32_t GetAdapterModeCount(uint32_t format) const = 0;
    virtual HResult EnumAdapterModes(uint32_t format, uint32_t index, SDisplayMode& mode) const = 0;
    // A device drawing with the context (which must outlive it), reset for the parameters.
    virtual HResult CreateDevice(CContext* context, const SPresentParams& params,
                                 std::unique_ptr<CDevice>& device) = 0;
};

} // namespace plat::gpu
