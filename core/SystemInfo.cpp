/*
 * Small system queries: the processor count, the kernel version read through the platform layer
 * and compared as major.minor, and the interface language taken from the locale environment
 * variables and accepted only when IsLanguageCode agrees.
 */
#include "core/SystemInfo.h"

#include "core/Log.h"
#include "platform/SystemInfo.h"

#include <thread>

namespace mv::core
{

bool IsLanguageCode(const std::string& text)
{
    if (text.size() < 2 || text.size() > 3)
        return false;
    for (char c : text)
    {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

uint32_t GetProcessorCount()
{
    const unsigned count = std::thread::hardware_concurrency();
    // The standard lets hardware_concurrency return 0 when the count cannot be computed; falling
    // back to 1 keeps a caller's worker count positive.
    return count > 0 ? count : 1;
}

void GetWindowsVersion(uint32_t& major, uint32_t& minor)
{
    unsigned kernelMajor = 0;
    unsigned kernelMinor = 0;
    if (!plat::GetKernelVersion(kernelMajor, kernelMinor))
        CLog::Instance().Write("core", 2, "the system version is unknown");
    major = kernelMajor;
    minor = kernelMinor;
}

bool IsWindowsVersionAtLeast(uint32_t major, uint32_t minor)
{
    uint32_t systemMajor = 0;
    uint32_t systemMinor = 0;
    GetWindowsVersion(systemMajor, systemMinor);
    // The version is compared as a pair: 6.1 against 6.0 is true and 5.9 against 6.0 is false. An
    // unknown version reads as 0.0, so it passes only a request for 0.0.
    return systemMajor > major || (systemMajor == major && systemMinor >= minor);
}

bool GetUserLanguageName(std::string& name)
{
    std::string locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = plat::GetEnvironmentValue(variable);
        if (!locale.empty())
            break;
    }
    // "language_TERRITORY.codeset@modifier": only the language part names the overlay.
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    // An unset locale gives an empty text and "C" a one-letter one, so both fail here.
    if (!IsLanguageCode(language))
        return false;
    name = language;
    return true;
}

} // namespace mv::core
