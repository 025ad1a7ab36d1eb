#pragma once

#include <string>

namespace mvbench
{

// What a probe process is asked to do: the benchmark starts itself again with "--probe=<name>",
// so that every start-up is measured from exec and every process's processor time is its own.
struct SProbeArguments
{
    // "game", "startup" (the game to its main menu's buttons), "window" (the empty SDL2 + GL
    // window), "replay" (a render snapshot drawn again); empty in the benchmark's own process.
    std::string probe;
    std::string result;
    std::string snapshot;
    bool brief = false;
};

// Takes the benchmark's own arguments out of argv (leaving Google Benchmark's).
SProbeArguments TakeProbeArguments(int& argc, char** argv);
// Runs the probe; the process's exit code.
int RunProbe(const SProbeArguments& arguments);

} // namespace mvbench
