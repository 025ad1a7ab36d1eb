/*
 * Ties one time-system clock to a value: copies clone it, moves hand the pointer over and empty
 * the source, and Reset destroys whatever it replaces.
 */
#include "core/TimerHolder.h"

#include "core/TimeSystem.h"
#include "core/Timer.h"

#include <utility>

namespace mv::core
{

CTimerHolder::CTimerHolder(const CTimerHolder& other)
    : m_Timer(other.m_Timer ? other.m_Timer->Clone() : nullptr)
{
}

CTimerHolder::CTimerHolder(CTimerHolder&& other) noexcept : m_Timer(std::exchange(other.m_Timer, nullptr)) {}

CTimerHolder& CTimerHolder::operator=(const CTimerHolder& other)
{
    if (this != &other)
    {
        Release();
        if (other.m_Timer)
            m_Timer = other.m_Timer->Clone();
    }
    return *this;
}

CTimerHolder& CTimerHolder::operator=(CTimerHolder&& other) noexcept
{
    if (this != &other)
        Reset(std::exchange(other.m_Timer, nullptr));
    return *this;
}

CTimerHolder::~CTimerHolder()
{
    Release();
}

void CTimerHolder::Reset(CTimer* timer)
{
    // Resetting with the clock already held returns here, so that clock is not destroyed and then
    // kept dangling.
    if (timer == m_Timer)
        return;
    if (m_Timer)
        CTimeSystem::Instance().DestroyTimer(m_Timer);
    m_Timer = timer;
}

} // namespace mv::core
