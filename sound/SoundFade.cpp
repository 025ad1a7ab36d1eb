/*
 * Works out how much of a fade's delta is due at each step. It takes the time since the previous
 * step, clamps it to the fade's window and divides by the whole duration. A fade with zero
 * duration pays out once.
 */
#include "sound/SoundFade.h"

namespace mv::sound
{

CSoundFade::CSoundFade(float delta, float duration, float delay)
    : m_Start(m_Clock.GetTime() + delay), m_End(m_Start + duration), m_Last(m_Start), m_Delta(delta)
{
}

float CSoundFade::Step()
{
    const float now = m_Clock.GetTime();
    float result = 0.0f;
    if (m_Start <= now)
    {
        if (m_End > m_Start)
        {
            const float to = now >= m_End ? m_End : now;
            // A step made before the fade began has moved m_Last to a time before m_Start, so the
            // later of the two is used.
            const float from = m_Start <= m_Last ? m_Last : m_Start;
            // With delta 10 over 1000 ms and no delay, a step at 250 gives 10*250/1000 = 2.5 and a
            // step at 600 gives 10*350/1000 = 3.5.
            result = m_Delta * (to - from) / (m_End - m_Start);
        }
        else if (!m_Applied)
        {
            result = m_Delta;
            m_Applied = true;
        }
    }
    m_Last = now;
    return result;
}

} // namespace mv::sound
