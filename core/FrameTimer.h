#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace mv::mt
{
class CEvent;
class CThread;
} // namespace mv::mt

namespace mv::core
{

// Paces the main loop: a thread signals an auto-reset event once per period and the main loop
// waits for it once per tick. A tick that took longer than the period finds the signal pending
// and goes on at once; missed signals do not pile up.
class CFrameTimer
{
public:
    // The process-wide timer; it lives until the process ends.
    static CFrameTimer& Instance();

    CFrameTimer();
    ~CFrameTimer();
    CFrameTimer(const CFrameTimer&) = delete;
    CFrameTimer& operator=(const CFrameTimer&) = delete;

    // Period = 1000 / rate ms; a rate of 0 or above 1000 gives period 0, which stops the timer
    // and joins its thread before returning.
    void SetRate(uint32_t framesPerSecond);
    // Waits for the next signal; returns at once while the timer is stopped.
    void Wait();
    void Stop();

    uint32_t GetPeriod() const { return m_Period; }
    bool IsRunning() const { return m_Thread != nullptr; }

private:
    static void PacingProc(void* timer);
    bool StartPacing();
    void StopPacing();

    // Written by the main thread, read by the pacing thread every cycle.
    std::atomic<uint32_t> m_Period{0};
    std::unique_ptr<mt::CEvent> m_Event;
    std::unique_ptr<mt::CThread> m_Thread;
};

} // namespace mv::core
