#pragma once

#include "tests/support/WaveCapture.h"

#include <cstdint>

namespace mvtest
{

// The sound device's mix, rendered in step with game time: OpenAL Soft's loopback device replaces
// the default one (build it before the first device is opened), and after each game frame Render
// mixes exactly that frame's milliseconds. The streams are refilled first, as their thread would
// have done by then. So what is heard, and when, does not depend on the machine's load. The sound
// device closes with the mix.
class CLoopbackMix
{
public:
    static constexpr int kRate = 44100;

    CLoopbackMix();
    ~CLoopbackMix();
    CLoopbackMix(const CLoopbackMix&) = delete;
    CLoopbackMix& operator=(const CLoopbackMix&) = delete;

    void Render(uint32_t ms);
    // Seconds rendered so far: where the next frame's sound begins in the recording.
    double Now() const { return m_Wave.Seconds(); }
    const SWave& Wave() const { return m_Wave; }

private:
    SWave m_Wave{2, kRate, {}};
    // Frames owed, times 1000: a frame's milliseconds rarely make whole sample frames.
    uint64_t m_Due = 0;
};

} // namespace mvtest
