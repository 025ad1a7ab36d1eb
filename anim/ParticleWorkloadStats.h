#pragma once

#include "core/FixedString.h"

#include <map>
#include <string>

namespace Loki
{
template <class T> struct CreateUsingNew;
}

namespace mv::misc::anim
{

// How many pixels the particle systems fill per frame, per effect and in total, averaged over the last
// 32 frames. The particle render reports each drawn particle (only at debug level 2 or more); the
// renderer marks the frames. Process-wide, created on first use, destroyed at exit (a use after that
// stops the program with "Dead Reference Detected"). Main thread only.
class CParticleWorkloadStats
{
public:
    static constexpr int kFrames = 32;

    // Samples of the last 32 frames: 0 the current one, 31 the oldest.
    struct SRing
    {
        float samples[kFrames] = {};

        void Shift();
        float Average() const;
    };

    static CParticleWorkloadStats& Instance();

    // Every ring moves one frame towards the oldest end; the current frame starts at 0.
    void BeginFrame();
    void EndFrame() {}
    void AddFillrate(const mv::core::CFixedString& effect, float value, uint32_t count);
    void AddSourcePixels(const mv::core::CFixedString& effect, float value, uint32_t count);
    float GetAverageFillrate() const { return m_Fill.Average(); }
    float GetAverageSourcePixels() const { return m_Source.Average(); }

    // Writes "mv_particles_workload_stat.txt" into the temporary folder and opens it for the user.
    bool WriteReport() const;
    // The report's text into the file at the path; false when it cannot be written.
    bool WriteReportFile(const std::string& path) const;

private:
    friend struct Loki::CreateUsingNew<CParticleWorkloadStats>;
    using CEffectMap = std::map<mv::core::CFixedString, SRing>;

    CParticleWorkloadStats() = default;
    ~CParticleWorkloadStats() = default;
    CParticleWorkloadStats(const CParticleWorkloadStats&) = delete;
    CParticleWorkloadStats& operator=(const CParticleWorkloadStats&) = delete;

    static void Add(CEffectMap& map, CEffectMap::iterator& remembered, SRing& total,
                    const mv::core::CFixedString& effect, float amount);

    SRing m_Fill;
    SRing m_Source;
    CEffectMap m_FillByEffect;
    CEffectMap m_SourceByEffect;
    CEffectMap::iterator m_LastFill = m_FillByEffect.end();
    CEffectMap::iterator m_LastSource = m_SourceByEffect.end();
};

} // namespace mv::misc::anim
