#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace mv::core
{

// fopen of a wide or narrow name ('\' taken as '/'); a stream or null.
FILE* OpenFileW(const char16_t* name, const char16_t* mode);
FILE* OpenFile(const char* name, const char* mode);
// 0 when the path is accessible in `mode` (0 exists, 2 write, 4 read, 6 both), else -1.
int AccessFileW(const char16_t* name, int mode);
int AccessFile(const char* name, int mode);
bool RemoveFileW(const char16_t* name);

// Appends the paths of the entries (files and folders, "." and ".." when the mask matches them)
// that match a mask such as "clips/*.xml": the mask's folder followed by the entry's name, in
// name order. '*' and '?' are wildcards and letters match in either case.
void FindFiles(std::vector<std::u16string>& files, const char16_t* mask);
void ListFiles(std::vector<std::u16string>& files, const char16_t* mask);

// Folders of the user's data stay private to their owner (mode 0700): these give no access to
// other users and only log that the folder is private.
void GrantAccess(const char16_t* path, bool inherit);
void SetEveryoneAccess(const char16_t* path, bool inherit);

} // namespace mv::core
