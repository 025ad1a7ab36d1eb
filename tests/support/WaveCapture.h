#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtest
{

// OpenAL Soft's wave driver writes everything played into a WAV file, in real time. OpenAL reads its
// configuration once per process, so each test process gets one folder with its own configuration
// and output file; call before the first device is opened.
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
};

bool ReadWave(const std::string& path, SWave& wave);

} // namespace mvtest
