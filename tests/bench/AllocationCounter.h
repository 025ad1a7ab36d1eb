#pragma once

#include <cstdint>

namespace mvbench
{

// Counts the heap allocations (malloc, calloc, realloc, and operator new through them) the calling
// thread makes between Start and Stop, and which of them come from our own code: the innermost
// caller outside the C and C++ runtimes lies in this program rather than in a shared library
// (Mesa, X11, SDL, OpenAL). Counting needs the interposed allocator, which a sanitizer build owns:
// there IsAvailable is false and the counts stay 0.
class CAllocationCounter
{
public:
    struct SCounts
    {
        uint64_t total = 0;
        uint64_t ours = 0;
    };

    static bool IsAvailable();
    static void Start();
    static SCounts Stop();
};

} // namespace mvbench
