#pragma once

#include <atomic>
#include <mutex>

namespace mv::mt
{

// A recursive lock that answers false instead of locking once it was deleted.
class CCriticalSection
{
public:
    CCriticalSection();
    ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    bool Enter();
    bool TryEnter();
    bool Leave();
    void Delete();
    bool IsInitialised() const { return m_Initialised; }

private:
    std::recursive_mutex m_Mutex;
    std::atomic<bool> m_Initialised{false};
};

} // namespace mv::mt
