#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace mv::mt
{

class CCriticalSection;
class CEvent;
class CThread;

// Runs small repeatable tasks on worker threads, one worker per processor by default. The pool
// does not own its tasks: a client keeps a task alive until Cancel and then Wait have returned.
class CThreadPool
{
public:
    // One worker thread's record, handed to the tasks it runs so that they can poll for an abort.
    class CWorker
    {
    public:
        uint32_t GetIndex() const { return m_Index; }

    private:
        friend class CThreadPool;
        CWorker(CThreadPool* pool, uint32_t index) : m_Pool(pool), m_Index(index) {}

        CThreadPool* m_Pool;
        uint32_t m_Index;
        std::atomic<bool> m_Stop{false};
        // The flag and the id below change only under the queue lock.
        std::atomic<bool> m_Cancel{false};
        std::atomic<int32_t> m_TaskId{-1};
    };

    class CTask
    {
    public:
        virtual ~CTask() = default;
        // True asks for the task to be queued again under the same id; false ends it. Runs with no
        // pool lock held, but must not stop or resize the pool, which waits for the workers.
        virtual bool Run(const CWorker& worker) = 0;
    };

    enum class ETaskState : int32_t
    {
        None = 0,      // neither queued nor running: finished, cancelled or unknown
        Running = 1,   // a worker runs it
        Queued = 2,    // waiting in the queue
        LockFailed = 3 // the pool's locks are gone
    };

    static constexpr size_t MaxQueued = 10;

    // The process-wide pool.
    static void Create();
    static void Destroy();
    static CThreadPool* Instance();

    CThreadPool();
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    bool Start();
    bool Stop();
    bool IsStarted() const { return m_Started; }

    // Id of the queued task (the first is 0), or -1 when the task is null or the queue is full.
    int32_t Enqueue(CTask* task);
    ETaskState GetTaskState(int32_t id);
    // Takes a queued task off the queue, or asks the worker running it to abort; a running task
    // that was cancelled is not queued again whatever it answers. False only when a lock fails.
    bool Cancel(int32_t id);
    // Takes the task off the queue when no worker has started it yet; true when it did, and the
    // caller may then run the task's work itself.
    bool TakeBack(int32_t id);
    // Returns true once the task is neither queued nor running, false when a lock fails.
    bool Wait(int32_t id);
    static bool IsAbortRequested(const CWorker& worker);

    int32_t GetWorkerCount() const { return m_WorkerCount; }
    bool AddWorkers(int32_t count);
    // Stops the last `count` workers and waits for them; needs 0 < count < worker count.
    bool RemoveWorkers(int32_t count);

private:
    struct SEntry
    {
        CTask* m_Task;
        int32_t m_Id;
    };

    static void WorkerProc(void* worker);
    void RunWorker(CWorker& worker);
    bool TakeTask(CWorker& worker, SEntry& entry);
    void FinishTask(CWorker& worker, const SEntry& entry, bool again);
    void EnterQueueOrAbort();
    void LeaveQueueOrAbort();
    bool PushLocked(const SEntry& entry);
    bool TakeBackLocked(int32_t id);
    bool EnterBoth();
    bool LeaveBoth();
    bool AddWorkerLocked(uint32_t index);
    bool StopWorkersLocked(size_t first);

    std::vector<std::unique_ptr<CWorker>> m_Workers;
    std::deque<SEntry> m_Queue;
    std::vector<std::unique_ptr<CThread>> m_Threads;
    // Guards the queue and every worker's task id and cancel flag.
    std::unique_ptr<CCriticalSection> m_QueueLock;
    // Guards the worker and thread lists. Taken before the queue lock when both are needed;
    // workers never take it.
    std::unique_ptr<CCriticalSection> m_WorkerLock;
    std::unique_ptr<CEvent> m_WorkEvent;
    std::atomic<int32_t> m_LastId{-1};
    int32_t m_WorkerCount;
    std::atomic<bool> m_Started{false};
};

} // namespace mv::mt
