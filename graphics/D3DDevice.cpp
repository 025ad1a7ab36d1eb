/*
 * Holds the process-wide graphics device in a Loki singleton. The adapter is made lazily through a
 * replaceable factory, and the device is created on the first CreateOrReset and reset in place on
 * later ones. CheckResult returns true on failure, so callers write "if (CheckResult(...)) return
 * false". Release drops the device before the adapter whose CreateDevice made it.
 */
#include "graphics/D3DDevice.h"

#include "core/Log.h"
#include "platform/gpu/Adapter.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/GlAdapter.h"

#include <loki/Singleton.h>

namespace mv::graphics
{

using namespace plat::gpu;

namespace
{

using DeviceHolder =
    Loki::SingletonHolder<CD3DDevice, Loki::CreateUsingNew, Loki::DefaultLifetime, Loki::SingleThreaded>;

} // namespace

bool CheckResult(HResult hr, const char* what, int level)
{
    if (!Failed(hr))
        return false;
    mv::core::CLog::Instance().Write("graphics", level, "%s failed, result: %x", what,
                                     static_cast<uint32_t>(hr));
    return true;
}

CD3DDevice* CD3DDevice::Instance()
{
    return &DeviceHolder::Instance();
}

CD3DDevice::CD3DDevice() : m_AdapterFactory([] { return std::make_unique<CGlAdapter>(); }) {}

CD3DDevice::~CD3DDevice()
{
    Release(false);
}

CAdapter* CD3DDevice::GetAdapter()
{
    if (!m_Adapter && m_AdapterFactory)
        m_Adapter = m_AdapterFactory();
    return m_Adapter.get();
}

bool CD3DDevice::CreateOrReset(CContext* window, uint32_t width, uint32_t height, bool fullscreen)
{
    if (!GetAdapter())
        return false;
    SPresentParams params;
    params.backBufferFormat = FMT_X8R8G8B8;
    params.windowed = !fullscreen;
    params.lockableBackBuffer = m_BackBufferReadable;
    // Only full screen sets an explicit back-buffer size; windowed leaves width and height at
    // their SPresentParams defaults.
    if (fullscreen)
    {
        params.backBufferWidth = width;
        params.backBufferHeight = height;
    }
    // The first call creates the device; later calls reset the existing object with the new
    // parameters, so m_Device keeps pointing at the same device.
    if (!m_Device)
    {
        if (CheckResult(m_Adapter->CreateDevice(window, params, m_Device), "Create D3D device", 3))
            return false;
    }
    else if (CheckResult(m_Device->Reset(params), "Reset D3D device", 3))
        return false;
    // Capabilities are read again after every create or reset, and a failure there also makes the
    // whole call return false.
    return !CheckResult(m_Device->GetDeviceCaps(m_Caps), "Get device capabilities", 3);
}

void CD3DDevice::Release(bool keepDevice)
{
    if (keepDevice)
        return;
    m_Device.reset();
    m_Adapter.reset();
}

} // namespace mv::graphics
