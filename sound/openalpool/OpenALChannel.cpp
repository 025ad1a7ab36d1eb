/*
 * Streams a Vorbis file into one OpenAL source by keeping up to four 8 KB buffers queued. Play
 * fills and queues them, Stream swaps each processed buffer for freshly decoded data, and Stop
 * detaches the whole queue. m_State holds the channel's own view (playing, paused or stopped), and
 * m_PositionBase adds the seconds of consumed buffers to OpenAL's offset within the queue. Park
 * and Restart drop and rebuild the OpenAL objects around a device change, then seek to where
 * playback would have reached.
 */
#include "sound/openalpool/OpenALChannel.h"

#include "sound/OggVorbisStream.h"
#include "sound/openalpool/OpenALDevice.h"

#include <AL/al.h>

namespace mv::sound
{

// Objects are made only when a context exists; without one the channel has none until Restart
// makes them.
COpenALChannel::COpenALChannel() : m_Stream(std::make_unique<COggVorbisStream>(kBlockBytes))
{
    CreateObjects();
}

COpenALChannel::~COpenALChannel()
{
    CSoundLockGuard guard(m_Lock);
    DeleteObjects();
    m_Stream->Close();
}

void COpenALChannel::CreateObjects()
{
    // The guard keeps a second call from generating another source and another set of buffers.
    if (m_HasObjects || !HasAudioContext())
        return;
    alGetError();
    alGenSources(1, &m_Source);
    const bool sourceMade = CheckAlError(__LINE__);
    alGenBuffers(kBufferCount, m_Buffers);
    const bool buffersMade = CheckAlError(__LINE__);
    // If either call fails, m_HasObjects stays false, and every playback method then returns
    // early.
    m_HasObjects = sourceMade && buffersMade;
    m_Queued = 0;
    if (m_HasObjects)
        alSourcef(m_Source, AL_GAIN, m_Gain);
}

void COpenALChannel::DeleteObjects()
{
    if (!m_HasObjects)
        return;
    // Deleting the source drops its queue, so the buffers are free to go afterwards.
    alDeleteSources(1, &m_Source);
    CheckAlError(__LINE__);
    alDeleteBuffers(kBufferCount, m_Buffers);
    CheckAlError(__LINE__);
    m_HasObjects = false;
    m_Queued = 0;
    m_State = kStopped;
}

bool COpenALChannel::Open(const char* fileName)
{
    CSoundLockGuard guard(m_Lock);
    // Closing first lets the channel be reopened on another file without a Release; the position
    // restarts at zero.
    m_Stream->Close();
    m_PositionBase = 0.0;
    return m_Stream->Open(fileName);
}

void COpenALChannel::Release()
{
    CSoundLockGuard guard(m_Lock);
    // Release on a channel whose stream is already closed does nothing.
    if (!IsInUse())
        return;
    Stop();
    m_Stream->Close();
    m_PositionBase = 0.0;
    m_Looping = false;
    m_WasPlaying = false;
    m_WasPaused = false;
    // Looping, the device-change flags and the gain are reset, so the next user of this slot
    // starts from the defaults.
    SetGain(1.0f);
}

bool COpenALChannel::IsInUse() const
{
    return m_Stream && m_Stream->IsOpen();
}

int COpenALChannel::BytesPerSecond() const
{
    // This matches the 16-bit formats Play picks: stereo at 44100 Hz gives 4 * 44100 = 176400
    // bytes per second.
    return (m_Stream->IsStereo() ? 4 : 2) * m_Stream->GetSampleRate();
}

uint32_t COpenALChannel::FillBuffer(uint8_t* block)
{
    // A non-looping stream at its end gives 0, which Play and Stream take as no more data.
    if (!m_Stream->IsOpen() || (!m_Looping && m_Stream->IsAtEnd()))
        return 0;
    uint32_t bytes = m_Stream->Read(block, kBlockBytes);
    if (bytes > 0 || !m_Looping)
        return bytes;
    // A looping stream goes on from its start in the same block, without a refill gap.
    if (!m_Stream->IsAtEnd() || !m_Stream->Rewind())
        return 0;
    return m_Stream->Read(block, kBlockBytes);
}

void COpenALChannel::DetachBuffers()
{
    alSourceStop(m_Source);
    // A stopped source may let go of its whole queue at once; every buffer name is free afterwards.
    alSourcei(m_Source, AL_BUFFER, 0);
    CheckAlError(__LINE__);
    m_Queued = 0;
}

void COpenALChannel::Play()
{
    CSoundLockGuard guard(m_Lock);
    if (!m_HasObjects || m_State != kStopped || !m_Stream->IsOpen())
        return;
    // Buffers left from an ended run are detached first, because a buffer still on a queue cannot
    // be given new data.
    if (m_Queued > 0)
        DetachBuffers();
    m_Format = m_Stream->IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    uint8_t block[kBlockBytes];
    // Queues up to four blocks. A short file may fill fewer, and an empty one none, which leaves
    // the channel stopped.
    for (int i = 0; i < kBufferCount; ++i)
    {
        const uint32_t bytes = FillBuffer(block);
        if (bytes == 0)
            break;
        alBufferData(m_Buffers[i], m_Format, block, static_cast<ALsizei>(bytes), m_Stream->GetSampleRate());
        CheckAlError(__LINE__);
        alSourceQueueBuffers(m_Source, 1, &m_Buffers[i]);
        CheckAlError(__LINE__);
        ++m_Queued;
    }
    if (m_Queued == 0)
        return;
    alSourcePlay(m_Source);
    CheckAlError(__LINE__);
    m_State = kPlaying;
}

void COpenALChannel::Pause()
{
    CSoundLockGuard guard(m_Lock);
    // Only a playing channel pauses and only a paused one resumes, so repeated calls do nothing.
    if (!m_HasObjects || m_State != kPlaying)
        return;
    alSourcePause(m_Source);
    CheckAlError(__LINE__);
    m_State = kPaused;
}

void COpenALChannel::Resume()
{
    CSoundLockGuard guard(m_Lock);
    if (!m_HasObjects || m_State != kPaused)
        return;
    alSourcePlay(m_Source);
    CheckAlError(__LINE__);
    m_State = kPlaying;
}

void COpenALChannel::Stop()
{
    CSoundLockGuard guard(m_Lock);
    if (!m_HasObjects)
        return;
    // Works from any state. The stream is not moved here; only the position base returns to zero.
    m_State = kStopped;
    DetachBuffers();
    m_PositionBase = 0.0;
}

bool COpenALChannel::IsStopped()
{
    CSoundLockGuard guard(m_Lock);
    // A channel without OpenAL objects answers false here, even though its state says stopped.
    return m_HasObjects && m_State == kStopped;
}

void COpenALChannel::CheckEnd()
{
    CSoundLockGuard guard(m_Lock);
    // A looping channel never ends here; Stream marks its end when a rewind gives no data.
    if (!m_HasObjects || m_Looping)
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    // Both conditions are needed, because the source also stops when it runs dry with stream data
    // left, and Stream restarts that case.
    if (state == AL_STOPPED && m_Stream->IsAtEnd())
        m_State = kStopped;
}

void COpenALChannel::SetGain(float gain)
{
    // Kept so that a restart on a new device sounds as loud as before.
    CSoundLockGuard guard(m_Lock);
    m_Gain = gain;
    if (m_HasObjects)
        alSourcef(m_Source, AL_GAIN, gain);
}

float COpenALChannel::GetGain()
{
    CSoundLockGuard guard(m_Lock);
    return m_Gain;
}

int COpenALChannel::GetState()
{
    CSoundLockGuard guard(m_Lock);
    return m_State;
}

int COpenALChannel::GetQueuedCount()
{
    CSoundLockGuard guard(m_Lock);
    return m_Queued;
}

int COpenALChannel::CountSourceBuffers()
{
    CSoundLockGuard guard(m_Lock);
    if (!m_HasObjects)
        return 0;
    ALint queued = 0;
    alGetSourcei(m_Source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}

double COpenALChannel::GetPosition()
{
    CSoundLockGuard guard(m_Lock);
    if (!m_HasObjects)
        return 0.0;
    // Earlier errors are cleared so that a failed query can be recognised and read as offset 0.
    alGetError();
    ALfloat offset = 0.0f;
    alGetSourcef(m_Source, AL_SEC_OFFSET, &offset);
    if (alGetError() != AL_NO_ERROR)
        offset = 0.0f;
    // For example, two consumed 8192-byte buffers of stereo 44100 Hz audio add 16384/176400 ≈
    // 0.093 s to the base, and OpenAL adds the offset inside the current buffer.
    return offset + m_PositionBase;
}

void COpenALChannel::Seek(double seconds)
{
    CSoundLockGuard guard(m_Lock);
    if (!m_Stream->IsOpen())
        return;
    // A paused sound moved elsewhere stays paused there.
    const bool paused = m_State == kPaused;
    // Stop, Play and Pause each take the lock again while Seek holds it, so this relies on the
    // lock being re-entrant for the same thread. Stop empties the queue, so Play refills it from
    // the new stream position.
    Stop();
    if (m_Stream->SeekTime(seconds))
    {
        m_PositionBase = seconds;
    }
    else
    {
        m_PositionBase = 0.0;
        // A failed seek plays from the start.
        m_Stream->Rewind();
    }
    Play();
    if (paused)
        Pause();
}

double COpenALChannel::GetDuration()
{
    return m_Stream->IsOpen() ? m_Stream->GetDuration() : 0.0;
}

void COpenALChannel::Stream()
{
    CSoundLockGuard guard(m_Lock);
    if (!m_HasObjects || m_Queued == 0)
        return;
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    bool requeued = false;
    uint8_t block[kBlockBytes];
    // Each processed buffer is unqueued, its length is added to the position base, and it is
    // refilled and queued again at the tail.
    for (ALint i = 0; i < processed && m_Queued > 0; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        // After an unqueue error the pass stops, and the next pass asks OpenAL again.
        if (!CheckAlError(__LINE__))
            return;
        --m_Queued;
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        const int perSecond = BytesPerSecond();
        if (perSecond > 0)
            m_PositionBase += static_cast<double>(size) / perSecond;
        const uint32_t bytes = FillBuffer(block);
        if (bytes > 0)
        {
            alBufferData(buffer, m_Format, block, static_cast<ALsizei>(bytes), m_Stream->GetSampleRate());
            alSourceQueueBuffers(m_Source, 1, &buffer);
            CheckAlError(__LINE__);
            ++m_Queued;
            requeued = true;
        }
        else if (m_Looping)
        {
            // The stream gave nothing even after a rewind: the channel has ended. The buffer stays
            // off the queue and the queue count says so, so a later play or stop finds no stale name.
            m_State = kStopped;
            return;
        }
    }
    // The source stops by itself if it drains every buffer before a refill. It is started again
    // only when new data went on and the channel is meant to be playing.
    if (!requeued || m_State != kPlaying)
        return;
    ALint state = AL_PLAYING;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED)
        alSourcePlay(m_Source);
}

void COpenALChannel::Park(uint32_t nowMs)
{
    if (!m_HasObjects)
        return;
    // A paused channel counts as busy, so it comes back after the change.
    m_WasPlaying = m_State != kStopped;
    if (m_WasPlaying)
    {
        m_WasPaused = m_State == kPaused;
        // The position is read before Stop, which zeroes the base.
        m_SavedPosition = GetPosition();
        m_SavedTime = nowMs;
        Stop();
    }
    DeleteObjects();
}

void COpenALChannel::Restart(uint32_t nowMs)
{
    CreateObjects();
    // Without a context no objects exist and nothing restarts; the saved flags stay for a later
    // Restart.
    if (!m_WasPlaying || !m_HasObjects || !m_Stream->IsOpen())
        return;
    // A paused sound has not moved on while the device was away.
    const double away = m_WasPaused ? 0.0 : static_cast<uint32_t>(nowMs - m_SavedTime) / 1000.0;
    Seek(m_SavedPosition + away);
    // Seek keeps a pause only when the channel was paused at the time of the seek. Park left it
    // stopped, so the pause is applied again here.
    if (m_WasPaused)
        Pause();
}

} // namespace mv::sound
