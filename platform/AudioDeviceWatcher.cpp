/*
 * Watches the default output device through OpenAL. The probe pairs two free functions: one reads
 * the default device's name, the other reads whether the current device is still connected. Start
 * records the callback and the id seen now, then runs Run on a new thread. Run wakes each period
 * under the mutex until Stop sets the stop flag. Probing and the callback happen with the mutex
 * released.
 */
#include "platform/AudioDeviceWatcher.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>

namespace plat
{

namespace
{

std::string ReadDefaultDeviceName()
{
    // With the enumerate-all extension, the default among all output devices is asked for;
    // otherwise the basic default specifier is used.
    const bool allDevices = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* name =
        alcGetString(nullptr, allDevices ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
    // A null answer gives an empty name.
    return name != nullptr ? name : "";
}

// The device behind the current context still plays; true when there is none to lose.
bool IsCurrentDeviceConnected()
{
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    // Without a device or the disconnect extension, a loss cannot be seen, so the device counts as
    // connected.
    if (device == nullptr || alcIsExtensionPresent(device, "ALC_EXT_disconnect") != ALC_TRUE)
        return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

} // namespace

CAudioDeviceWatcher::SDeviceProbe CAudioDeviceWatcher::OpenAlProbe()
{
    return SDeviceProbe{&ReadDefaultDeviceName, &IsCurrentDeviceConnected};
}

CAudioDeviceWatcher::~CAudioDeviceWatcher()
{
    Stop();
}

void CAudioDeviceWatcher::Start(Callback callback, void* user, uint32_t periodMs)
{
    Stop();
    m_Callback = callback;
    m_User = user;
    m_PeriodMs = periodMs;
    m_Stopping = false;
    m_LastId = ReadDeviceId();
    m_Thread = std::thread(&CAudioDeviceWatcher::Run, this);
}

void CAudioDeviceWatcher::Stop()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

std::string CAudioDeviceWatcher::ReadDeviceId()
{
    const std::string name = m_Probe.readDefaultName();
    const bool connected = m_Probe.isCurrentConnected();
    if (!connected && !m_Disconnected)
        ++m_Losses;
    m_Disconnected = !connected;
    return connected ? name : name + "\n(disconnected " + std::to_string(m_Losses) + ")";
}

void CAudioDeviceWatcher::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // wait_for returns true only once m_Stopping is set, which ends the loop; a timeout without a
    // stop runs one round.
    while (!m_Wake.wait_for(lock, std::chrono::milliseconds(m_PeriodMs), [this] { return m_Stopping; }))
    {
        // Released so that Stop can set the flag while a probe or the callback runs.
        lock.unlock();
        const std::string id = ReadDeviceId();
        if (id != m_LastId)
        {
            m_Callback(id.c_str(), m_User);
            // The listener has moved to the new device; what it sees now is the new start.
            m_LastId = ReadDeviceId();
        }
        lock.lock();
    }
}

} // namespace plat
