/*
 * Provides the clocks, statistics and result-file output that the benchmark probes share.
 * CFrameSamples records per-frame costs into buffers sized up front and reports them over only the
 * frames actually recorded. CResultFile appends one flushed line per record, which GameReport
 * reads back word by word. A process-wide brief flag is set once and read by the benchmarks.
 */
#include "tests/bench/Measure.h"

#include <algorithm>
#include <cstdarg>
#include <ctime>
#include <unistd.h>

namespace mvbench
{

namespace
{

double ClockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    // For example, 2 s and 500000 ns give 2000.5 ms.
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

std::vector<double> First(const std::vector<double>& values, size_t count)
{
    // Copies only the frames recorded so far; count never exceeds size, because End stops at
    // capacity.
    return std::vector<double>(values.begin(), values.begin() + long(count));
}

bool g_Brief = false;

} // namespace

void SetBrief(bool brief)
{
    g_Brief = brief;
}

bool IsBrief()
{
    return g_Brief;
}

double Min(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // Partial sort on a copy; for an even count it takes the upper middle value, so 1, 2, 3, 4
    // gives 3.
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double ThreadCpuMs()
{
    return ClockMs(CLOCK_THREAD_CPUTIME_ID);
}

double ProcessCpuMs()
{
    return ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

double MonotonicMs()
{
    return ClockMs(CLOCK_MONOTONIC);
}

uint64_t ResidentKb()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
    std::fclose(file);
    // statm reports pages, so its second field times the page size, divided by 1024, gives
    // kilobytes; any read failure gives 0.
    return read ? uint64_t(resident) * uint64_t(sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

CFrameSamples::CFrameSamples(size_t frames) : m_Main(frames), m_Process(frames) {}

void CFrameSamples::Begin()
{
    m_MainStart = ThreadCpuMs();
    m_ProcessStart = ProcessCpuMs();
}

void CFrameSamples::End()
{
    // Once every slot is filled, further frames are dropped rather than stored by growing the
    // vectors.
    if (m_Count == m_Main.size())
        return;
    m_Main[m_Count] = ThreadCpuMs() - m_MainStart;
    m_Process[m_Count] = ProcessCpuMs() - m_ProcessStart;
    ++m_Count;
}

double CFrameSamples::MainMin() const
{
    return Min(First(m_Main, m_Count));
}

double CFrameSamples::MainMedian() const
{
    return Median(First(m_Main, m_Count));
}

double CFrameSamples::ProcessMin() const
{
    return Min(First(m_Process, m_Count));
}

double CFrameSamples::ProcessMedian() const
{
    return Median(First(m_Process, m_Count));
}

CResultFile::CResultFile(const char* path) : m_File(std::fopen(path, "w")) {}

CResultFile::~CResultFile()
{
    if (m_File)
        std::fclose(m_File);
}

void CResultFile::Write(const char* format, ...)
{
    // With a file that failed to open, records are dropped silently, and the reader later sees no
    // lines.
    if (!m_File)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_File, format, args);
    va_end(args);
    // The flush after each line leaves earlier records on disk even if the probe dies later.
    std::fputc('\n', m_File);
    std::fflush(m_File);
}

} // namespace mvbench
