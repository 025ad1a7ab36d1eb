#include "tests/support/KillPoints.h"

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mvtest
{

namespace
{

// Stops at each system call's entry and return; SIGKILL at the stop numbered `killAt` (never when
// negative). Returns the stops counted, or -1 when the child cannot be traced.
int TraceChild(const std::function<void()>& work, int killAt)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(3);
        raise(SIGSTOP);
        work();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int stops = 0;
    int signal = 0;
    for (;;)
    {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, signal) != 0)
            break;
        signal = 0;
        if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80))
        {
            // A signal of the child's own goes on to it.
            signal = WSTOPSIG(status);
            continue;
        }
        if (stops++ == killAt)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
    }
    return stops;
}

} // namespace

int ForEachKillPoint(const std::function<void()>& prepare, const std::function<void()>& work,
                     const std::function<void(int point)>& check)
{
    prepare();
    const int points = TraceChild(work, -1);
    if (points <= 0)
        return -1;
    for (int point = 0; point < points; ++point)
    {
        prepare();
        TraceChild(work, point);
        check(point);
    }
    return points;
}

} // namespace mvtest
