#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace plat
{

// Watches the default playback device on a thread of its own: about once a second it reads the
// name of OpenAL's default output device and whether the device in use is still connected, and
// reports a changed id through the callback, on the watcher's thread.
class CAudioDeviceWatcher
{
public:
    using Callback = void (*)(const char* deviceId, void* user);
    // What the watcher asks of the audio system: the default output device's name, and whether the
    // device in use still plays. Tests put their own in place of OpenAL's.
    struct SDeviceProbe
    {
        std::string (*readDefaultName)();
        bool (*isCurrentConnected)();
    };
    static SDeviceProbe OpenAlProbe();

    CAudioDeviceWatcher() : m_Probe(OpenAlProbe()) {}
    explicit CAudioDeviceWatcher(const SDeviceProbe& probe) : m_Probe(probe) {}
    ~CAudioDeviceWatcher();
    CAudioDeviceWatcher(const CAudioDeviceWatcher&) = delete;
    CAudioDeviceWatcher& operator=(const CAudioDeviceWatcher&) = delete;

    // The id seen now is the starting point: only later changes are reported.
    void Start(Callback callback, void* user, uint32_t periodMs = 1000);
    // Waits for a report in progress and ends the thread.
    void Stop();

private:
    void Run();
    // The default device's name; while the device in use reports itself disconnected, the name
    // with a mark that differs for every loss, so that each loss is reported once.
    std::string ReadDeviceId();

    SDeviceProbe m_Probe;
    Callback m_Callback = nullptr;
    void* m_User = nullptr;
    uint32_t m_PeriodMs = 1000;
    std::string m_LastId;
    bool m_Disconnected = false;
    uint32_t m_Losses = 0;
    bool m_Stopping = false;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::thread m_Thread;
};

} // namespace plat
