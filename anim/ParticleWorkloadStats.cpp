/*
 * Accumulates per-frame pixel workload for particle effects into 32-frame rings and writes their
 * averages as a sorted text report. There is one total ring for fill and one for source pixels,
 * plus one ring per effect name in each of two maps. BeginFrame shifts every ring so that slot 0
 * collects the new frame. AddFillrate and AddSourcePixels then add count times value to both the
 * total ring and the effect's ring. Each map has a remembered iterator to the last effect touched,
 * so a run of reports for one effect skips the map lookup.
 */
#include "anim/ParticleWorkloadStats.h"

#include "core/Log.h"
#include "platform/System.h"

#include <loki/Singleton.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace mv::misc::anim
{

namespace
{

using StatsHolder = Loki::SingletonHolder<CParticleWorkloadStats, Loki::CreateUsingNew, Loki::DefaultLifetime,
                                          Loki::SingleThreaded>;

// Lists one map as "name - average" lines, lowest average first, with names right-aligned in 30
// columns and averages printed without decimals.
void WriteSection(FILE* file, const std::map<mv::core::CFixedString, CParticleWorkloadStats::SRing>& map)
{
    std::vector<std::pair<const char*, float>> rows;
    for (const auto& [name, ring] : map)
        rows.emplace_back(name.CStr(), ring.Average());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [name, average] : rows)
        std::fprintf(file, "%30s - %.0f\n", name, average);
}

} // namespace

void CParticleWorkloadStats::SRing::Shift()
{
    // Moves samples 0..30 into 1..31 and drops the oldest; copy_backward keeps the overlapping
    // ranges correct when shifting toward the end.
    std::copy_backward(samples, samples + kFrames - 1, samples + kFrames);
    samples[0] = 0.0f;
}

float CParticleWorkloadStats::SRing::Average() const
{
    float sum = 0.0f;
    for (float sample : samples)
        sum += sample;
    // Divides by all 32 slots, so an effect seen in a single frame averages low: 320 pixels in one
    // frame gives 10.
    return sum / kFrames;
}

CParticleWorkloadStats& CParticleWorkloadStats::Instance()
{
    return StatsHolder::Instance();
}

void CParticleWorkloadStats::BeginFrame()
{
    for (auto& entry : m_FillByEffect)
        entry.second.Shift();
    for (auto& entry : m_SourceByEffect)
        entry.second.Shift();
    m_Fill.Shift();
    m_Source.Shift();
}

void CParticleWorkloadStats::Add(CEffectMap& map, CEffectMap::iterator& remembered, SRing& total,
                                 const mv::core::CFixedString& effect, float amount)
{
    total.samples[0] += amount;
    // The remembered iterator stays valid across insertions because std::map never invalidates
    // iterators on insert. A different effect is found or added by try_emplace, which starts a new
    // effect with a zeroed ring.
    if (remembered == map.end() || !(remembered->first == effect))
        remembered = map.try_emplace(effect).first;
    remembered->second.samples[0] += amount;
}

void CParticleWorkloadStats::AddFillrate(const mv::core::CFixedString& effect, float value, uint32_t count)
{
    Add(m_FillByEffect, m_LastFill, m_Fill, effect, float(count) * value);
}

void CParticleWorkloadStats::AddSourcePixels(const mv::core::CFixedString& effect, float value,
                                             uint32_t count)
{
    Add(m_SourceByEffect, m_LastSource, m_Source, effect, float(count) * value);
}

bool CParticleWorkloadStats::WriteReportFile(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
    {
        mv::core::CLog::Instance().Write("particle", 2, "cannot write the particle workload report %s",
                                         path.c_str());
        return false;
    }
    std::fputs("==== Fillrate statistics ===\n", file);
    WriteSection(file, m_FillByEffect);
    std::fputs("\n==== Source pixels usage statistics ===\n", file);
    WriteSection(file, m_SourceByEffect);
    // fclose flushes the buffered text, so a failure there also returns false.
    return std::fclose(file) == 0;
}

bool CParticleWorkloadStats::WriteReport() const
{
    std::error_code error;
    // The non-throwing overload reports a missing temporary folder through `error` instead of an
    // exception.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return false;
    const std::string path = (folder / "mv_particles_workload_stat.txt").string();
    if (!WriteReportFile(path))
        return false;
    plat::OpenDocument(path);
    return true;
}

} // namespace mv::misc::anim
