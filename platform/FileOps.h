#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat
{

// One name in a folder listing.
struct SFolderEntry
{
    std::string name;
    bool isFolder = false;
};

// The entries of a folder, "." and ".." included, sorted by name in unsigned byte order so that
// every caller sees the same order on every machine. False when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<SFolderEntry>& entries);

bool PathExists(const std::string& path);
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);
// The size of a regular file; false for anything else.
bool GetFileSize(const std::string& path, uint64_t& size);

// Creates one folder readable and writable by its owner only (0700); false when it exists or
// cannot be made.
bool MakeFolder(const std::string& path);
// Takes every right of other users from an existing folder (a folder made by an older version or
// by hand may be open to all); false when it is no folder or its rights cannot be changed.
bool MakeFolderPrivate(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces `to` by `from` in one step, then pushes the folder of `to` to the disk so that the new
// name survives a power loss.
bool RenameFile(const std::string& from, const std::string& to);
// Pushes a written stream's data to the disk (before it is renamed into place).
bool FlushToDisk(FILE* file);
// The same for a file already written and closed.
bool SyncFile(const std::string& path);
// Removes from `folder` the temporary files that the writes below leave when the program ends
// inside one ("<file>.<pid>.<n>.tmp", regular files) while writing a file that `isOwnFile` knows by
// its name, except those of another process that still runs: a file of the same form that the
// program never writes belongs to someone else. This process must have no write under way. The
// number removed.
int RemoveStaleTemporaries(const std::string& folder, bool (*isOwnFile)(std::string_view file));
// Copies the regular file `from` over `to` so that `to` is never seen half written: the copy goes
// to a temporary file beside `to` (its owner's alone), is flushed to the disk and renamed into
// place. False (and `to` untouched) on any failure.
bool CopyFileAtomic(const std::string& from, const std::string& to);
// Who may read a file the program writes: the player's own files are theirs alone; the game's data
// that the tools make is read by whoever runs the game, so it takes the rights the umask gives.
enum class EFileAccess
{
    OwnerOnly,
    AsUmask
};

// The bytes as the whole of `path`, written the same way: never seen half written, and `path`
// untouched on any failure.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size,
                     EFileAccess access = EFileAccess::OwnerOnly);

// A new file for writing in place of `path`, readable and writable by its owner only: whatever was
// there (an old file, a link) is replaced, never written through. A descriptor, or -1.
int CreatePrivateFile(const std::string& path);
// Writes all the bytes, retrying short writes; false on an error. Async-signal-safe, so a crash
// handler may use it.
bool WriteToDescriptor(int descriptor, const void* data, size_t size);
void CloseDescriptor(int descriptor);

// The running program's file (UTF-8 absolute path), and the folder that holds it; empty when the
// system does not say.
std::string GetExecutablePath();
std::string GetExecutableFolder();

// 0 when the path is accessible in `mode` (0 exists, 2 write, 4 read, 6 both), else -1.
int AccessPath(const std::string& path, int mode);

bool GetCurrentFolder(std::string& path);
bool SetCurrentFolder(const std::string& path);

} // namespace plat
