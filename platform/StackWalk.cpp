/*
 * Thin wrappers over the C library's stack tools: backtrace captures return addresses, and dladdr
 * with the C++ ABI demangler names one. Debug text goes to standard error.
 */
#include "platform/StackWalk.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>

namespace plat
{

std::vector<void*> CaptureStack(int maxFrames)
{
    // A maxFrames of zero or less returns an empty vector without calling backtrace. Otherwise the
    // vector is trimmed to the frames filled.
    std::vector<void*> frames(static_cast<size_t>(maxFrames > 0 ? maxFrames : 0));
    if (frames.empty())
        return frames;
    const int count = backtrace(frames.data(), maxFrames);
    frames.resize(static_cast<size_t>(count > 0 ? count : 0));
    return frames;
}

std::string FindSymbolName(void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr)
        return {};
    int status = -1;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    // The raw symbol is kept when demangling fails, as for a C name; free accepts the null that
    // follows.
    std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

void WriteDebugOutput(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
}

} // namespace plat
