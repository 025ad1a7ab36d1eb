#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtest
{

// OpenAL Soft's wave driver writes everything played into a WAV file, in real time. OpenAL reads its
// configuration once per process, at its first call, so a test program that records sound points it
// at a configuration of its own when it starts, before any test can open a device: each test process
// gets one folder with its configuration and output file, whatever ran before in it. Returns the
// output file, which every device of the process writes (afresh at each opening).
std::string UseWaveOutput();

// The recording of the last device, after it has been closed: 16-bit samples, interleaved.
struct SWave
{
    int m_Channels = 0;
    int m_Rate = 0;
    std::vector<int16_t> m_Samples;

    size_t Frames() const { return m_Channels > 0 ? m_Samples.size() / m_Channels : 0; }
    // Root mean square of the first channel over [from, to) seconds, full scale 1.
    double Rms(double from, double to) const;
    // First and last frame (in seconds) whose first channel exceeds `threshold` of full scale; -1 when none.
    double FirstAbove(double threshold) const;
    double LastAbove(double threshold) const;
    // Seconds of 10 ms windows whose level exceeds `threshold`, and the lowest and highest level of
    // the 20 ms windows over [from, to).
    double SoundingTime(double threshold) const;
    double MinWindowRms(double from, double to) const;
    double MaxWindowRms(double from, double to) const;
    // Upward zero crossings per second of the first channel over [from, to).
    double Frequency(double from, double to) const;
    double Seconds() const { return m_Rate > 0 ? static_cast<double>(Frames()) / m_Rate : 0.0; }
    // Start of the first 5 ms window in [from, to) whose level exceeds `threshold`; -1 when none.
    double Onset(double from, double to, double threshold) const;
    // Where the sound heard at `from` ends: the start of the first 50 ms at or below `threshold`.
    double SoundEnd(double from, double threshold) const;
    // How much of the level over [from, to) a sine of `hz` carries: near 1 for a tone of that
    // pitch (with its overtones a little less), near 0 for noise or another pitch.
    double ToneShare(double from, double to, double hz) const;
};

bool ReadWave(const std::string& path, SWave& wave);

} // namespace mvtest
