/*
 * Reads the kernel release through uname and environment variables through getenv, and turns an
 * answer that is not there into false or an empty string.
 */
#include "platform/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>

namespace plat
{

bool GetKernelVersion(unsigned& major, unsigned& minor)
{
    utsname names{};
    if (uname(&names) != 0)
        return false;
    unsigned readMajor = 0;
    unsigned readMinor = 0;
    // "%u.%u" reads only the two leading numbers: "6.1.0-18-amd64" gives 6 and 1. The outputs are
    // written only after both have parsed.
    if (std::sscanf(names.release, "%u.%u", &readMajor, &readMinor) != 2)
        return false;
    major = readMajor;
    minor = readMinor;
    return true;
}

std::string GetEnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace plat
