/*
 * Auto-reset event built from a mutex, a condition variable and a flag: Set raises the flag under
 * the lock and wakes one waiter, and the Wait that sees it lowers it again.
 */
#include "core/Event.h"

#include <chrono>

namespace mv::mt
{

CEvent::CEvent()
{
    m_Valid = true;
}

CEvent::~CEvent()
{
    Close();
}

bool CEvent::Wait()
{
    if (!m_Valid)
        return false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Signal.wait(lock, [this] { return m_Signalled; });
    // Lowering the flag here makes the event auto-reset, so a second Wait blocks until the next
    // Set.
    m_Signalled = false;
    return true;
}

int32_t CEvent::Wait(uint32_t milliseconds)
{
    if (!m_Valid)
        return 0;
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_Signal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_Signalled; }))
        return -1;
    m_Signalled = false;
    return 1;
}

bool CEvent::Set()
{
    if (!m_Valid)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Signalled = true;
    }
    m_Signal.notify_one();
    return true;
}

void CEvent::Close()
{
    m_Valid = false;
}

} // namespace mv::mt
