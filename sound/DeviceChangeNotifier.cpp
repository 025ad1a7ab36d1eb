/*
 * Filters the platform watcher's reports down to real changes of the default playback device and
 * passes each change to a single listener. The singleton lives in a function-local static and
 * stops its watcher when it is destroyed.
 */
#include "sound/DeviceChangeNotifier.h"

#include "core/TextConversion.h"
#include "platform/AudioDeviceWatcher.h"

namespace mv::sound
{

DeviceChangeNotifier& DeviceChangeNotifier::Instance()
{
    static DeviceChangeNotifier notifier;
    return notifier;
}

DeviceChangeNotifier::DeviceChangeNotifier() = default;

DeviceChangeNotifier::~DeviceChangeNotifier()
{
    StopWatching();
}

void DeviceChangeNotifier::StartWatching()
{
    // A repeated start keeps the running watcher.
    if (m_Watcher)
        return;
    m_Watcher = std::make_unique<plat::CAudioDeviceWatcher>();
    m_Watcher->Start(&DeviceChangeNotifier::OnWatcherReport, this);
}

void DeviceChangeNotifier::StopWatching()
{
    if (!m_Watcher)
        return;
    m_Watcher->Stop();
    m_Watcher.reset();
}

void DeviceChangeNotifier::OnWatcherReport(const char* deviceId, void* user)
{
    // A null id becomes the empty string; watcher reports always count as playback with role 0.
    const std::u16string id = core::Utf8ToWide(deviceId != nullptr ? deviceId : "");
    static_cast<DeviceChangeNotifier*>(user)->OnDefaultDeviceChanged(kRenderFlow, 0, id.c_str());
}

void DeviceChangeNotifier::OnDefaultDeviceChanged(int flow, int /*role*/, const char16_t* deviceId)
{
    core::CFixedWStringOf<124> id;
    id.Assign(deviceId != nullptr ? deviceId : u"");
    if (flow != kRenderFlow || id == m_LastDefaultDevice)
        return;
    // The last device is updated even when no listener is set, so a change seen then is not
    // reported later.
    m_LastDefaultDevice = id;
    if (Listener listener = m_Listener.load())
        listener();
}

} // namespace mv::sound
