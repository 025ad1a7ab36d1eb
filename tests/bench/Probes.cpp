/*
 * Dispatches the hidden probe modes of the benchmark program, the children that GameReport spawns.
 * TakeProbeArguments removes the probe options from argv, leaving the rest for the program's other
 * argument handling. RunProbe then runs the window floor, the replay floor, or the game probe in
 * full or start-up only. It returns 0 only on success, which the parent checks as the exit status.
 */
#include "tests/bench/Probes.h"

#include "tests/bench/AllocationCounter.h"
#include "tests/bench/FloorWindow.h"
#include "tests/bench/GameProbe.h"
#include "tests/bench/Measure.h"
#include "tests/bench/SnapshotReplay.h"

// Makes glcorearb.h declare the GL functions themselves, such as glClear and glFinish, not only
// their pointer types.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace mvbench
{

namespace
{

// A prefix match: "--probe=game" with name "--probe=" sets value to "game".
bool TakeValue(const char* argument, const char* name, std::string& value)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0)
        return false;
    value = argument + length;
    return true;
}

bool RunWindowProbe(const SProbeArguments& arguments)
{
    CFloorWindow window;
    if (!window.Open())
        return false;
    // One cleared frame, shown, is the least a GL window can present; its time is the start-up
    // floor.
    glClear(GL_COLOR_BUFFER_BIT);
    window.Swap();
    // The time is absolute on the monotonic clock, and the parent subtracts its spawn time from
    // it.
    CResultFile(arguments.result.c_str()).Write("startup first_frame_ms=%.3f", MonotonicMs());
    return true;
}

bool RunReplayProbe(const SProbeArguments& arguments)
{
    CSnapshotReplay replay;
    CFloorWindow window;
    if (!replay.Load(arguments.snapshot) || !window.Open() ||
        !replay.Prepare(window.GetWidth(), window.GetHeight()))
        return false;
    // Warm frames settle caches and driver state before timing; the brief counts only prove the
    // path runs.
    const int warm = arguments.brief ? 1 : 20;
    const int measured = arguments.brief ? 3 : 240;
    const int counted = arguments.brief ? 2 : 30;
    auto frame = [&]
    {
        replay.DrawFrame();
        window.Swap();
        // As the game does: the frame is done before the next one starts.
        glFinish();
    };
    for (int i = 0; i < warm; ++i)
        frame();
    CFrameSamples samples{size_t(measured)};
    for (int i = 0; i < measured; ++i)
    {
        samples.Begin();
        frame();
        samples.End();
    }
    // Allocations are counted over separate frames, so the counter never runs inside the timed
    // ones.
    std::vector<double> allocations(static_cast<size_t>(counted));
    for (double& count : allocations)
    {
        CAllocationCounter::Start();
        frame();
        count = double(CAllocationCounter::Stop().total);
    }
    CResultFile(arguments.result.c_str())
        .Write("replay main_min=%.4f main_median=%.4f process_min=%.4f process_median=%.4f draws=%zu "
               "changes=%zu "
               "allocations=%.1f counted=%d resident_kb=%llu",
               samples.MainMin(), samples.MainMedian(), samples.ProcessMin(), samples.ProcessMedian(),
               replay.GetDrawCount(), replay.GetChangeCount(), Median(allocations),
               CAllocationCounter::IsAvailable() ? 1 : 0, (unsigned long long)ResidentKb());
    return true;
}

} // namespace

SProbeArguments TakeProbeArguments(int& argc, char** argv)
{
    SProbeArguments arguments;
    // Compacts argv in place, keeping argv[0] and every argument that is not a probe option, in
    // order. A repeated option overwrites the earlier value.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--brief") == 0)
            arguments.brief = true;
        else if (!TakeValue(argument, "--probe=", arguments.probe) &&
                 !TakeValue(argument, "--result=", arguments.result) &&
                 !TakeValue(argument, "--snapshot=", arguments.snapshot))
            argv[kept++] = argv[i];
    }
    argc = kept;
    return arguments;
}

int RunProbe(const SProbeArguments& arguments)
{
    bool done = false;
    if (arguments.probe == "window")
        done = RunWindowProbe(arguments);
    else if (arguments.probe == "replay")
        done = RunReplayProbe(arguments);
    else if (arguments.probe == "game" || arguments.probe == "startup")
    {
        SGameProbeOptions options;
        // The start-up probe is the game probe stopped at the main menu's buttons.
        options.startupOnly = arguments.probe == "startup";
        options.brief = arguments.brief;
        options.resultPath = arguments.result.c_str();
        done = CGameProbe(options).Run();
    }
    else
        std::fprintf(stderr, "unknown probe '%s'\n", arguments.probe.c_str());
    // Exit status 0 is the only result that the parent's RunProbe treats as success.
    return done ? 0 : 1;
}

} // namespace mvbench
