#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace mvbench
{

// The smoke run ("--brief"): every benchmark once, on as little made data as it needs to run.
void SetBrief(bool brief);
bool IsBrief();

// Milliseconds of the calling thread's processor time, of the whole process's (every thread,
// Mesa's rasterizer threads among them), and of the monotonic clock, which all processes share.
double ThreadCpuMs();
double ProcessCpuMs();
double MonotonicMs();
// The process's resident memory in kilobytes (0 when unknown).
uint64_t ResidentKb();
// 0 for no values.
double Min(const std::vector<double>& values);
double Median(std::vector<double> values);

// Per-frame costs of a stretch of frames: the main thread's and the process's processor time.
class CFrameSamples
{
public:
    explicit CFrameSamples(size_t frames);

    // Around one frame; no allocation, so that the samples never show in the counted frames.
    void Begin();
    void End();

    size_t GetCount() const { return m_Count; }
    double MainMin() const;
    double MainMedian() const;
    double ProcessMin() const;
    double ProcessMedian() const;

private:
    std::vector<double> m_Main;
    std::vector<double> m_Process;
    size_t m_Count = 0;
    double m_MainStart = 0.0;
    double m_ProcessStart = 0.0;
};

// A probe's findings, one "key=value" word each, one line per record.
class CResultFile
{
public:
    explicit CResultFile(const char* path);
    ~CResultFile();
    CResultFile(const CResultFile&) = delete;
    CResultFile& operator=(const CResultFile&) = delete;

    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    FILE* m_File = nullptr;
};

} // namespace mvbench
