#pragma once

#include <cstdint>
#include <string>

namespace mv::core
{

// Number of processors the system reports, at least 1; the thread pool's default worker count.
uint32_t GetProcessorCount();

// The operating system's major and minor version numbers (here the kernel's); 0 and 0 when unknown.
void GetWindowsVersion(uint32_t& major, uint32_t& minor);

// True when the system's version is major.minor or later.
bool IsWindowsVersionAtLeast(uint32_t major, uint32_t minor);

// The two- or three-letter ISO 639 name of the user's interface language, taken from the first
// non-empty of LC_ALL, LC_MESSAGES and LANG ("de_DE.UTF-8" gives "de"). False, with `name`
// untouched, when the locale names no language ("C", "POSIX", unset).
// Only a code of two or three lowercase letters counts as a language (it becomes part of paths).
bool IsLanguageCode(const std::string& text);

bool GetUserLanguageName(std::string& name);

} // namespace mv::core
