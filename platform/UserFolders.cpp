/*
 * Works out per-user folders from the XDG variables and creates folder chains with owner-only
 * rights. GetRuntimeFolder falls back to GetAppDataFolder, which falls back to a home folder taken
 * from HOME or else the password database. At every step only absolute paths are accepted.
 */
#include "platform/UserFolders.h"

#include "core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

namespace
{

bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder()
{
    // A relative or empty HOME is passed over in favour of the password database entry for the
    // real user id.
    const char* home = getenv("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && IsAbsolute(entry->pw_dir))
        return entry->pw_dir;
    return std::string();
}

bool MakeOne(const std::string& path)
{
    // EEXIST counts as success, so folders that already exist keep their rights. A plain file of
    // that name also gives EEXIST, which is why CreateDirectoryPrivate checks IsFolder at the end.
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    mv::core::CLog::Instance().Write("platform", 3, "cannot create folder %s: %s", path.c_str(),
                                     strerror(errno));
    return false;
}

} // namespace

std::string GetAppDataFolder()
{
    // XDG base directory rules: a relative path is ignored.
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (IsAbsolute(dataHome))
        return dataHome;
    const std::string home = HomeFolder();
    // With no home folder the result stays empty rather than becoming "/.local/share".
    return home.empty() ? home : home + "/.local/share";
}

std::string GetRuntimeFolder()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (IsAbsolute(runtime) && IsFolder(runtime))
        return runtime;
    return GetAppDataFolder();
}

bool CreateDirectoryPrivate(const std::string& path)
{
    if (path.empty())
        return false;
    // The search starts at index 1 so that a leading slash makes no empty prefix. "/a/b/c" makes
    // "/a" and then "/a/b" here, and the full path is made below.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        if (!MakeOne(path.substr(0, slash)))
            return false;
    }
    if (!MakeOne(path))
        return false;
    // Catches a path that exists as something other than a folder.
    return IsFolder(path);
}

} // namespace plat
