#pragma once

#include "sound/SoundClock.h"

namespace mv::sound
{

// One timed change of a value: `delta` spread evenly over `duration` ms, beginning `delay` ms after
// the fade is made, on a clock of its own.
class CSoundFade
{
public:
    // Idle: no change, already over.
    CSoundFade() : CSoundFade(0.0f, 0.0f, -1000.0f) {}
    CSoundFade(float delta, float duration, float delay);

    // The part of delta due since the last step; over the whole fade the parts add up to delta. A
    // fade without duration gives its whole delta at the first step once its delay has passed.
    float Step();
    bool IsIdle() const { return m_Start == m_End; }
    bool IsFinished() const { return m_Clock.GetTime() >= m_End; }
    void Pause(bool pause) { m_Clock.Pause(pause); }

private:
    CSoundClock m_Clock;
    float m_Start;
    float m_End;
    float m_Last;
    float m_Delta;
    bool m_Applied = false;
};

} // namespace mv::sound
