#pragma once

#include "sound/BaseSound.h"
#include "sound/SoundClock.h"

#include <string>

namespace mv::sound
{

class CSoundChannel;

// One loaded sound definition: the stream file, the default values of its sounds and the rules
// that limit how often a sound of it may start.
class CSoundType : public CBaseSound
{
public:
    // Keeps the limit; false (the type is not used) when the file does not exist.
    bool Init(const char* fileName, int32_t maxConcurrent, bool onDemand);

    // Below the concurrency limit and not within the play delay of the last start.
    bool CanPlay() const;
    void OnStarted();
    void OnStopped();
    // A channel playing the file, or null; the first one measures the stream's length.
    CSoundChannel* OpenChannel();

    // Milliseconds; -1 until a channel of the type has opened once.
    double GetLength() const { return m_Length; }
    int32_t GetMaxConcurrent() const { return m_MaxConcurrent; }
    uint32_t GetPlayCount() const { return m_PlayCount; }
    const std::string& GetFile() const { return m_File; }
    void SetPlayDelay(float milliseconds) { m_PlayDelay = milliseconds; }
    float GetPlayDelay() const { return m_PlayDelay; }
    void Unload() {}

private:
    std::string m_File;
    double m_Length = -1.0;
    uint32_t m_PlayCount = 0;
    int32_t m_MaxConcurrent = -1;
    float m_LastStart = 0.0f;
    // The play delay counts from a start; before the first there is none.
    bool m_HasStarted = false;
    float m_PlayDelay = -1.0f;
    CSoundClock m_Clock;
};

} // namespace mv::sound
