#include "core/RealClock.h"

#include "core/Log.h"

#include <chrono>

namespace mv::core
{

CRealClock::CRealClock() : m_StartMs(ReadMs())
{
    // The steady clock has sub-millisecond resolution on its own, so no timer-resolution request
    // and no cycle-counter calibration are needed; it takes the multimedia timer's place.
    CLog::Instance().Write("core", 1, "Time system choose multimedia timer");
}

double CRealClock::GetTime() const
{
    return ReadMs() - m_StartMs;
}

double CRealClock::ReadMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace mv::core
