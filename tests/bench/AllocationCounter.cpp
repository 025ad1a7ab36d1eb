#include "tests/bench/AllocationCounter.h"

#include <cstddef>
#include <cstdint>

// The build leaves this undefined where a sanitizer replaces the allocator: an interposed malloc
// there would hand out memory the sanitizer then refuses to free.
#if defined(MV_BENCH_COUNT_ALLOCATIONS)

#include <cstring>
#include <initializer_list>
#include <link.h>
#include <unwind.h>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace
{

struct SRange
{
    uintptr_t begin = 0;
    uintptr_t end = 0;
};

struct SRanges
{
    static constexpr size_t kMax = 64;
    SRange ranges[kMax];
    size_t count = 0;

    void Add(uintptr_t begin, uintptr_t end)
    {
        if (count < kMax)
            ranges[count++] = SRange{begin, end};
    }
    bool Contains(uintptr_t address) const
    {
        for (size_t i = 0; i < count; ++i)
        {
            if (address >= ranges[i].begin && address < ranges[i].end)
                return true;
        }
        return false;
    }
};

// Code of this program (the engine, the game and this benchmark are linked in statically) and of
// the runtimes an allocation passes through on its way from the code that asked for it.
SRanges s_Program;
SRanges s_Runtime;
// Where the program's file is mapped: callers are kept as offsets into the file.
uintptr_t s_ProgramBase = 0;
bool s_RangesKnown = false;
constexpr int kMaxDepth = 24;

using SCaller = mvbench::CAllocationCounter::SCaller;

thread_local bool t_Counting = false;
thread_local bool t_InHook = false;
thread_local mvbench::CAllocationCounter::SCounts t_Counts;
// Our allocations' callers in the stretch counted now.
thread_local SCaller t_Callers[mvbench::CAllocationCounter::kMaxCallers];
thread_local size_t t_CallerCount = 0;

bool IsRuntime(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    for (const char* prefix : {"libc.so", "libstdc++.so", "libgcc_s.so", "libm.so"})
    {
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

int CollectRanges(dl_phdr_info* info, size_t, void* data)
{
    // The first object listed is the program itself.
    bool& first = *static_cast<bool*>(data);
    const bool program = first;
    first = false;
    SRanges* ranges = program ? &s_Program : IsRuntime(info->dlpi_name) ? &s_Runtime : nullptr;
    if (!ranges)
        return 0;
    if (program)
        s_ProgramBase = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0)
            ranges->Add(info->dlpi_addr + header.p_vaddr, info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    return 0;
}

struct SWalk
{
    uintptr_t caller = 0;
    bool reachedCaller = false;
    int depth = 0;
    int frames = 0;
    SCaller found;
};

// From the allocator's caller outwards, past the runtimes' frames, to the code that asked: its
// innermost frames while they are ours, none when it is a library's.
_Unwind_Reason_Code WalkFrame(_Unwind_Context* context, void* data)
{
    SWalk& walk = *static_cast<SWalk*>(data);
    const uintptr_t address = _Unwind_GetIP(context);
    if (++walk.depth > kMaxDepth)
        return _URC_END_OF_STACK;
    if (!walk.reachedCaller)
    {
        walk.reachedCaller = address == walk.caller;
        if (!walk.reachedCaller)
            return _URC_NO_REASON;
    }
    if (walk.frames == 0 && s_Runtime.Contains(address))
        return _URC_NO_REASON;
    if (!s_Program.Contains(address))
        return _URC_END_OF_STACK;
    // A return address lies past its call; one byte back lies in the call itself.
    walk.found.frames[walk.frames++] = address - 1 - s_ProgramBase;
    return walk.frames < SCaller::kFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

bool FindOurCaller(uintptr_t caller, SCaller& found)
{
    // A library's own allocation (Mesa's, X11's) needs no walk.
    if (!s_Runtime.Contains(caller) && !s_Program.Contains(caller))
        return false;
    SWalk walk;
    walk.caller = caller;
    _Unwind_Backtrace(WalkFrame, &walk);
    found = walk.found;
    // Our code that the walk did not reach is still ours: its call is all that is known.
    if (walk.frames == 0 && s_Program.Contains(caller))
        found.frames[0] = caller - 1 - s_ProgramBase;
    return found.frames[0] != 0;
}

void Note(void* caller)
{
    if (!t_Counting || t_InHook)
        return;
    t_InHook = true;
    ++t_Counts.total;
    SCaller found;
    if (FindOurCaller(reinterpret_cast<uintptr_t>(caller), found))
    {
        ++t_Counts.ours;
        if (t_CallerCount < mvbench::CAllocationCounter::kMaxCallers)
            t_Callers[t_CallerCount++] = found;
    }
    t_InHook = false;
}

_Unwind_Reason_Code IgnoreFrame(_Unwind_Context*, void*)
{
    return _URC_NO_REASON;
}

} // namespace

extern "C" void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    Note(__builtin_return_address(0));
    return block;
}

extern "C" void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    Note(__builtin_return_address(0));
    return block;
}

extern "C" void* realloc(void* old, size_t size)
{
    void* block = __libc_realloc(old, size);
    Note(__builtin_return_address(0));
    return block;
}

namespace mvbench
{

bool CAllocationCounter::IsAvailable()
{
    return true;
}

void CAllocationCounter::Start()
{
    if (!s_RangesKnown)
    {
        bool first = true;
        dl_iterate_phdr(CollectRanges, &first);
        s_RangesKnown = true;
    }
    // The unwinder sets itself up on its first walk; that must not count.
    _Unwind_Backtrace(IgnoreFrame, nullptr);
    t_Counts = SCounts();
    t_CallerCount = 0;
    t_Counting = true;
}

CAllocationCounter::SCounts CAllocationCounter::Stop()
{
    t_Counting = false;
    return t_Counts;
}

std::vector<CAllocationCounter::SCaller> CAllocationCounter::GetCallers()
{
    return std::vector<SCaller>(t_Callers, t_Callers + t_CallerCount);
}

} // namespace mvbench

#else

namespace mvbench
{

bool CAllocationCounter::IsAvailable()
{
    return false;
}

void CAllocationCounter::Start() {}

CAllocationCounter::SCounts CAllocationCounter::Stop()
{
    return SCounts();
}

std::vector<CAllocationCounter::SCaller> CAllocationCounter::GetCallers()
{
    return {};
}

} // namespace mvbench

#endif
