#pragma once

namespace plat
{

// Asks the scheduler to run the calling thread ahead of every normal thread (real-time FIFO at its
// highest priority). Unprivileged processes are usually refused; the answer says whether it worked.
bool RaiseCurrentThreadToTimeCritical();

} // namespace plat
