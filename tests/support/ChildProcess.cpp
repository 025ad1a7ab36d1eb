/*
 * Starts a command with posix_spawnp under a changed copy of the environment, optionally writing
 * its stdout and stderr to one file. IsRunning reaps the child once and keeps its status.
 * WaitUntil polls for up to 120 seconds, and the destructor kills a child that is still running
 * along with its listed children.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mvtest
{

namespace
{

// 20 ms between looks times 6000 looks gives a limit of 120 seconds.
constexpr int kLookEveryUs = 20000;
constexpr int kLooks = 6000;

std::string NameOf(const std::string& setting)
{
    return setting.substr(0, setting.find('='));
}

// Keeps each inherited variable not named by a change, then appends the changes that hold '='; a
// change given as a bare name removes that variable, so {"A=1", "B"} sets A and drops B.
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string name = NameOf(*variable);
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || NameOf(change) == name;
        if (!changed)
            environment.push_back(*variable);
    }
    for (const std::string& change : changes)
    {
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

// The pointers point into texts, so texts must outlive them and stay unchanged; the final null
// ends the array as exec expects.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

CChildProcess::CChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& changes,
                             const std::string& outputFile)
{
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = ChangedEnvironment(changes);
    const std::vector<char*> argv = PointersTo(arguments);
    const std::vector<char*> envp = PointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty())
    {
        // Stderr goes to the file and stdout is duplicated onto it, so both streams land in one
        // file.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    // A failed spawn leaves m_Pid at -1, which IsRunning and the destructor treat as nothing to
    // stop.
    if (posix_spawnp(&m_Pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

CChildProcess::~CChildProcess()
{
    if (!IsRunning())
        return;
    // The children are listed from /proc while m_Pid is still alive, before it is killed and
    // reaped.
    for (const pid_t child : Children())
        kill(child, SIGKILL);
    kill(m_Pid, SIGKILL);
    waitpid(m_Pid, nullptr, 0);
}

bool CChildProcess::IsRunning()
{
    if (m_Pid <= 0 || m_Status)
        return false;
    int status = 0;
    if (waitpid(m_Pid, &status, WNOHANG) != m_Pid)
        return true;
    m_Status = status;
    return false;
}

std::vector<pid_t> CChildProcess::Children() const
{
    std::vector<pid_t> children;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(m_Pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error))
    {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;)
            children.push_back(child);
    }
    return children;
}

std::optional<int> CChildProcess::WaitForEnd()
{
    WaitUntil([this] { return !IsRunning(); });
    return m_Status;
}

// Polls done every 20 ms, up to 6000 times, then once more, and returns that last answer.
bool WaitUntil(const std::function<bool()>& done)
{
    for (int look = 0; look < kLooks; ++look)
    {
        if (done())
            return true;
        usleep(kLookEveryUs);
    }
    return done();
}

} // namespace mvtest
