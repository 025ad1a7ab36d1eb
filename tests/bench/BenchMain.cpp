// The benchmarks: Google Benchmark's micro benchmarks, then the whole game against its floors.
// "--brief" runs everything once, briefly (the test suite's smoke test); "--probe=..." is how the
// benchmark starts its own measuring processes.

#include "tests/bench/GameReport.h"
#include "tests/bench/Measure.h"
#include "tests/bench/Probes.h"

#include <benchmark/benchmark.h>

#include <vector>

int main(int argc, char** argv)
{
    const mvbench::SProbeArguments arguments = mvbench::TakeProbeArguments(argc, argv);
    if (!arguments.probe.empty())
        return mvbench::RunProbe(arguments);
    // Briefly: each micro benchmark stops after its first iteration.
    mvbench::SetBrief(arguments.brief);
    std::vector<char*> words(argv, argv + argc);
    char briefTime[] = "--benchmark_min_time=0";
    if (arguments.brief)
        words.push_back(briefTime);
    argc = int(words.size());
    argv = words.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The whole game with Mesa's threaded dispatch and without it, each beside its floors run alike.
    bool measured = true;
    for (const bool threaded : {true, false})
        measured = mvbench::CGameReport(arguments.brief, threaded).Run() && measured;
    return measured ? 0 : 1;
}
