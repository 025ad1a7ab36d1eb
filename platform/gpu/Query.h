#pragma once

#include "platform/gpu/DeviceObject.h"
#include "platform/gpu/GpuTypes.h"

namespace plat::gpu
{

// An event query: issued at the end of a frame, it answers kFalse from GetData until the device has
// finished every command given before it, then kOk.
class CQuery : public CDeviceObject
{
public:
    using CDeviceObject::CDeviceObject;

    virtual HResult Issue(uint32_t flags) = 0;
    // Writes a 1-byte "done" flag into data when size allows; flags are GETDATA_*.
    virtual HResult GetData(void* data, uint32_t size, uint32_t flags) = 0;
    // Blocks, without spinning, until the device has finished every command given before the last
    // Issue; kOk when it has.
    virtual HResult Wait() = 0;
};

} // namespace plat::gpu
