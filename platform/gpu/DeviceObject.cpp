/*
 * Each device object registers with its device when built and unregisters when destroyed; a null
 * device skips both.
 */
#include "platform/gpu/DeviceObject.h"

#include "platform/gpu/Device.h"

namespace plat::gpu
{

CDeviceObject::CDeviceObject(CDevice* device) : m_Device(device)
{
    if (m_Device)
        m_Device->AddObject(this);
}

CDeviceObject::~CDeviceObject()
{
    if (m_Device)
        m_Device->ForgetObject(this);
}

} // namespace plat::gpu
