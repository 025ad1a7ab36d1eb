#pragma once

#include "core/TimeSystem.h"

#include <cmath>

namespace mvtest
{

// Steps the engine's time system by whole frames of a chosen length, whatever the real clock does.
class CMinigameTestClock
{
public:
    // Whole milliseconds from a reading ahead of the real clock, so that every step is exact.
    CMinigameTestClock() : m_Now(std::floor(mv::core::CTimeSystem::Instance().GetRealTime()) + 1000.0)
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
