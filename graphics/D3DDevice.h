#pragma once

#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Loki
{
template <class T> struct CreateUsingNew;
}

namespace plat::gpu
{
class CAdapter;
class CContext;
class CDevice;
} // namespace plat::gpu

namespace mv::graphics
{

// Logs "<what> failed, result: <hr>" on channel "graphics" at the level when hr is a failure and
// returns true then; false on success.
bool CheckResult(plat::gpu::HResult hr, const char* what, int level);

// The process-wide holder of the adapter and the graphics device. Created on first use and destroyed
// at process exit; a use after that stops the program with "Dead Reference Detected". The device
// inside comes and goes with CreateOrReset and Release. Main thread only.
class CD3DDevice
{
public:
    using AdapterFactory = std::function<std::unique_ptr<plat::gpu::CAdapter>()>;

    static CD3DDevice* Instance();

    // How the adapter is made when one is needed; the OpenGL adapter unless a test installs a fake.
    void SetAdapterFactory(AdapterFactory factory) { m_AdapterFactory = std::move(factory); }
    // The adapter, made on first need; null when it cannot be made.
    plat::gpu::CAdapter* GetAdapter();

    // Whether devices made or reset from now on keep their frames readable (CRenderer's
    // CaptureBackBuffer). Readable by default; a program that never reads them lets the device draw
    // straight into the window.
    void SetBackBufferReadable(bool readable) { m_BackBufferReadable = readable; }
    // Creates the device drawing with the window's context, or resets the existing one, for the mode.
    // Windowed, the back buffer takes the context's client size.
    bool CreateOrReset(plat::gpu::CContext* window, uint32_t width, uint32_t height, bool fullscreen);
    // Keeps the device (before a reset) or drops the device and then the adapter.
    void Release(bool keepDevice);
    // Null when there is none; every user tests for null.
    plat::gpu::CDevice* GetDevice() const { return m_Device.get(); }
    const plat::gpu::SCaps& GetCaps() const { return m_Caps; }

private:
    friend struct Loki::CreateUsingNew<CD3DDevice>;
    CD3DDevice();
    ~CD3DDevice();
    CD3DDevice(const CD3DDevice&) = delete;
    CD3DDevice& operator=(const CD3DDevice&) = delete;

    AdapterFactory m_AdapterFactory;
    std::unique_ptr<plat::gpu::CAdapter> m_Adapter;
    std::unique_ptr<plat::gpu::CDevice> m_Device;
    plat::gpu::SCaps m_Caps;
    bool m_BackBufferReadable = true;
};

} // namespace mv::graphics
