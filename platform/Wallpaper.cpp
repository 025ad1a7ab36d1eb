/*
 * Sets the desktop wallpaper by running an external tool found on PATH. On a desktop whose
 * XDG_CURRENT_DESKTOP names GNOME it runs gsettings with a file URI. Otherwise, with DISPLAY set,
 * it runs feh with the plain path. Run spawns the tool straight from an argument vector, waits for
 * it, and counts only a clean zero exit as success. SetDesktopWallpaper calls the replaceable
 * g_Setter and logs when it returns false.
 */
#include "platform/Wallpaper.h"

#include "core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

// posix_spawnp is handed the process's own environment, so the tool sees the same DISPLAY and
// session variables.
extern char** environ;

namespace plat
{

namespace
{

const char* const kChannel = "platform";

// True when an executable of that name is in one of the PATH folders.
bool IsOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string folders(path);
    size_t start = 0;
    // The `<=` also visits the empty segment after a trailing colon. Empty segments (a leading
    // ":", "::" or a trailing ":") are then skipped by the end > start test rather than searched.
    // With "/usr/bin:" it checks "/usr/bin" and then stops at start 9.
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks argv[0] up on PATH; a nonzero result means no child was started.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    pid_t waited = 0;
    // waitpid is retried when a signal interrupts it, so the child's exit status is not lost.
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != pid)
        return false;
    // A tool killed by a signal, or one that exits with a nonzero status, counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file URI of an absolute path: every byte but the unreserved ones and "/" percent-encoded.
std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path)
    {
        // strchr would match the terminating zero for a zero byte, hence the c != 0 test. A zero
        // byte therefore becomes "%00" and a space "%20".
        if (std::isalnum(c) || (c != 0 && std::strchr("/-._~", c)))
            uri += static_cast<char>(c);
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return uri;
}

bool IsGnomeDesktop()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop && std::strstr(desktop, "GNOME") != nullptr;
}

bool SetWithDesktopTool(const std::string& imagePath)
{
    if (imagePath.empty() || imagePath[0] != '/')
        return false;
    // Each branch requires the tool to be present before it is run. When neither applies, the
    // reason is logged and false is returned.
    if (IsGnomeDesktop() && IsOnPath("gsettings"))
        return Run({"gsettings", "set", "org.gnome.desktop.background", "picture-uri", FileUri(imagePath)});
    if (std::getenv("DISPLAY") && IsOnPath("feh"))
        return Run({"feh", "--no-fehbg", "--bg-fill", imagePath});
    mv::core::CLog::Instance().Write(kChannel, 2, "no desktop tool to set the wallpaper was found");
    return false;
}

WallpaperSetterFunction g_Setter = SetWithDesktopTool;

} // namespace

void SetWallpaperSetter(WallpaperSetterFunction setter)
{
    g_Setter = setter ? setter : SetWithDesktopTool;
}

bool SetDesktopWallpaper(const std::string& imagePath)
{
    if (g_Setter(imagePath))
        return true;
    mv::core::CLog::Instance().Write(kChannel, 2, "the desktop wallpaper was not changed");
    return false;
}

} // namespace plat
