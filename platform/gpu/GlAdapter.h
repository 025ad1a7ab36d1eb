#pragma once

#include "platform/gpu/Adapter.h"

#include <vector>

namespace plat::gpu
{

// The adapter of the OpenGL device; modes come from the first display.
class CGlAdapter : public CAdapter
{
public:
    CGlAdapter();
    CGlAdapter(const CGlAdapter&) = delete;
    CGlAdapter& operator=(const CGlAdapter&) = delete;

    uint32_t GetAdapterModeCount(uint32_t format) const override;
    HResult EnumAdapterModes(uint32_t format, uint32_t index, SDisplayMode& mode) const override;
    HResult CreateDevice(CContext* context, const SPresentParams& params,
                         std::unique_ptr<CDevice>& device) override;

private:
    std::vector<SDisplayMode> ListModes() const;

    bool m_VideoReady = false;
};

} // namespace plat::gpu
