#include "tests/support/XServer.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mvtest
{

namespace
{

// The font folder lists no font files; its alias names the built-in fixed font as a normal width.
void WriteFontAlias(const CTempDir& folder)
{
    folder.Write("fonts.dir", "0\n");
    folder.Write("fonts.alias", "-misc-fixed-medium-r-normal--13-120-75-75-c-60-iso8859-1 "
                                "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1\n");
}

} // namespace

CXServer::CXServer(const std::string& screen)
{
    WriteFontAlias(m_Fonts);
    const std::string fontPath = m_Fonts.Path().string() + ",built-ins";
    int ready[2];
    if (pipe(ready) != 0)
        return;
    // Xvfb writes the number of the display it took to this descriptor once it accepts clients.
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = {"Xvfb",           "-displayfd", fd.c_str(), "-nolisten",    "tcp",  "-fp",
                          fontPath.c_str(), "-screen",    "0",        screen.c_str(), nullptr};
    const bool spawned =
        posix_spawnp(&m_Server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
    close(ready[1]);
    std::string number;
    char c = 0;
    while (spawned && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (!spawned)
        m_Server = -1;
    else if (!number.empty())
        m_Display = ":" + number;
}

CXServer::~CXServer()
{
    if (m_Server <= 0)
        return;
    kill(m_Server, SIGTERM);
    waitpid(m_Server, nullptr, 0);
}

} // namespace mvtest
