/*
 * A process-wide pool of worker threads that runs CTask objects from a bounded queue. Enqueue
 * stamps each task with an id and signals the work event; a worker takes the task under the queue
 * lock, runs it, and requeues it at the back when Run answers true and it was not cancelled. The
 * worker lock guards the worker and thread lists, and the queue lock guards the queue and each
 * worker's task id and cancel flag. When both are needed, the worker lock is taken first.
 */
#include "core/ThreadPool.h"

#include "core/CriticalSection.h"
#include "core/Event.h"
#include "core/Log.h"
#include "core/SystemInfo.h"
#include "core/Thread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace mv::mt
{

namespace
{

CThreadPool* s_Instance = nullptr;

// How long an idle worker sleeps before it looks at the queue and its stop flag again.
constexpr uint32_t IdleWaitMs = 50;

} // namespace

void CThreadPool::Create()
{
    if (!s_Instance)
        s_Instance = new CThreadPool;
}

void CThreadPool::Destroy()
{
    delete s_Instance;
    s_Instance = nullptr;
}

CThreadPool* CThreadPool::Instance()
{
    return s_Instance;
}

// The default worker count is the processor count; AddWorkers and RemoveWorkers called before
// Start only change this number.
CThreadPool::CThreadPool()
    : m_QueueLock(std::make_unique<CCriticalSection>()), m_WorkerLock(std::make_unique<CCriticalSection>()),
      m_WorkEvent(std::make_unique<CEvent>()),
      m_WorkerCount(static_cast<int32_t>(mv::core::GetProcessorCount()))
{
}

CThreadPool::~CThreadPool()
{
    Stop();
}

bool CThreadPool::Start()
{
    if (!m_WorkerLock->Enter())
        return false;
    bool started = false;
    if (!m_Started)
    {
        started = true;
        for (int32_t i = 0; i < m_WorkerCount && started; ++i)
            started = AddWorkerLocked(static_cast<uint32_t>(i));
        // Stop would refuse a pool that is not started, so the workers that did start go now.
        if (!started)
            StopWorkersLocked(0);
        m_Started = started;
    }
    return m_WorkerLock->Leave() && started;
}

bool CThreadPool::Stop()
{
    if (!m_WorkerLock->Enter())
        return false;
    // A pool that was never started gives false.
    const bool stopped = m_Started && StopWorkersLocked(0);
    if (stopped)
        m_Started = false;
    if (!m_WorkerLock->Leave() || !stopped)
        return false;
    if (!m_QueueLock->Enter())
        return false;
    // The workers are already joined at this point, so tasks still queued are dropped without
    // running.
    m_Queue.clear();
    return m_QueueLock->Leave();
}

int32_t CThreadPool::Enqueue(CTask* task)
{
    if (!task)
    {
        printf("error can't enqueue empty task\n");
        return -1;
    }
    // The id is taken before the lock, so when callers race, queue order may differ from id order.
    const int32_t id = InterlockedIncrement(m_LastId);
    if (!m_QueueLock->Enter())
        return -1;
    const bool queued = PushLocked({task, id});
    // Also gives -1 when the queue already holds MaxQueued entries.
    if (!m_QueueLock->Leave() || !queued || !m_WorkEvent->Set())
        return -1;
    return id;
}

CThreadPool::ETaskState CThreadPool::GetTaskState(int32_t id)
{
    // Both locks at once: a task moves between the queue and a worker only under the queue lock,
    // so it can never be seen in neither place while it is in one of them.
    if (!EnterBoth())
        return ETaskState::LockFailed;
    ETaskState state = ETaskState::None;
    if (std::any_of(m_Queue.begin(), m_Queue.end(), [id](const SEntry& e) { return e.m_Id == id; }))
        state = ETaskState::Queued;
    else if (std::any_of(m_Workers.begin(), m_Workers.end(),
                         [id](const auto& w) { return w->m_TaskId == id; }))
        state = ETaskState::Running;
    return LeaveBoth() ? state : ETaskState::LockFailed;
}

bool CThreadPool::Cancel(int32_t id)
{
    if (!EnterBoth())
        return false;
    // A queued task is removed outright. A running one only gets its cancel flag, which the task
    // sees through IsAbortRequested and which stops FinishTask from requeueing it. The result
    // reports the locks, not whether the id was found.
    if (!TakeBackLocked(id))
    {
        const auto running = std::find_if(m_Workers.begin(), m_Workers.end(),
                                          [id](const auto& w) { return w->m_TaskId == id; });
        if (running != m_Workers.end())
            (*running)->m_Cancel = true;
    }
    return LeaveBoth();
}

bool CThreadPool::TakeBack(int32_t id)
{
    if (!m_QueueLock->Enter())
        return false;
    const bool taken = TakeBackLocked(id);
    return m_QueueLock->Leave() && taken;
}

bool CThreadPool::Wait(int32_t id)
{
    // Polls once per millisecond. A task that keeps requeueing itself keeps this waiting, and an
    // unknown id returns at once.
    for (;;)
    {
        const ETaskState state = GetTaskState(id);
        if (state == ETaskState::None)
            return true;
        if (state == ETaskState::LockFailed)
            return false;
        Sleep(1);
    }
}

bool CThreadPool::IsAbortRequested(const CWorker& worker)
{
    return worker.m_Stop || worker.m_Cancel;
}

bool CThreadPool::AddWorkers(int32_t count)
{
    if (count < 1)
        return false;
    if (!m_Started)
    {
        m_WorkerCount += count;
        return true;
    }
    if (!m_WorkerLock->Enter())
        return false;
    bool added = true;
    for (int32_t i = 0; i < count && added; ++i)
        added = AddWorkerLocked(static_cast<uint32_t>(m_Workers.size()));
    m_WorkerCount = static_cast<int32_t>(m_Workers.size());
    return m_WorkerLock->Leave() && added;
}

bool CThreadPool::RemoveWorkers(int32_t count)
{
    // At least one worker must remain: with 8 workers, 7 can be removed but not 8.
    if (count < 1 || count >= m_WorkerCount)
        return false;
    if (!m_Started)
    {
        m_WorkerCount -= count;
        return true;
    }
    if (!m_WorkerLock->Enter())
        return false;
    // The removed workers are waited for: they use the pool's lock and event until they end.
    const bool removed = StopWorkersLocked(m_Workers.size() - static_cast<size_t>(count));
    m_WorkerCount = static_cast<int32_t>(m_Workers.size());
    return m_WorkerLock->Leave() && removed;
}

void CThreadPool::WorkerProc(void* argument)
{
    // The argument is the CWorker owned by m_Workers, which StopWorkersLocked keeps alive until
    // this thread is joined.
    auto* worker = static_cast<CWorker*>(argument);
    worker->m_Pool->RunWorker(*worker);
}

void CThreadPool::RunWorker(CWorker& worker)
{
    SEntry entry{};
    while (TakeTask(worker, entry))
        FinishTask(worker, entry, entry.m_Task->Run(worker));
}

bool CThreadPool::TakeTask(CWorker& worker, SEntry& entry)
{
    for (;;)
    {
        EnterQueueOrAbort();
        // The stop flag wins over queued work, so a stopping worker leaves the remaining tasks in
        // the queue.
        const bool stop = worker.m_Stop;
        const bool taken = !stop && !m_Queue.empty();
        if (taken)
        {
            // Published before the lock goes, so that the task is never seen neither queued
            // nor running, and a Cancel from now on reaches this worker.
            entry = m_Queue.front();
            m_Queue.pop_front();
            worker.m_TaskId = entry.m_Id;
            worker.m_Cancel = false;
        }
        LeaveQueueOrAbort();
        if (stop || taken)
            return taken;
        // The time-out bounds how long an idle worker goes before rechecking the queue and its
        // stop flag. A zero result is treated as a lost event and ends the process.
        if (m_WorkEvent->Wait(IdleWaitMs) == 0)
        {
            core::CLog::Instance().Write("core", 3, "thread pool worker %u lost its work event",
                                         worker.m_Index);
            abort();
        }
    }
}

void CThreadPool::FinishTask(CWorker& worker, const SEntry& entry, bool again)
{
    EnterQueueOrAbort();
    // A task cancelled while it ran stays cancelled, whatever it answered.
    const bool requeue = again && !worker.m_Cancel;
    const bool queued = requeue && PushLocked(entry);
    // Cleared under the same lock as the requeue, so a repeating task keeps its id and is never
    // seen neither queued nor running.
    worker.m_TaskId = -1;
    LeaveQueueOrAbort();
    if (requeue && !queued)
        core::CLog::Instance().Write("core", 2, "thread pool queue full, task %d dropped", entry.m_Id);
    if (queued)
        m_WorkEvent->Set();
}

void CThreadPool::EnterQueueOrAbort()
{
    // A worker has no caller to report to, so a lock failure ends the process.
    if (m_QueueLock->Enter())
        return;
    core::CLog::Instance().Write("core", 3, "thread pool worker can't take the queue lock");
    abort();
}

void CThreadPool::LeaveQueueOrAbort()
{
    if (m_QueueLock->Leave())
        return;
    core::CLog::Instance().Write("core", 3, "thread pool worker can't leave the queue lock");
    abort();
}

bool CThreadPool::PushLocked(const SEntry& entry)
{
    if (m_Queue.size() >= MaxQueued)
        return false;
    m_Queue.push_back(entry);
    return true;
}

bool CThreadPool::TakeBackLocked(int32_t id)
{
    const auto queued =
        std::find_if(m_Queue.begin(), m_Queue.end(), [id](const SEntry& e) { return e.m_Id == id; });
    if (queued == m_Queue.end())
        return false;
    m_Queue.erase(queued);
    return true;
}

bool CThreadPool::EnterBoth()
{
    // Workers take only the queue lock, so this order cannot deadlock with them. On failure the
    // worker lock is released again.
    if (!m_WorkerLock->Enter())
        return false;
    if (m_QueueLock->Enter())
        return true;
    m_WorkerLock->Leave();
    return false;
}

bool CThreadPool::LeaveBoth()
{
    const bool queueLeft = m_QueueLock->Leave();
    return m_WorkerLock->Leave() && queueLeft;
}

bool CThreadPool::AddWorkerLocked(uint32_t index)
{
    auto worker = std::unique_ptr<CWorker>(new CWorker(this, index));
    auto thread = std::make_unique<CThread>();
    // If the start fails, the thread never ran, so the worker is simply destroyed. m_Workers and
    // m_Threads stay parallel by index.
    if (!thread->Start(&CThreadPool::WorkerProc, worker.get()))
        return false;
    m_Workers.push_back(std::move(worker));
    m_Threads.push_back(std::move(thread));
    return true;
}

bool CThreadPool::StopWorkersLocked(size_t first)
{
    // All stop flags are set before any join, so the workers wind down together instead of one
    // after another.
    for (size_t i = first; i < m_Workers.size(); ++i)
        m_Workers[i]->m_Stop = true;
    for (size_t i = first; i < m_Threads.size(); ++i)
    {
        // A thread joined by an earlier, failed call is already gone.
        if (!m_Threads[i])
            continue;
        if (!m_Threads[i]->Join())
            return false;
        m_Threads[i].reset();
    }
    // This point is reached only when every thread from `first` on has been joined, so the workers
    // they used can be freed.
    m_Threads.resize(first);
    m_Workers.resize(first);
    return true;
}

} // namespace mv::mt
