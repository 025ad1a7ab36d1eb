#pragma once

#include <string>

namespace mv::core
{

// Wide (UTF-16) paths of at most 259 characters plus the terminating zero; buffers passed to
// these functions hold kMaxPath characters. '/' and '\' both separate folders; joins use '/'.
constexpr int kMaxPath = 260;
// The buffer of GetWorkingDirectory.
constexpr int kWorkingDirectoryChars = 255;

// `directory` joined with `file` into `out` (`file` alone when it is absolute); false, with `out`
// empty, when the result would not fit.
bool CombinePath(char16_t* out, const char16_t* directory, const char16_t* file);
bool IsRelativePath(const char16_t* path);
// Appends `more` (leading separators skipped) with one separator between; false, with `buffer`
// unchanged, when the result would not fit.
bool AppendPath(char16_t* buffer, const char16_t* more);
std::u16string AppendPath(const std::u16string& path, const std::u16string& more);

bool GetWorkingDirectory(char16_t* buffer);
bool SetWorkingDirectory(const char16_t* path);

// The last '.' of the file name, or the terminating zero when it has none.
const char16_t* FindExtension(const char16_t* path);
// The part after the last separator.
const char16_t* FindFileName(const char16_t* path);

bool PathExists(const char16_t* path);
bool PathExists(const std::u16string& path);
// Creates the folder and its missing parents, each readable by its owner only; false when the
// folder already exists or cannot be made.
bool MakeDirectories(const char16_t* path);
// Cuts the last component in place: "dir/file.xml" becomes "dir", "file.xml" becomes empty;
// false, unchanged, for a path ending in a separator or shorter than 2 characters.
bool RemoveFileSpec(char16_t* path);

// The wide path as a UTF-8 disk path with '\' taken as '/'.
std::string ToDiskPath(const char16_t* path);

} // namespace mv::core
