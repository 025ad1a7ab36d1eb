/*
 * Counts frame milliseconds from Start until the delay is reached, then reports it due once per
 * Start.
 */
#include "game/minigames/puzzles/DelayedToggle.h"

#include "game/minigames/PuzzleClock.h"

#include <algorithm>

namespace game
{

CDelayedToggle::CDelayedToggle(int delayMs, bool capFrames) : m_Delay(delayMs), m_CapFrames(capFrames) {}

void CDelayedToggle::Start(int index)
{
    m_Pending = true;
    m_Index = index;
    m_Timer = 0;
}

void CDelayedToggle::AddFrameTime()
{
    int delta = int(CPuzzleClock::GetFrameDelta());
    if (m_CapFrames)
        delta = std::min(delta, kFrameCap);
    m_Timer += delta;
}

bool CDelayedToggle::Advance()
{
    if (!m_Pending)
        return false;
    AddFrameTime();
    // The delay is met on the first frame that brings the timer to it or past it, so a delay of 0
    // is due on the next Advance.
    if (m_Timer < m_Delay)
        return false;
    m_Pending = false;
    return true;
}

} // namespace game
