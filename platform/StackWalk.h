#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat
{

// Return addresses of the calling thread's stack, innermost first (this function's own frame
// included), at most `maxFrames`.
std::vector<void*> CaptureStack(int maxFrames);

// The name of the function that holds `address` (demangled when possible); empty when no symbol
// is known for it.
std::string FindSymbolName(void* address);

// Text meant for a developer watching the process: standard error here.
void WriteDebugOutput(const std::string& text);

} // namespace plat
