#pragma once

#include <mutex>

namespace mv::sound
{

// A recursive lock: a thread that holds it may take it again (a seek stops and plays again under
// the same channel lock). The device change holds locks across calls, hence Enter and Leave.
class CSoundLock
{
public:
    void Enter() { m_Mutex.lock(); }
    bool TryEnter() { return m_Mutex.try_lock(); }
    void Leave() { m_Mutex.unlock(); }

private:
    std::recursive_mutex m_Mutex;
};

// Holds a lock for one scope.
class CSoundLockGuard
{
public:
    explicit CSoundLockGuard(CSoundLock& lock) : m_Lock(lock) { m_Lock.Enter(); }
    ~CSoundLockGuard() { m_Lock.Leave(); }
    CSoundLockGuard(const CSoundLockGuard&) = delete;
    CSoundLockGuard& operator=(const CSoundLockGuard&) = delete;

private:
    CSoundLock& m_Lock;
};

} // namespace mv::sound
