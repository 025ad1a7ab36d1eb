#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace mv::mt
{

// Entry of a thread started through CThread; it receives the argument given to Start.
using ThreadEntry = void (*)(void* argument);

// One thread. The id stays set once the thread was started, even after Close, so a thread object
// starts at most one thread in its life.
class CThread
{
public:
    CThread() = default;
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    bool IsStarted() const { return m_Id != std::thread::id(); }
    std::thread::id GetHandle() const { return m_Id; }

    // False when already started or when the system cannot create the thread.
    bool Start(ThreadEntry entry, void* argument);
    // Waits without time-out; false when there is no thread to wait for (never started, closed,
    // already joined, or the calling thread itself).
    bool Join();
    // Lets the thread run on unattended.
    void Close();

private:
    std::thread m_Thread;
    std::thread::id m_Id;
};

void Sleep(uint32_t milliseconds);
// Gives up the rest of the calling thread's time slice.
void SwitchToThread();
// Returns the incremented value; wraps around at the end of the range.
int32_t InterlockedIncrement(std::atomic<int32_t>& value);

} // namespace mv::mt
