#pragma once

#include "sound/openalpool/SoundLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace mv::sound
{

class COpenALChannel;

// The fixed set of 64 streaming channels and the thread that refills them every 20 ms. Lock order:
// the pool lock before any channel lock; the main thread takes channel locks only.
class COpenALPool
{
public:
    static constexpr int kChannelCount = 64;
    static constexpr int kStreamPeriodMs = 20;

    // Makes the one pool (when none exists) and starts its streaming thread.
    static void Create();
    // Stops and joins the streaming thread, then destroys the channels.
    static void Destroy();
    // The pool, or null before Create.
    static COpenALPool* Instance();

    ~COpenALPool();
    COpenALPool(const COpenALPool&) = delete;
    COpenALPool& operator=(const COpenALPool&) = delete;

    // A free channel with the file's stream opened; null without a context, when the stream cannot
    // be opened, or when all channels are busy (then an error message names the limit).
    COpenALChannel* Acquire(const char* fileName);
    void Release(COpenALChannel* channel);

    // One streaming pass over the channels in use.
    void UpdateAll();
    // The two halves of a device change: PauseAll takes the pool lock and every channel lock and
    // parks the channels; ResumeAll restarts them and leaves the locks.
    void PauseAll();
    void ResumeAll();

    uint32_t CountInUse() const;
    COpenALChannel& GetChannel(int index) { return *m_Channels[index]; }

private:
    COpenALPool();
    void RunStreaming();

    std::unique_ptr<COpenALChannel> m_Channels[kChannelCount];
    CSoundLock m_Lock;
    std::atomic<bool> m_StopStreaming{false};
    std::thread m_Thread;
};

} // namespace mv::sound
