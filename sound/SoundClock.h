#pragma once

#include "core/TimerHolder.h"

namespace mv::core
{
class CTimeGroup;
}

namespace mv::sound
{

// A pausable millisecond clock in the sound subsystem's time group "AudioManager": fades, stop
// timers, play delays and the sound types count game time on these, so all of them stand still
// while the group or a group above it is paused. A clock paused on its own also stops; pauses nest.
class CSoundClock
{
public:
    CSoundClock();

    // Milliseconds this clock has run since it was made.
    float GetTime() const;
    void Pause(bool pause);
    bool IsPaused() const;

    // The group "AudioManager" at the top of the time system, made on first use.
    static core::CTimeGroup* GetGroup();
    // Pause levels of the group and of every group above it.
    static int GetGroupPauseDepth();

private:
    core::CTimerHolder m_Timer;
};

} // namespace mv::sound
