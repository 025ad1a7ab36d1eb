#pragma once

#include "core/FixedWString.h"

#include <atomic>
#include <memory>

namespace plat
{
class CAudioDeviceWatcher;
}

namespace mv::sound
{

// Tells the sound subsystem when the system's default playback device really changes, so that the
// channels can move to it. Reports come from the platform's device watcher on its own thread; the
// listener runs there.
class DeviceChangeNotifier
{
public:
    using Listener = void (*)();
    static constexpr int kRenderFlow = 0;

    static DeviceChangeNotifier& Instance();

    ~DeviceChangeNotifier();
    DeviceChangeNotifier(const DeviceChangeNotifier&) = delete;
    DeviceChangeNotifier& operator=(const DeviceChangeNotifier&) = delete;

    void SetListener(Listener listener) { m_Listener = listener; }
    // Starts and stops the reports; without a watcher no report ever comes and nothing else changes.
    void StartWatching();
    void StopWatching();

    // A report that the default device of a flow (0 playback, 1 capture) and role is now `deviceId`
    // (null: none). Calls the listener when the playback device differs from the last one reported;
    // each role reports the same change, so only the first of them passes.
    void OnDefaultDeviceChanged(int flow, int role, const char16_t* deviceId);

private:
    DeviceChangeNotifier();
    static void OnWatcherReport(const char* deviceId, void* user);

    std::atomic<Listener> m_Listener{nullptr};
    core::CFixedWStringOf<124> m_LastDefaultDevice;
    std::unique_ptr<plat::CAudioDeviceWatcher> m_Watcher;
};

} // namespace mv::sound
