#include "tests/support/KillPoints.h"

#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace mvtest
{

namespace
{

// The system calls that can change what a file holds, its name, its rights or whether it exists.
// A kill anywhere between two of them leaves the files as a kill at the next one does, so only
// these are kill points: the count, and the time the runs take, no longer grows with the
// allocator's or the threads' own calls. The calls without a directory argument exist only on the
// older architectures (x86-64 among them), and newer ones (arm64, riscv64) rename only by renameat2.
constexpr long kFileCalls[] = {
#ifdef SYS_open
    SYS_open,
#endif
#ifdef SYS_creat
    SYS_creat,
#endif
#ifdef SYS_rename
    SYS_rename,
#endif
#ifdef SYS_renameat
    SYS_renameat,
#endif
#ifdef SYS_unlink
    SYS_unlink,
#endif
#ifdef SYS_link
    SYS_link,
#endif
#ifdef SYS_mkdir
    SYS_mkdir,
#endif
#ifdef SYS_rmdir
    SYS_rmdir,
#endif
#ifdef SYS_chmod
    SYS_chmod,
#endif
#ifdef SYS_fchmodat2
    SYS_fchmodat2,
#endif
// Some 32-bit architectures have only the second form, with its arguments in another order.
#ifdef SYS_sync_file_range
    SYS_sync_file_range,
#endif
#ifdef SYS_sync_file_range2
    SYS_sync_file_range2,
#endif
    SYS_openat,
    SYS_write,
    SYS_pwrite64,
    SYS_writev,
    SYS_pwritev,
    SYS_pwritev2,
    SYS_close,
    SYS_fsync,
    SYS_fdatasync,
    SYS_sync,
    SYS_syncfs,
    SYS_renameat2,
    SYS_unlinkat,
    SYS_truncate,
    SYS_ftruncate,
    SYS_fallocate,
    SYS_linkat,
    SYS_mkdirat,
    SYS_fchmod,
    SYS_fchmodat};

bool ChangesFiles(uint64_t call)
{
    return std::find(std::begin(kFileCalls), std::end(kFileCalls), long(call)) != std::end(kFileCalls);
}

// At a system-call stop of the traced child: true when it is the entry or the return of a call that
// changes files. `entered` keeps the entry's answer for its return.
bool IsFileCallStop(pid_t child, bool& entered)
{
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof(info), &info) <= 0)
        return false;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY)
        entered = ChangesFiles(info.entry.nr);
    return entered;
}

// Stops at each system call's entry and return; SIGKILL at the file call's stop numbered `killAt`
// (never when negative). Returns the file calls' stops counted, or -1 when the child cannot be
// traced.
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
    bool entered = false;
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
        if (IsFileCallStop(child, entered) && stops++ == killAt)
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
