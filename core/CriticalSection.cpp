/*
 * Wraps a recursive mutex behind a flag. After Delete clears the flag, Enter, TryEnter and Leave
 * answer false without touching the mutex.
 */
#include "core/CriticalSection.h"

namespace mv::mt
{

CCriticalSection::CCriticalSection()
{
    m_Initialised = true;
}

CCriticalSection::~CCriticalSection()
{
    Delete();
}

bool CCriticalSection::Enter()
{
    if (!m_Initialised)
        return false;
    m_Mutex.lock();
    return true;
}

bool CCriticalSection::TryEnter()
{
    return m_Initialised && m_Mutex.try_lock();
}

bool CCriticalSection::Leave()
{
    if (!m_Initialised)
        return false;
    m_Mutex.unlock();
    return true;
}

void CCriticalSection::Delete()
{
    m_Initialised = false;
}

} // namespace mv::mt
