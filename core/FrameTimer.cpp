#include "core/FrameTimer.h"

#include "core/Event.h"
#include "core/Log.h"
#include "core/Thread.h"
#include "platform/ThreadPriority.h"

namespace mv::core
{

CFrameTimer& CFrameTimer::Instance()
{
    // Never destroyed: the main loop may still wait on it while static objects go away.
    static CFrameTimer* timer = new CFrameTimer;
    return *timer;
}

CFrameTimer::CFrameTimer() = default;

CFrameTimer::~CFrameTimer()
{
    Stop();
}

void CFrameTimer::SetRate(uint32_t framesPerSecond)
{
    m_Period = framesPerSecond == 0 ? 0 : 1000 / framesPerSecond;
    if (m_Period == 0 || !StartPacing())
        StopPacing();
}

void CFrameTimer::Wait()
{
    if (m_Event)
        m_Event->Wait();
}

void CFrameTimer::Stop()
{
    SetRate(0);
}

bool CFrameTimer::StartPacing()
{
    if (!m_Event)
        m_Event = std::make_unique<mt::CEvent>();
    if (m_Thread)
        return true;
    m_Thread = std::make_unique<mt::CThread>();
    if (m_Thread->Start(&CFrameTimer::PacingProc, this))
        return true;
    // Without the thread nobody would ever signal the event and Wait would block for good: run
    // unpaced instead.
    CLog::Instance().Write("core", 3, "can't start the frame timer thread, frames are not paced");
    m_Thread.reset();
    m_Period = 0;
    return false;
}

void CFrameTimer::StopPacing()
{
    if (m_Thread)
    {
        m_Thread->Join();
        m_Thread.reset();
    }
    m_Event.reset();
}

void CFrameTimer::PacingProc(void* argument)
{
    auto* timer = static_cast<CFrameTimer*>(argument);
    // A late signal makes a visible stutter; being refused the priority only costs precision.
    plat::RaiseCurrentThreadToTimeCritical();
    for (uint32_t period = timer->m_Period; period != 0; period = timer->m_Period)
    {
        mt::Sleep(period);
        timer->m_Event->Set();
    }
}

} // namespace mv::core
