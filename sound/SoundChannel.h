#pragma once

namespace mv::sound
{

// One streaming voice of the output as a sound sees it. Every operation is safe to call while the
// streaming thread or a device change works on the same channel.
class CSoundChannel
{
public:
    virtual ~CSoundChannel() = default;

    // Starts a stopped channel from the stream's current position.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    // A device exists and the channel has stopped (or ran out).
    virtual bool IsStopped() = 0;
    // Marks a channel that does not loop stopped once its stream has been played to the end.
    virtual void CheckEnd() = 0;
    virtual void SetLooping(bool looping) = 0;
    // 0..1.
    virtual void SetGain(float gain) = 0;
    // Seconds since the start of the stream (a looping stream keeps counting).
    virtual double GetPosition() = 0;
    virtual void Seek(double seconds) = 0;
    // Seconds of the whole stream.
    virtual double GetDuration() = 0;
};

} // namespace mv::sound
