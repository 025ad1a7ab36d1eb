#include "core/FpsCounter.h"

#include "core/TimeSystem.h"

#include <algorithm>

namespace mv::core
{

void CFpsCounter::Tick()
{
    Tick(CTimeSystem::Instance().GetTime());
}

void CFpsCounter::Tick(uint32_t nowMs)
{
    ++m_Frames;
    const int32_t now = static_cast<int32_t>(nowMs);
    if (m_LastTime < 0)
        m_LastTime = now;
    const int32_t elapsed = now - m_LastTime;
    if (elapsed < 1000)
        return;
    m_Rate = static_cast<int16_t>(static_cast<int64_t>(m_Frames) * 1000 / elapsed);
    m_Frames = 0;
    m_LastTime = now;
    // A rate of 2 or less means a stall (loading, a breakpoint), not a frame rate worth keeping.
    if (m_Rate > 2)
    {
        std::copy_backward(m_History.begin(), m_History.end() - 1, m_History.end());
        m_History[0] = m_Rate;
    }
}

} // namespace mv::core
