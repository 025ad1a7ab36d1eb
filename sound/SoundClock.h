#pragma once

#include <cstdint>

namespace mv::sound
{

// A pausable millisecond clock in the sound subsystem's clock group "AudioManager": fades, stop
// timers, play delays and the sound types count game time on these. The group advances once per
// frame by the game's frame time and stands still while it is paused, so every clock in it stops
// with the game. A clock paused on its own also stops; pauses nest on both.
class CSoundClock
{
public:
    CSoundClock();

    // Milliseconds this clock has run since it was made.
    float GetTime() const;
    void Pause(bool pause);
    bool IsPaused() const { return m_PauseDepth > 0; }

    // The group: advanced by the application's tick after the frame time is known.
    static void AdvanceGroup(uint32_t milliseconds);
    static void PauseGroup(bool pause);
    // Pause levels of the group (the game's own pause included).
    static int GetGroupPauseDepth();
    // Milliseconds the group has run.
    static uint64_t GetGroupTime();

private:
    uint64_t m_Start;
    uint64_t m_Banked = 0;
    int m_PauseDepth = 0;
};

} // namespace mv::sound
