#pragma once

#include "platform/gpu/DeviceObject.h"
#include "platform/gpu/GpuTypes.h"

#include <vector>

namespace plat::gpu
{

// A texture of one level. Its pixels are kept in a system-memory staging buffer: LockRect hands out
// that buffer (refreshed from the device first for render targets), UnlockRect sends it to the device
// unless the lock was read-only. Rows are stored top row first, as the engine writes them.
class CTexture : public CDeviceObject
{
public:
    CTexture(CDevice* device, const SSurfaceDesc& desc);

    const SSurfaceDesc& GetDesc() const { return m_Desc; }
    HResult GetLevelDesc(uint32_t level, SSurfaceDesc& desc) const;
    uint32_t GetLevelCount() const { return 1; }
    bool IsRenderTarget() const { return (m_Desc.usage & USAGE_RENDERTARGET) != 0; }

    // Locks the whole of level 0; flags are LOCK_* (only LOCK_READONLY changes anything).
    HResult LockRect(uint32_t level, SLockedRect& locked, uint32_t flags);
    HResult UnlockRect(uint32_t level);
    bool IsLocked() const { return m_Locked; }

protected:
    ~CTexture() override = default;

    // Sends the staging buffer to the device; the fake device has nothing to send.
    virtual bool Upload() { return true; }
    // Refreshes the staging buffer from the device (render targets, which the device draws into).
    virtual bool ReadBack() { return true; }

    SSurfaceDesc m_Desc;
    std::vector<uint8_t> m_Staging;

private:
    bool m_Locked = false;
    bool m_LockReadOnly = false;
};

} // namespace plat::gpu
