#pragma once

#include "platform/gpu/Adapter.h"

#include <vector>

namespace plat::gpu
{

class CFakeDevice;

// An adapter with a display-mode list set by the test; its devices are CFakeDevice.
class CFakeAdapter : public CAdapter
{
public:
    void SetModes(const std::vector<SDisplayMode>& modes) { m_Modes = modes; }
    // The next CreateDevice fails with this result (kOk: succeeds).
    void SetCreateResult(HResult result) { m_CreateResult = result; }
    // The last device made, still owned by whoever took it.
    CFakeDevice* GetLastDevice() const { return m_LastDevice; }

    uint32_t GetAdapterModeCount(uint32_t format) const override;
    HResult EnumAdapterModes(uint32_t format, uint32_t index, SDisplayMode& mode) const override;
    // The context is not used and may be null.
    HResult CreateDevice(CContext* context, const SPresentParams& params,
                         std::unique_ptr<CDevice>& device) override;

private:
    std::vector<SDisplayMode> m_Modes;
    HResult m_CreateResult = kOk;
    CFakeDevice* m_LastDevice = nullptr;
};

} // namespace plat::gpu
