/*
 * Moves the calling thread to the SCHED_FIFO policy at that policy's highest priority and reports
 * whether the scheduler accepted.
 */
#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>

namespace plat
{

bool RaiseCurrentThreadToTimeCritical()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // sched_get_priority_max returns -1 when it fails.
    if (param.sched_priority < 0)
        return false;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

} // namespace plat
