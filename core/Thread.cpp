/*
 * Wraps std::thread to start one thread with a C-style entry and argument. Close and the
 * destructor detach rather than join, so destroying the object never blocks on a running thread.
 */
#include "core/Thread.h"

#include "core/Log.h"

#include <chrono>
#include <system_error>

namespace mv::mt
{

CThread::~CThread()
{
    Close();
}

bool CThread::Start(ThreadEntry entry, void* argument)
{
    if (IsStarted())
        return false;
    try
    {
        // std::thread reports that no thread could be started by throwing std::system_error.
        m_Thread = std::thread([entry, argument] { entry(argument); });
    }
    catch (const std::system_error& error)
    {
        core::CLog::Instance().Write("core", 3, "can't create thread: %s", error.what());
        return false;
    }
    m_Id = m_Thread.get_id();
    return true;
}

bool CThread::Join()
{
    // Joining the calling thread's own std::thread would throw resource_deadlock_would_occur.
    if (!m_Thread.joinable() || m_Thread.get_id() == std::this_thread::get_id())
        return false;
    m_Thread.join();
    return true;
}

void CThread::Close()
{
    if (m_Thread.joinable())
        m_Thread.detach();
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SwitchToThread()
{
    std::this_thread::yield();
}

int32_t InterlockedIncrement(std::atomic<int32_t>& value)
{
    return ++value;
}

} // namespace mv::mt
