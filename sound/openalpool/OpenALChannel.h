#pragma once

#include "sound/SoundChannel.h"
#include "sound/openalpool/SoundLock.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace mv::sound
{

class COggVorbisStream;

// One slot of the channel pool: an OpenAL source fed from a Vorbis stream through a queue of four
// buffers. In use while its stream is open. The main thread plays, pauses and seeks it, the
// streaming thread refills it and a device change parks and restarts it, each under the channel's
// own lock.
class COpenALChannel : public CSoundChannel
{
public:
    static constexpr int kBufferCount = 4;
    static constexpr uint32_t kBlockBytes = 8192;
    enum EState
    {
        kPlaying = 0,
        kPaused = 1,
        kStopped = 2
    };

    // Creates the source and buffers when a device is open.
    COpenALChannel();
    ~COpenALChannel() override;
    COpenALChannel(const COpenALChannel&) = delete;
    COpenALChannel& operator=(const COpenALChannel&) = delete;

    bool Open(const char* fileName);
    // Stops and closes the stream; the channel is free again.
    void Release();
    bool IsInUse() const;

    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool IsStopped() override;
    void CheckEnd() override;
    void SetLooping(bool looping) override { m_Looping = looping; }
    void SetGain(float gain) override;
    double GetPosition() override;
    void Seek(double seconds) override;
    double GetDuration() override;

    // One refill pass (streaming thread).
    void Stream();

    // The halves of a device change; the caller holds the channel's lock across both. Park notes
    // whether the channel was busy and where it stood at `nowMs`, stops it and drops its OpenAL
    // objects; Restart makes new objects on the new device and, when it was busy, starts it again
    // where it would be at `nowMs`, with its gain, paused when it was paused.
    void Park(uint32_t nowMs);
    void Restart(uint32_t nowMs);

    CSoundLock& GetLock() { return m_Lock; }
    int GetState();
    float GetGain();
    bool IsLooping() const { return m_Looping; }
    // Buffers on the source's queue by this channel's count, and by OpenAL's.
    int GetQueuedCount();
    int CountSourceBuffers();

private:
    void CreateObjects();
    void DeleteObjects();
    // Decodes up to one block; rewinds a looping stream at its end. Returns the bytes.
    uint32_t FillBuffer(uint8_t* block);
    // Stops the source and takes every buffer off its queue.
    void DetachBuffers();
    int BytesPerSecond() const;

    std::unique_ptr<COggVorbisStream> m_Stream;
    uint32_t m_Buffers[kBufferCount] = {};
    uint32_t m_Source = 0;
    bool m_HasObjects = false;
    int m_Format = 0;
    // Buffers queued on the source; 0 means nothing queued.
    int m_Queued = 0;
    int m_State = kStopped;
    // Set by the main thread, read by the streaming thread.
    std::atomic<bool> m_Looping{false};
    // Stream time of the start of the oldest queued buffer.
    double m_PositionBase = 0.0;
    float m_Gain = 1.0f;
    bool m_WasPlaying = false;
    bool m_WasPaused = false;
    double m_SavedPosition = 0.0;
    uint32_t m_SavedTime = 0;
    CSoundLock m_Lock;
};

} // namespace mv::sound
