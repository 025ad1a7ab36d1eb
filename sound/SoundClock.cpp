#include "sound/SoundClock.h"

namespace mv::sound
{

namespace
{
uint64_t g_GroupTime = 0;
int g_GroupPauseDepth = 0;
} // namespace

CSoundClock::CSoundClock() : m_Start(g_GroupTime) {}

float CSoundClock::GetTime() const
{
    const uint64_t running = m_PauseDepth > 0 ? 0 : g_GroupTime - m_Start;
    return static_cast<float>(m_Banked + running);
}

void CSoundClock::Pause(bool pause)
{
    if (pause)
    {
        if (m_PauseDepth == 0)
            m_Banked += g_GroupTime - m_Start;
        ++m_PauseDepth;
        return;
    }
    if (m_PauseDepth == 0)
        return;
    if (--m_PauseDepth == 0)
        m_Start = g_GroupTime;
}

void CSoundClock::AdvanceGroup(uint32_t milliseconds)
{
    if (g_GroupPauseDepth == 0)
        g_GroupTime += milliseconds;
}

void CSoundClock::PauseGroup(bool pause)
{
    if (pause)
        ++g_GroupPauseDepth;
    else if (g_GroupPauseDepth > 0)
        --g_GroupPauseDepth;
}

int CSoundClock::GetGroupPauseDepth()
{
    return g_GroupPauseDepth;
}

uint64_t CSoundClock::GetGroupTime()
{
    return g_GroupTime;
}

} // namespace mv::sound
