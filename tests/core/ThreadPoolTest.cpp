/*
 * Tests CThreadPool, which keeps a queue of at most MaxQueued tasks that its workers, one per
 * processor by default, take and run. A task whose Run answers true goes back under the same id,
 * and ids rise from zero. Clients pass the id to GetTaskState, Cancel, TakeBack and Wait, and Stop
 * aborts running work and drops the queue. The tests own their tasks and hand the pool plain
 * pointers, so each task must outlive its runs. Gate and barrier tasks hold workers to reach a
 * known state, and the stress test checks that Cancel and Wait never return while a worker still
 * uses a task.
 */
#include "core/ThreadPool.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{

using mv::mt::CThreadPool;
using State = CThreadPool::ETaskState;

// A safety net against a hang, not a timing check: generous enough for any loaded machine.
template <class Predicate> bool WaitUntil(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        // Returns false rather than failing, so the caller decides whether a timeout is an error.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        mv::mt::Sleep(1);
    }
    return true;
}

int32_t ExpectedWorkers()
{
    // hardware_concurrency may report 0, in which case the pool is expected to have one worker.
    return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

// Answers true a given number of times, then false.
class CRepeatTask : public CThreadPool::CTask
{
public:
    explicit CRepeatTask(int repeats) : m_Repeats(repeats) {}
    // Answers true for the first m_Repeats runs, so a task made with 3 runs 4 times.
    bool Run(const CThreadPool::CWorker&) override { return ++m_Runs <= m_Repeats; }

    const int m_Repeats;
    std::atomic<int> m_Runs{0};
};

// Holds its worker until released or asked to abort.
class CGateTask : public CThreadPool::CTask
{
public:
    explicit CGateTask(bool answer = false) : m_Answer(answer) {}
    bool Run(const CThreadPool::CWorker& worker) override
    {
        m_Worker = worker.GetIndex();
        ++m_Entered;
        // Leaves when the test releases it or the pool asks this worker to abort; m_SawAbort tells
        // the two apart afterwards.
        while (!m_Released && !CThreadPool::IsAbortRequested(worker))
            mv::mt::Sleep(1);
        m_SawAbort = CThreadPool::IsAbortRequested(worker);
        ++m_Runs;
        return m_Answer;
    }

    const bool m_Answer;
    std::atomic<uint32_t> m_Worker{0};
    std::atomic<int> m_Entered{0};
    std::atomic<int> m_Runs{0};
    std::atomic<bool> m_Released{false};
    std::atomic<bool> m_SawAbort{false};
};

TEST(ThreadPool, ProcessWidePoolExistsBetweenCreateAndDestroy)
{
    // No pool exists until Create, and a second Create keeps the first.
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
    CThreadPool::Create();
    CThreadPool* pool = CThreadPool::Instance();
    ASSERT_NE(pool, nullptr);
    CThreadPool::Create();
    EXPECT_EQ(CThreadPool::Instance(), pool);
    EXPECT_TRUE(pool->Start());
    // Destroy also works on a started pool.
    CThreadPool::Destroy();
    EXPECT_EQ(CThreadPool::Instance(), nullptr);
}

TEST(ThreadPool, StartAndStopAnswerFalseWhenAlreadyInThatState)
{
    CThreadPool pool;
    EXPECT_FALSE(pool.IsStarted());
    EXPECT_FALSE(pool.Stop());
    EXPECT_TRUE(pool.Start());
    EXPECT_FALSE(pool.Start());
    EXPECT_TRUE(pool.IsStarted());
    EXPECT_TRUE(pool.Stop());
    EXPECT_FALSE(pool.Stop());
    EXPECT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, IdsStartAtZeroAndNullTasksAreRefused)
{
    CThreadPool pool;
    CRepeatTask task(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(pool.Enqueue(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error can't enqueue empty task\n");
    // Ids start at 0, and the same task may be queued twice under different ids.
    EXPECT_EQ(pool.Enqueue(&task), 0);
    EXPECT_EQ(pool.Enqueue(&task), 1);
}

TEST(ThreadPool, QueueHoldsTenTasksUntilAWorkerTakesOne)
{
    CThreadPool pool;
    std::vector<std::unique_ptr<CGateTask>> tasks;
    for (size_t i = 0; i < CThreadPool::MaxQueued; ++i)
    {
        tasks.push_back(std::make_unique<CGateTask>());
        EXPECT_EQ(pool.Enqueue(tasks.back().get()), static_cast<int32_t>(i));
    }
    CGateTask extra;
    // The queue is full and the pool not yet started, so the eleventh task is refused.
    EXPECT_EQ(pool.Enqueue(&extra), -1);
    EXPECT_EQ(pool.GetTaskState(0), State::Queued);
    EXPECT_EQ(pool.GetTaskState(9), State::Queued);
    EXPECT_EQ(pool.GetTaskState(10), State::None);

    ASSERT_TRUE(pool.Start());
    ASSERT_TRUE(WaitUntil([&] { return tasks[0]->m_Entered > 0; }));
    const int32_t id = pool.Enqueue(&extra);
    // The refused call still used id 10, so the next accepted task gets 11.
    EXPECT_EQ(id, 11);

    extra.m_Released = true;
    for (auto& task : tasks)
        task->m_Released = true;
    // Id 10 was never queued, and Wait on it returns true at once.
    for (int32_t i = 0; i <= id; ++i)
        EXPECT_TRUE(pool.Wait(i));
    for (auto& task : tasks)
        EXPECT_EQ(task->m_Runs, 1);
    EXPECT_EQ(extra.m_Runs, 1);
    EXPECT_TRUE(pool.Stop());
}

// Every worker is held until all of them hold a task, so the tasks can only finish when one
// worker per processor runs them at the same time.
class CBarrierTask : public CThreadPool::CTask
{
public:
    CBarrierTask(std::atomic<int>& arrived, int expected, std::set<uint32_t>& workers, std::mutex& lock)
        : m_Arrived(arrived), m_Expected(expected), m_Workers(workers), m_Lock(lock)
    {
    }
    bool Run(const CThreadPool::CWorker& worker) override
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Workers.insert(worker.GetIndex());
        }
        ++m_Arrived;
        m_AllArrived = WaitUntil([this] { return m_Arrived >= m_Expected; });
        return false;
    }

    std::atomic<int>& m_Arrived;
    const int m_Expected;
    std::set<uint32_t>& m_Workers;
    std::mutex& m_Lock;
    std::atomic<bool> m_AllArrived{false};
};

TEST(ThreadPool, RunsTasksAtOnceOnOneWorkerPerProcessor)
{
    CThreadPool pool;
    const int32_t count = ExpectedWorkers();
    ASSERT_EQ(pool.GetWorkerCount(), count);
    ASSERT_TRUE(pool.Start());

    std::atomic<int> arrived{0};
    std::set<uint32_t> workers;
    std::mutex lock;
    std::vector<std::unique_ptr<CBarrierTask>> tasks;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
    {
        tasks.push_back(std::make_unique<CBarrierTask>(arrived, count, workers, lock));
        int32_t id = -1;
        // The queue holds only MaxQueued tasks, so on a machine with more processors an enqueue is
        // retried until a worker has taken one.
        ASSERT_TRUE(WaitUntil([&] { return (id = pool.Enqueue(tasks.back().get())) != -1; }));
        ids.push_back(id);
    }
    for (int32_t id : ids)
        EXPECT_TRUE(pool.Wait(id));
    for (auto& task : tasks)
        EXPECT_TRUE(task->m_AllArrived);
    EXPECT_EQ(workers.size(), static_cast<size_t>(count));
    // Worker indices run from 0 to count - 1.
    EXPECT_EQ(*workers.rbegin(), static_cast<uint32_t>(count - 1));
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, TaskAnsweringTrueRunsAgainUnderItsId)
{
    CThreadPool pool;
    ASSERT_TRUE(pool.Start());
    CRepeatTask task(3);
    const int32_t id = pool.Enqueue(&task);
    ASSERT_EQ(id, 0);
    EXPECT_TRUE(pool.Wait(id));
    // Three true answers and a final false give four runs, all under id 0.
    EXPECT_EQ(task.m_Runs, 4);
    EXPECT_EQ(pool.GetTaskState(id), State::None);
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, CancelTakesQueuedTasksOffAndUnknownIdsAreFine)
{
    CThreadPool pool;
    CRepeatTask first(0);
    CRepeatTask second(0);
    const int32_t a = pool.Enqueue(&first);
    const int32_t b = pool.Enqueue(&second);
    EXPECT_TRUE(pool.Cancel(a));
    EXPECT_EQ(pool.GetTaskState(a), State::None);
    EXPECT_EQ(pool.GetTaskState(b), State::Queued);
    // Cancel of an id the pool does not know still returns true.
    EXPECT_TRUE(pool.Cancel(12345));

    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.Wait(b));
    EXPECT_EQ(first.m_Runs, 0);
    EXPECT_EQ(second.m_Runs, 1);
    EXPECT_TRUE(pool.Stop());
}

TEST(ThreadPool, TakeBackTakesOnlyATaskNoWorkerHasStarted)
{
    CThreadPool pool;
    // Leaves one worker, so busy holds it and waiting stays queued; with one processor
    // RemoveWorkers(0) fails and changes nothing.
    pool.RemoveWorkers(pool.GetWorkerCount() - 1);
    ASSERT_TRUE(pool.Start());
    CGateTask busy;
    CRepeatTask waiting(0);
    const int32_t running = pool.Enqueue(&busy);
    ASSERT_TRUE(WaitUntil([&] { return busy.m_Entered > 0; }));
    const int32_t queued = pool.Enqueue(&waiting);
    // TakeBack returns false for a running task, for a task already taken back, and for an unknown
    // id.
    EXPECT_FALSE(pool.TakeBack(running)) << "a running task stays with its worker";
    EXPECT_TRUE(pool.TakeBack(queued));
    EXPECT_EQ(pool.GetTaskState(queued), State::None);
    EXPECT_FALSE(pool.TakeBack(queued));
    EXPECT_FALSE(pool.TakeBack(12345));
    EXPECT_TRUE(pool.Wait(queued)) << "a task taken back is not waited for";

    busy.m_Released = true;
    EXPECT_TRUE(pool.Wait(running));
    EXPECT_TRUE(pool.Stop());
    EXPECT_EQ(waiting.m_Runs, 0);
    EXPECT_EQ(busy.m_Runs, 1);
}

TEST(ThreadPool, CancelOfARunningTaskAbortsItAndItIsNotQueuedAgain)
{
    CThreadPool pool;
    ASSERT_TRUE(pool.Start());
    CGateTask task(true);
    const int32_t id = pool.Enqueue(&task);
    ASSERT_TRUE(WaitUntil([&] { return task.m_Entered > 0; }));
    EXPECT_EQ(pool.GetTaskState(id), State::Running);

    EXPECT_TRUE(pool.Cancel(id));
    // The task answers true: were the cancel lost it would be queued again and again.
    ASSERT_TRUE(WaitUntil([&] { return pool.GetTaskState(id) == State::None; }));
    EXPECT_TRUE(pool.Wait(id));
    EXPECT_TRUE(task.m_SawAbort);
    EXPECT_EQ(pool.GetTaskState(id), State::None);
    EXPECT_EQ(task.m_Runs, 1);
    EXPECT_TRUE(pool.Stop());
    EXPECT_EQ(task.m_Runs, 1);
}

TEST(ThreadPool, StopAbortsTheRunningTaskAndForgetsTheQueue)
{
    CThreadPool pool;
    if (pool.GetWorkerCount() > 1)
    {
        ASSERT_TRUE(pool.RemoveWorkers(pool.GetWorkerCount() - 1));
    }
    ASSERT_EQ(pool.GetWorkerCount(), 1);
    ASSERT_TRUE(pool.Start());
    CGateTask running;
    CGateTask waiting;
    const int32_t first = pool.Enqueue(&running);
    ASSERT_TRUE(WaitUntil([&] { return running.m_Entered > 0; }));
    const int32_t second = pool.Enqueue(&waiting);
    EXPECT_EQ(pool.GetTaskState(second), State::Queued);

    EXPECT_TRUE(pool.Stop());
    // By the time Stop returns, the running task has seen the abort and the queued one never
    // entered Run.
    EXPECT_TRUE(running.m_SawAbort);
    EXPECT_EQ(waiting.m_Entered, 0);
    EXPECT_EQ(pool.GetTaskState(first), State::None);
    EXPECT_EQ(pool.GetTaskState(second), State::None);
}

TEST(ThreadPool, WorkersAreAddedAndRemovedWhileStopped)
{
    CThreadPool pool;
    const int32_t count = pool.GetWorkerCount();
    EXPECT_FALSE(pool.AddWorkers(0));
    EXPECT_TRUE(pool.AddWorkers(2));
    EXPECT_EQ(pool.GetWorkerCount(), count + 2);
    EXPECT_FALSE(pool.RemoveWorkers(0));
    // Removing no workers is refused, and so is removing all of them; at least one must remain.
    EXPECT_FALSE(pool.RemoveWorkers(count + 2));
    EXPECT_TRUE(pool.RemoveWorkers(count + 1));
    EXPECT_EQ(pool.GetWorkerCount(), 1);
}

TEST(ThreadPool, WorkersAreAddedAndRemovedWhileRunning)
{
    CThreadPool pool;
    const int32_t count = pool.GetWorkerCount();
    ASSERT_TRUE(pool.Start());
    EXPECT_TRUE(pool.AddWorkers(2));
    EXPECT_EQ(pool.GetWorkerCount(), count + 2);

    // A removed worker that is running a task is asked to abort and waited for; the one left
    // goes on with its task.
    CGateTask task;
    const int32_t gate = pool.Enqueue(&task);
    ASSERT_TRUE(WaitUntil([&] { return task.m_Entered > 0; }));
    EXPECT_TRUE(pool.RemoveWorkers(count + 1));
    EXPECT_EQ(pool.GetWorkerCount(), 1);
    task.m_Released = true;
    EXPECT_TRUE(pool.Wait(gate));
    // Worker 0 is the one left, so the task saw an abort only if it ran on another worker.
    EXPECT_EQ(task.m_SawAbort, task.m_Worker != 0);

    CRepeatTask after(1);
    const int32_t id = pool.Enqueue(&after);
    EXPECT_TRUE(pool.Wait(id));
    // The remaining worker still runs new tasks: one true answer gives two runs.
    EXPECT_EQ(after.m_Runs, 2);
    EXPECT_TRUE(pool.Stop());
}

// Counts how many workers are inside Run; a client that sees its task reported gone while a
// worker still runs it has found the fault that would let video decoding touch a busy decoder.
class CStressTask : public CThreadPool::CTask
{
public:
    explicit CStressTask(int repeats) : m_Repeats(repeats) {}
    bool Run(const CThreadPool::CWorker& worker) override
    {
        // Counts entries into Run, so any other worker inside at the same time makes alone false.
        const bool alone = ++m_Inside == 1;
        for (int i = 0; i < 20 && !CThreadPool::IsAbortRequested(worker); ++i)
            mv::mt::SwitchToThread();
        // An abort also ends the repeats, so a cancelled task does not answer true and is not
        // queued again.
        const bool again = ++m_Runs <= m_Repeats && !CThreadPool::IsAbortRequested(worker);
        m_Overlapped = m_Overlapped || !alone;
        --m_Inside;
        return again;
    }

    const int m_Repeats;
    std::atomic<int> m_Inside{0};
    std::atomic<int> m_Runs{0};
    std::atomic<bool> m_Overlapped{false};
};

struct SStressResult
{
    int rounds = 0;
    int faults = 0;
};

void HammerPool(CThreadPool& pool, unsigned seed, std::chrono::steady_clock::time_point end,
                SStressResult& result)
{
    std::mt19937 random(seed);
    while (std::chrono::steady_clock::now() < end)
    {
        // Tasks are freed as soon as Cancel and Wait return: a worker still using one is a
        // use-after-free for the address sanitizer.
        auto task = std::make_unique<CStressTask>(static_cast<int>(random() % 4));
        const int32_t id = pool.Enqueue(task.get());
        if (id == -1)
        {
            mv::mt::SwitchToThread();
            continue;
        }
        // Action 0 only waits, 1 gives the task time to start or finish before cancelling, and 2
        // cancels at once.
        const unsigned action = random() % 3;
        if (action == 1)
            for (unsigned i = random() % 50; i > 0; --i)
                mv::mt::SwitchToThread();
        const bool cancelled = action != 0 && pool.Cancel(id);
        const bool waited = pool.Wait(id);
        // Without a cancel, the task must have run at least once before Wait returned.
        const bool finishedUnlessCancelled = cancelled || task->m_Runs > 0;
        // A fault is any of these: Wait failing, a cancel returning false, a worker still inside
        // the task, two workers in it at once, an uncancelled task that never ran, or a state
        // other than None.
        if (!waited || (action != 0 && !cancelled) || task->m_Inside != 0 || task->m_Overlapped ||
            !finishedUnlessCancelled || pool.GetTaskState(id) != State::None)
            ++result.faults;
        ++result.rounds;
    }
}

TEST(ThreadPool, CancelAndWaitHoldUnderStress)
{
    CThreadPool pool;
    ASSERT_TRUE(pool.Start());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    SStressResult results[4];
    std::vector<std::thread> clients;
    for (unsigned i = 0; i < 4; ++i)
        clients.emplace_back(HammerPool, std::ref(pool), i + 1, end, std::ref(results[i]));
    for (auto& client : clients)
        client.join();
    for (const auto& result : results)
    {
        // Each client must have completed at least one round for the check to mean anything.
        EXPECT_GT(result.rounds, 0);
        EXPECT_EQ(result.faults, 0);
    }
    EXPECT_TRUE(pool.Stop());
}

} // namespace
