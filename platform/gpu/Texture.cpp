/*
 * Guards a one-level lock cycle: LockRect refuses a second lock or any level but 0, refreshes
 * render targets through ReadBack, then hands out the staging buffer; UnlockRect clears the lock
 * and uploads unless the lock was read-only.
 */
#include "platform/gpu/Texture.h"

#include "core/Log.h"

namespace plat::gpu
{

// The staging buffer is sized once, as RowPitch bytes per row times RowCount rows, both taken from
// the format.
CTexture::CTexture(CDevice* device, const SSurfaceDesc& desc)
    : CDeviceObject(device), m_Desc(desc),
      m_Staging(size_t(RowPitch(desc.format, desc.width)) * RowCount(desc.format, desc.height))
{
}

HResult CTexture::GetLevelDesc(uint32_t level, SSurfaceDesc& desc) const
{
    if (level != 0)
        return kErrInvalidCall;
    desc = m_Desc;
    return kOk;
}

HResult CTexture::LockRect(uint32_t level, SLockedRect& locked, uint32_t flags)
{
    if (level != 0 || m_Locked)
    {
        mv::core::CLog::Instance().Write("gpu", 2, "LockRect: level %u, already locked %d", level, m_Locked);
        return kErrInvalidCall;
    }
    if (IsRenderTarget() && !ReadBack())
        return kErrFail;
    m_Locked = true;
    m_LockReadOnly = (flags & LOCK_READONLY) != 0;
    locked.pitch = static_cast<int32_t>(RowPitch(m_Desc.format, m_Desc.width));
    locked.bits = m_Staging.data();
    return kOk;
}

HResult CTexture::UnlockRect(uint32_t level)
{
    if (level != 0 || !m_Locked)
        return kErrInvalidCall;
    // The lock is cleared before Upload, so a failed upload still leaves the texture free to lock
    // again.
    m_Locked = false;
    if (m_LockReadOnly)
        return kOk;
    return Upload() ? kOk : kErrFail;
}

} // namespace plat::gpu
