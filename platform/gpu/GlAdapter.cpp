#include "platform/gpu/GlAdapter.h"

#include "platform/gpu/GlDevice.h"

#include "platform/Display.h"

#include "core/Log.h"

#include <SDL.h>

namespace plat::gpu
{

// The video subsystem is the process's: the adapter lists the modes of the display the game's
// window opens on, never of a driver SDL would fall back to on its own.
CGlAdapter::CGlAdapter()
{
    m_VideoReady = InitVideo();
    if (!m_VideoReady)
        mv::core::CLog::Instance().Write("gpu", 2, "no video subsystem, no display modes");
}

std::vector<SDisplayMode> CGlAdapter::ListModes() const
{
    std::vector<SDisplayMode> modes;
    const int count = m_VideoReady ? SDL_GetNumDisplayModes(0) : 0;
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode sdlMode = {};
        // Drivers without a real display (the offscreen one) list a mode of size 0, which no one can use.
        if (SDL_GetDisplayMode(0, i, &sdlMode) != 0 || sdlMode.w <= 0 || sdlMode.h <= 0)
            continue;
        SDisplayMode mode;
        mode.width = uint32_t(sdlMode.w);
        mode.height = uint32_t(sdlMode.h);
        mode.refreshRate = uint32_t(sdlMode.refresh_rate > 0 ? sdlMode.refresh_rate : 0);
        modes.push_back(mode);
    }
    return modes;
}

uint32_t CGlAdapter::GetAdapterModeCount(uint32_t format) const
{
    return format == FMT_X8R8G8B8 ? uint32_t(ListModes().size()) : 0;
}

HResult CGlAdapter::EnumAdapterModes(uint32_t format, uint32_t index, SDisplayMode& mode) const
{
    const std::vector<SDisplayMode> modes =
        format == FMT_X8R8G8B8 ? ListModes() : std::vector<SDisplayMode>();
    if (index >= modes.size())
        return kErrInvalidCall;
    mode = modes[index];
    return kOk;
}

HResult CGlAdapter::CreateDevice(CContext* context, const SPresentParams& params,
                                 std::unique_ptr<CDevice>& device)
{
    device.reset();
    if (!context)
        return kErrInvalidCall;
    auto glDevice = std::make_unique<CGlDevice>(*context);
    if (!glDevice->IsValid())
        return kErrNotAvailable;
    const HResult hr = glDevice->Reset(params);
    if (Failed(hr))
        return hr;
    device = std::move(glDevice);
    return kOk;
}

} // namespace plat::gpu
