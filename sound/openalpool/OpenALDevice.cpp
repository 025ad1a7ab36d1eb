#include "sound/openalpool/OpenALDevice.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "sound/DeviceChangeNotifier.h"
#include "sound/SoundClock.h"
#include "sound/SoundFileAccess.h"
#include "sound/openalpool/OpenALPool.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace mv::sound
{

namespace
{

// Part of the error texts: where the failing check stands.
constexpr const char* kSourcePath = "./sound/openalpool";

// Read without a lock by the main thread (Acquire) while a device change replaces them.
std::atomic<ALCdevice*> g_Device{nullptr};
std::atomic<ALCcontext*> g_Context{nullptr};
int g_LoopbackFrequency = 0;
std::atomic<bool> g_Loopback{false};

// How long the game plays before the player is told it is silent: told at once, the box stood over a
// window that had drawn nothing yet (the first logo fades in from black).
constexpr float kNoDeviceWarningDelayMs = 1500.0f;
// Set by whichever thread failed to open the device; the main thread then counts the game time on
// its clock until the warning shows.
std::atomic<bool> g_WarningDue{false};
std::unique_ptr<CSoundClock> g_WarningClock;

void ShowNoDeviceWarning()
{
    // The player must learn that the game will be silent, even when message boxes are quiet.
    const bool quiet = diag::IsQuietMode();
    diag::SetQuietMode(false);
    diag::ShowMessageBox("Warning", "Cannot initialize audio subsystem.");
    diag::SetQuietMode(quiet);
}

// Why no device: OpenAL's own word, and what it was asked to open.
void LogOpenFailure(ALCenum error)
{
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    core::CLog::Instance().Write("sound", 3,
                                 "the sound device cannot be opened: %s (default device '%s', "
                                 "ALSOFT_DRIVERS=%s); the game plays without sound",
                                 alcGetString(nullptr, error), name ? name : "",
                                 drivers ? drivers : "(not set)");
}

void SetListener()
{
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
}

ALCdevice* OpenDevice()
{
    if (g_LoopbackFrequency <= 0)
        return alcOpenDevice(nullptr);
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open != nullptr ? open(nullptr) : nullptr;
}

struct SOpenedDevice
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Why the device did not open, asked on the thread that opened it.
    ALCenum openError = ALC_NO_ERROR;
};

// A context error stays with the device until the main thread asks for it.
SOpenedDevice OpenDeviceAndContext()
{
    SOpenedDevice opened;
    alcGetError(nullptr);
    opened.device = OpenDevice();
    if (opened.device == nullptr)
    {
        opened.openError = alcGetError(nullptr);
        return opened;
    }
    const ALCint loopback[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               g_LoopbackFrequency,
                               0};
    opened.context = alcCreateContext(opened.device, g_LoopbackFrequency > 0 ? loopback : nullptr);
    return opened;
}

// The device a worker opens ahead of the first InitAudioDevice. One never taken is closed when the
// device shuts down, or at exit.
class CEarlyOpening
{
public:
    ~CEarlyOpening() { Drop(); }

    bool IsRunning() const { return m_Worker.joinable(); }
    void Begin()
    {
        m_Worker = std::thread([this] { m_Opened = OpenDeviceAndContext(); });
    }
    SOpenedDevice Take()
    {
        m_Worker.join();
        return std::exchange(m_Opened, SOpenedDevice());
    }
    void Drop()
    {
        if (!IsRunning())
            return;
        const SOpenedDevice opened = Take();
        if (opened.context != nullptr)
            alcDestroyContext(opened.context);
        if (opened.device != nullptr)
            alcCloseDevice(opened.device);
    }

private:
    std::thread m_Worker;
    SOpenedDevice m_Opened;
};

CEarlyOpening g_EarlyOpening;

} // namespace

void BeginOpeningAudioDevice()
{
    if (!g_EarlyOpening.IsRunning() && !HasAudioDevice())
        g_EarlyOpening.Begin();
}

void UseLoopbackDevice(int frequency)
{
    g_LoopbackFrequency = frequency;
}

bool RenderLoopback(int16_t* samples, int frames)
{
    ALCdevice* device = g_Device.load();
    if (!g_Loopback || device == nullptr)
        return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (render == nullptr)
        return false;
    render(device, samples, frames);
    return true;
}

bool CheckAlcError(int line)
{
    ALCdevice* device = g_Device.load();
    const ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR)
        return true;
    diag::ShowMessageBoxF("OpenAL ALC error", "%s\nFile %s, line %i.", alcGetString(device, error),
                          kSourcePath, line);
    return false;
}

bool CheckAlError(int line)
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return true;
    diag::ShowMessageBoxF("OpenAL error", "%s\nFile %s, line %i.", alGetString(error), kSourcePath, line);
    return false;
}

bool HasAudioDevice()
{
    return g_Device.load() != nullptr;
}

bool HasAudioContext()
{
    return g_Context.load() != nullptr;
}

bool InitAudioDevice(bool first)
{
    bool ready = false;
    const SOpenedDevice opened =
        first && g_EarlyOpening.IsRunning() ? g_EarlyOpening.Take() : OpenDeviceAndContext();
    g_Device = opened.device;
    g_Loopback = opened.device != nullptr && g_LoopbackFrequency > 0;
    if (opened.device != nullptr)
    {
        if (CheckAlcError(__LINE__) && opened.context != nullptr)
        {
            alcMakeContextCurrent(opened.context);
            g_Context = opened.context;
            SetListener();
            ready = true;
        }
    }
    else
    {
        LogOpenFailure(opened.openError);
        g_WarningDue = true;
    }
    if (first)
    {
        RouteStreamsToSoundFiles();
        COpenALPool::Create();
        DeviceChangeNotifier::Instance().SetListener(&OnAudioDeviceChanged);
        DeviceChangeNotifier::Instance().StartWatching();
    }
    return ready;
}

void ShowDueDeviceWarning()
{
    if (!g_WarningDue)
        return;
    if (!g_WarningClock)
        g_WarningClock = std::make_unique<CSoundClock>();
    if (g_WarningClock->GetTime() < kNoDeviceWarningDelayMs)
        return;
    g_WarningDue = false;
    g_WarningClock.reset();
    ShowNoDeviceWarning();
}

void ShutdownAudioDevice(bool destroyPool)
{
    g_EarlyOpening.Drop();
    if (destroyPool)
    {
        g_WarningClock.reset();
        // The watcher thread reopens devices; it must be gone before the pool and the device.
        DeviceChangeNotifier::Instance().StopWatching();
        COpenALPool::Destroy();
    }
    if (ALCcontext* context = g_Context.exchange(nullptr))
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (ALCdevice* device = g_Device.exchange(nullptr))
        alcCloseDevice(device);
}

void OnAudioDeviceChanged()
{
    COpenALPool* pool = COpenALPool::Instance();
    if (pool == nullptr)
        return;
    pool->PauseAll();
    ShutdownAudioDevice(false);
    InitAudioDevice(false);
    pool->ResumeAll();
}

} // namespace mv::sound
