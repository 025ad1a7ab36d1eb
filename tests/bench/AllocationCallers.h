#pragma once

#include "tests/bench/AllocationCounter.h"

#include <string>
#include <vector>

namespace mvbench
{

// The callers of a frame's allocations carried in a result record: one word, the callers apart by
// ",", each caller's frames (hexadecimal offsets into the program's file) by ">"; "-" for none.
std::string JoinCallers(const std::vector<CAllocationCounter::SCaller>& callers);

struct SCallerCount
{
    int count = 0;
    // The caller's functions, innermost first, apart by " < ".
    std::string frames;
};

// The callers of a joined word named after the program's functions (by addr2line; an offset where
// a name is not found), alike callers counted together, the most frequent first.
std::vector<SCallerCount> NameCallers(const std::string& joined, const std::string& program);

} // namespace mvbench
