#pragma once

#include "platform/gpu/RefCounted.h"

namespace plat::gpu
{

class CDevice;

// An object made by a device (texture, pixel shader, query). The device keeps a list of them so that,
// when it goes before them, it can drop what they hold on the device; the objects stay valid (empty)
// until their last reference goes.
class CDeviceObject : public CRefCounted
{
public:
    explicit CDeviceObject(CDevice* device);

    // Drops what the object holds on the device (GL names); called once, when the device goes.
    virtual void ReleaseDeviceObjects() {}
    CDevice* GetDevice() const { return m_Device; }

protected:
    ~CDeviceObject() override;

private:
    friend class CDevice;
    CDevice* m_Device;
};

} // namespace plat::gpu
