#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace mvtest
{

// A program the test runs as a process of its own, in the test's environment with `changes` made:
// "NAME=value" sets NAME, "NAME" alone removes it. What it writes (standard output and error) goes to
// `outputFile` when one is named. Should it still run when the object goes, it is killed, and so are the
// processes it started.
class CChildProcess
{
public:
    CChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& changes,
                  const std::string& outputFile = "");
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool IsStarted() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }
    bool IsRunning();
    // The processes it started that have not ended yet.
    std::vector<pid_t> Children() const;
    // Its wait status once it has ended; nothing when it still runs after the bound of WaitUntil.
    std::optional<int> WaitForEnd();

private:
    pid_t m_Pid = -1;
    std::optional<int> m_Status;
};

// Looks every 20 ms whether `done` holds, for at most two minutes (a sanitized game starts within
// seconds, even on a busy machine): false when it never did.
bool WaitUntil(const std::function<bool()>& done);

} // namespace mvtest
