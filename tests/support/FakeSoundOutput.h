#pragma once

#include "sound/SoundChannel.h"
#include "sound/SoundOutput.h"

#include <memory>
#include <string>
#include <vector>

namespace mvtest
{

// A channel that records what the sounds asked of it. The test moves it on by hand: Finish makes
// it run out as a stream at its end would.
class CFakeChannel : public mv::sound::CSoundChannel
{
public:
    enum EState
    {
        kPlaying,
        kPaused,
        kStopped
    };

    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override { m_State = kStopped; }
    bool IsStopped() override { return m_State == kStopped; }
    void CheckEnd() override;
    void SetLooping(bool looping) override { m_Looping = looping; }
    void SetGain(float gain) override { m_Gain = gain; }
    double GetPosition() override { return m_Position; }
    void Seek(double seconds) override { m_Position = seconds; }
    double GetDuration() override { return m_Duration; }

    // The stream has been played to its end (a looping channel goes on).
    void Finish() { m_AtEnd = true; }

    std::string m_File;
    EState m_State = kStopped;
    bool m_Looping = false;
    bool m_AtEnd = false;
    float m_Gain = 1.0f;
    double m_Position = 0.0;
    double m_Duration = 2.0;
    int m_Plays = 0;
    bool m_InUse = false;
};

// An output of a few fake channels, installed for its lifetime.
class CFakeSoundOutput : public mv::sound::CSoundOutput
{
public:
    explicit CFakeSoundOutput(int channels = 8, bool deviceReady = true);
    ~CFakeSoundOutput() override;

    bool Open() override { return m_DeviceReady; }
    void Close() override {}
    mv::sound::CSoundChannel* Acquire(const char* fileName) override;
    void Release(mv::sound::CSoundChannel* channel) override;

    int CountInUse() const;
    // The channels in use, oldest acquisition first.
    CFakeChannel* Find(const std::string& file);

    std::vector<std::unique_ptr<CFakeChannel>> m_Channels;
    bool m_DeviceReady;
    int m_Acquired = 0;
};

} // namespace mvtest
