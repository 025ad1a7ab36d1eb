#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace mv::mt
{

// Auto-reset event: Set leaves one pending signal (further Sets do not pile up) that the next
// Wait consumes.
class CEvent
{
public:
    CEvent();
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Waits without time-out; false when the event was closed.
    bool Wait();
    // 1 when signalled, -1 on time-out, 0 when the event was closed.
    int32_t Wait(uint32_t milliseconds);
    bool Set();
    void Close();
    bool IsValid() const { return m_Valid; }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Signal;
    bool m_Signalled = false;
    std::atomic<bool> m_Valid{false};
};

} // namespace mv::mt
