#pragma once

#include "core/TimeSystem.h"

namespace mvtest
{

// Steps the engine's time system by whole frames of a chosen length, whatever the real clock does.
class CMinigameTestClock
{
public:
    CMinigameTestClock() : m_Now(mv::core::CTimeSystem::Instance().GetRealTime())
    {
        mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
    }

    // One frame of `ms` milliseconds.
    void Step(double ms)
    {
        m_Now += ms;
        mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
    }

private:
    double m_Now;
};

} // namespace mvtest
