/*
 * Serves a display-mode list set by the test, and only for X8R8G8B8, and builds fake devices that
 * pass through Reset with the given parameters before being handed over.
 */
#include "platform/gpu/FakeAdapter.h"

#include "platform/gpu/FakeDevice.h"

namespace plat::gpu
{

uint32_t CFakeAdapter::GetAdapterModeCount(uint32_t format) const
{
    return format == FMT_X8R8G8B8 ? uint32_t(m_Modes.size()) : 0;
}

HResult CFakeAdapter::EnumAdapterModes(uint32_t format, uint32_t index, SDisplayMode& mode) const
{
    if (index >= GetAdapterModeCount(format))
        return kErrInvalidCall;
    mode = m_Modes[index];
    return kOk;
}

HResult CFakeAdapter::CreateDevice(CContext*, const SPresentParams& params, std::unique_ptr<CDevice>& device)
{
    // The output is cleared first, so every failure path leaves it null.
    device.reset();
    if (Failed(m_CreateResult))
        return m_CreateResult;
    auto fake = std::make_unique<CFakeDevice>();
    const HResult hr = fake->Reset(params);
    if (Failed(hr))
        return hr;
    // Kept without ownership; it dangles once the taker destroys the device.
    m_LastDevice = fake.get();
    device = std::move(fake);
    return kOk;
}

} // namespace plat::gpu
