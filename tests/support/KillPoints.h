#pragma once

#include <functional>

namespace mvtest
{

// Runs `work` in a child process once to count the system calls it makes that change files, then
// once more for each of them, killing the child (SIGKILL) as that call is entered and again as it
// returns, and calls `check(point)` after each kill: so `check` sees the files exactly as a crash
// at every step of `work` leaves them. `prepare` restores the files before each run. Returns the number of
// points, or -1 when this system does not let a test trace its children.
int ForEachKillPoint(const std::function<void()>& prepare, const std::function<void()>& work,
                     const std::function<void(int point)>& check);

} // namespace mvtest
