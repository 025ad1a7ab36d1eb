#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mvbench
{

// Counts the heap allocations (malloc, calloc, realloc, and operator new through them) the calling
// thread makes between Start and Stop, and which of them come from our own code: the innermost
// caller outside the C and C++ runtimes lies in this program rather than in a shared library
// (Mesa, X11, SDL, OpenAL). Of our own allocations it keeps where they were asked for. Counting
// needs the interposed allocator, which a sanitizer build owns: there IsAvailable is false, the
// counts stay 0 and no caller is kept.
class CAllocationCounter
{
public:
    struct SCounts
    {
        uint64_t total = 0;
        uint64_t ours = 0;
    };
    // The innermost frames of our code that asked for one allocation, innermost first, as offsets
    // into the program's file (what addr2line reads); 0 past the last.
    struct SCaller
    {
        static constexpr int kFrames = 4;
        uintptr_t frames[kFrames] = {};
    };
    // The callers kept of one stretch: the first ones, where a stretch makes very many.
    static constexpr size_t kMaxCallers = 256;

    static bool IsAvailable();
    static void Start();
    static SCounts Stop();
    // The callers of our allocations between the last Start and Stop.
    static std::vector<SCaller> GetCallers();
};

} // namespace mvbench
