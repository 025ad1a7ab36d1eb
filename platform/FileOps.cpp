#include "platform/FileOps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace plat
{

namespace
{

// A new file beside `to` (named after it, never an existing one nor through a link), open for
// writing; -1 when none can be made. An owner-only file is the owner's from its creation; any other
// takes the umask.
int CreateTemporaryBeside(const std::string& to, std::string& temporary, EFileAccess access)
{
    const mode_t mode = access == EFileAccess::OwnerOnly ? 0600 : 0666;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        char suffix[48];
        snprintf(suffix, sizeof(suffix), ".%d.%u.tmp", int(getpid()), counter++);
        temporary = to + suffix;
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

FILE* OpenTemporaryBeside(const std::string& to, std::string& temporary,
                          EFileAccess access = EFileAccess::OwnerOnly)
{
    const int fd = CreateTemporaryBeside(to, temporary, access);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file)
    {
        close(fd);
        unlink(temporary.c_str());
    }
    return file;
}

// The temporary, when all of it was written, flushed to the disk and renamed over `to`; otherwise
// removed, leaving `to` as it was.
bool CommitTemporary(FILE* file, const std::string& temporary, const std::string& to, bool written)
{
    written = FlushToDisk(file) && written;
    written = fclose(file) == 0 && written;
    if (written && RenameFile(temporary, to))
        return true;
    unlink(temporary.c_str());
    return false;
}

bool IsDecimal(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made `name` when it is a temporary of the atomic writes ("<file>.<pid>.<n>.tmp"),
// with the name of the file it was to replace; 0 for any other name.
pid_t TemporaryOwner(std::string_view name, std::string_view& file)
{
    constexpr std::string_view kSuffix = ".tmp";
    if (!name.ends_with(kSuffix))
        return 0;
    name.remove_suffix(kSuffix.size());
    const size_t counterDot = name.rfind('.');
    if (counterDot == std::string_view::npos || !IsDecimal(name.substr(counterDot + 1)))
        return 0;
    name = name.substr(0, counterDot);
    const size_t pidDot = name.rfind('.');
    if (pidDot == std::string_view::npos || pidDot == 0)
        return 0;
    const std::string_view digits = name.substr(pidDot + 1);
    pid_t pid = 0;
    if (!IsDecimal(digits) ||
        std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc())
        return 0;
    file = name.substr(0, pidDot);
    return pid;
}

// This process has no write under way while it clears its folders; a process that can be signalled,
// or that exists under another user, may still be writing.
bool IsRunningElsewhere(pid_t pid)
{
    return pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM);
}

void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

bool ListFolder(const std::string& folder, std::vector<SFolderEntry>& entries)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<SFolderEntry> found;
    while (const dirent* entry = readdir(dir))
    {
        SFolderEntry item;
        item.name = entry->d_name;
        item.isFolder = IsFolder(prefix + item.name);
        found.push_back(std::move(item));
    }
    closedir(dir);
    // std::string compares as unsigned bytes.
    std::sort(found.begin(), found.end(),
              [](const SFolderEntry& a, const SFolderEntry& b) { return a.name < b.name; });
    entries.insert(entries.end(), found.begin(), found.end());
    return true;
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool GetFileSize(const std::string& path, uint64_t& size)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool MakeFolder(const std::string& path)
{
    return !path.empty() && mkdir(path.c_str(), 0700) == 0;
}

bool MakeFolderPrivate(const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return (info.st_mode & 077) == 0 || chmod(path.c_str(), info.st_mode & 07700) == 0;
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        return false;
    // The rename is done whatever the sync says: a folder that cannot be synced (some network file
    // systems refuse) still holds the new name.
    SyncFolderOf(to);
    return true;
}

bool FlushToDisk(FILE* file)
{
    return file && fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool SyncFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

int RemoveStaleTemporaries(const std::string& folder, bool (*isOwnFile)(std::string_view file))
{
    std::vector<SFolderEntry> entries;
    if (!ListFolder(folder, entries))
        return 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int removed = 0;
    for (const SFolderEntry& entry : entries)
    {
        std::string_view file;
        const pid_t owner = TemporaryOwner(entry.name, file);
        if (owner <= 0 || !isOwnFile(file) || IsRunningElsewhere(owner))
            continue;
        // A link or a folder under such a name is nothing the writes made.
        struct stat info;
        const std::string path = prefix + entry.name;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool CopyFileAtomic(const std::string& from, const std::string& to)
{
    // Opening a pipe or a device could block or never end.
    if (!IsRegularFile(from))
        return false;
    FILE* source = fopen(from.c_str(), "rb");
    if (!source)
        return false;
    std::string temporary;
    FILE* target = OpenTemporaryBeside(to, temporary);
    if (!target)
    {
        fclose(source);
        return false;
    }
    char buffer[65536];
    bool copied = true;
    for (;;)
    {
        const size_t got = fread(buffer, 1, sizeof(buffer), source);
        if (got > 0 && fwrite(buffer, 1, got, target) != got)
            copied = false;
        if (got < sizeof(buffer) || !copied)
            break;
    }
    copied = copied && !ferror(source);
    fclose(source);
    return CommitTemporary(target, temporary, to, copied);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, EFileAccess access)
{
    std::string temporary;
    FILE* file = OpenTemporaryBeside(path, temporary, access);
    if (!file)
        return false;
    return CommitTemporary(file, temporary, path, fwrite(data, 1, size, file) == size);
}

int CreatePrivateFile(const std::string& path)
{
    if (path.empty())
        return -1;
    // Opening the old name for writing would follow a link planted there (or write into the file a
    // hard link shares): the new file is made under a name of its own and takes the old one's place.
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary, EFileAccess::OwnerOnly);
    if (fd < 0)
        return -1;
    if (rename(temporary.c_str(), path.c_str()) != 0)
    {
        close(fd);
        unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

bool WriteToDescriptor(int descriptor, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void CloseDescriptor(int descriptor)
{
    if (descriptor >= 0)
        close(descriptor);
}

std::string GetExecutablePath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(path))
        return {};
    return std::string(path, static_cast<size_t>(length));
}

std::string GetExecutableFolder()
{
    const std::string path = GetExecutablePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

int AccessPath(const std::string& path, int mode)
{
    // The mode bits of the Windows call are those of access(): 2 write, 4 read.
    const int bits = (mode & 2 ? W_OK : 0) | (mode & 4 ? R_OK : 0);
    return !path.empty() && access(path.c_str(), bits == 0 ? F_OK : bits) == 0 ? 0 : -1;
}

bool GetCurrentFolder(std::string& path)
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof(buffer)))
        return false;
    path = buffer;
    return true;
}

bool SetCurrentFolder(const std::string& path)
{
    return !path.empty() && chdir(path.c_str()) == 0;
}

} // namespace plat
