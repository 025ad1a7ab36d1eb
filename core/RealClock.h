#pragma once

#include <cstdint>

namespace mv::core
{

// The real millisecond clock under game time: a monotonic clock read relative to the moment the
// clock was started, so its readings stay small enough for float game-time arithmetic.
class CRealClock
{
public:
    // Takes the start reading and logs the clock source.
    CRealClock();

    // Milliseconds since the clock was started.
    double GetTime() const;

private:
    static double ReadMs();

    double m_StartMs;
};

} // namespace mv::core
