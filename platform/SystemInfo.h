#pragma once

#include <string>

namespace plat
{

// The running kernel's major and minor version numbers ("6.1.0-18-amd64" gives 6 and 1).
// False, with both left untouched, when the system does not say.
bool GetKernelVersion(unsigned& major, unsigned& minor);

// The value of an environment variable; empty when it is not set.
std::string GetEnvironmentValue(const char* name);

} // namespace plat
