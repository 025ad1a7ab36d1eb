/*
 * Points OpenAL Soft at a configuration of the process's own, which sends all playback into a WAV
 * file, and reads that file back so tests can measure it. UseWaveOutput runs once during static
 * initialisation through g_WaveOutput: it writes the configuration into a CTempDir and sets
 * ALSOFT_CONF. ReadWave walks the RIFF chunks into an SWave. Every analysis method looks only at
 * the first channel of the interleaved 16-bit samples. The windowed measures step through time in
 * fixed slices and call Rms on each slice.
 */
#include "tests/support/WaveCapture.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mvtest
{

std::string UseWaveOutput()
{
    // A function-local static, so later calls reuse the same folder and output path, and the
    // environment is set only once; the folder lasts until the process exits.
    static std::unique_ptr<CTempDir> dir;
    if (!dir)
    {
        dir = std::make_unique<CTempDir>();
        const std::string output = dir->File("out.wav");
        const std::string config = dir->Write("alsoft.conf", "[general]\ndrivers = wave\nfrequency = 44100\n"
                                                             "channels = stereo\nsample-type = int16\n"
                                                             "[wave]\nfile = " +
                                                                 output + "\n");
        // The last argument 1 replaces any ALSOFT_CONF already in the environment, so this
        // configuration wins over one inherited from the shell.
        setenv("ALSOFT_CONF", config.c_str(), 1);
    }
    return dir->File("out.wav");
}

namespace
{
// Before main, so before any test or the game it drives touches OpenAL.
const std::string g_WaveOutput = UseWaveOutput();

// Reads little-endian by folding from the highest byte down: bytes 44 AC 00 00 give 0x0000AC44,
// which is 44100.
uint32_t Le32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}
uint16_t Le16(const std::string& s, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
} // namespace

bool ReadWave(const std::string& path, SWave& wave)
{
    const std::string bytes = ReadFileBytes(path);
    // Fewer than 12 bytes cannot hold the RIFF tag, its size and the WAVE tag, so such a file is
    // refused before any chunk is read.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    int bits = 0;
    // A chunk is read only while its whole 8-byte header fits in the file.
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id = bytes.substr(at, 4);
        size_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size())
        {
            wave.m_Channels = Le16(bytes, body + 2);
            wave.m_Rate = static_cast<int>(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
        }
        else if (id == "data")
        {
            // The data chunk is used only after a 16-bit fmt chunk has set the channel count; data
            // met first, or in another sample size, is refused.
            if (bits != 16 || wave.m_Channels == 0)
                return false;
            // A recording cut short may claim more than it holds.
            size = std::min(size, bytes.size() - body);
            // Two bytes per sample, so an odd trailing byte is dropped.
            wave.m_Samples.resize(size / 2);
            std::memcpy(wave.m_Samples.data(), bytes.data() + body, wave.m_Samples.size() * 2);
            return true;
        }
        // Chunks are padded to an even length: a 7-byte chunk moves the cursor to body + 8.
        at = body + size + (size & 1);
    }
    return false;
}

double SWave::Rms(double from, double to) const
{
    // Times become frame indices by truncation: 0.5 s at 44100 Hz is frame 22050. The end is
    // clamped to Frames(), so a range past the recording ends at its last frame.
    const size_t first = static_cast<size_t>(std::max(0.0, from) * m_Rate);
    const size_t last = std::min(Frames(), static_cast<size_t>(std::max(0.0, to) * m_Rate));
    if (last <= first)
        return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
    {
        // Dividing by 32768 maps the most negative sample, -32768, to exactly -1.0.
        const double v = m_Samples[i * m_Channels] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

double SWave::FirstAbove(double threshold) const
{
    for (size_t i = 0; i < Frames(); ++i)
    {
        if (std::abs(m_Samples[i * m_Channels] / 32768.0) > threshold)
            return static_cast<double>(i) / m_Rate;
    }
    return -1.0;
}

double SWave::LastAbove(double threshold) const
{
    // Counts down from Frames() and reads index i - 1, so the unsigned index never wraps below
    // zero.
    for (size_t i = Frames(); i > 0; --i)
    {
        if (std::abs(m_Samples[(i - 1) * m_Channels] / 32768.0) > threshold)
            return static_cast<double>(i - 1) / m_Rate;
    }
    return -1.0;
}

double SWave::SoundingTime(double threshold) const
{
    double sounding = 0.0;
    const double length = static_cast<double>(Frames()) / m_Rate;
    // Only whole 10 ms windows are counted; a remainder shorter than 10 ms at the end is ignored.
    for (double t = 0.0; t + 0.01 <= length; t += 0.01)
        sounding += Rms(t, t + 0.01) > threshold ? 0.01 : 0.0;
    return sounding;
}

double SWave::MinWindowRms(double from, double to) const
{
    // Starts at full scale, so a range shorter than one 20 ms window returns 1.0. MaxWindowRms
    // returns 0.0 in that case.
    double lowest = 1.0;
    for (double t = from; t + 0.02 <= to; t += 0.02)
        lowest = std::min(lowest, Rms(t, t + 0.02));
    return lowest;
}

double SWave::MaxWindowRms(double from, double to) const
{
    double highest = 0.0;
    for (double t = from; t + 0.02 <= to; t += 0.02)
        highest = std::max(highest, Rms(t, t + 0.02));
    return highest;
}

double SWave::Frequency(double from, double to) const
{
    const size_t first = static_cast<size_t>(std::max(0.0, from) * m_Rate);
    const size_t last = std::min(Frames(), static_cast<size_t>(std::max(0.0, to) * m_Rate));
    if (last <= first + 1)
        return 0.0;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i)
        crossings += m_Samples[(i - 1) * m_Channels] < 0 && m_Samples[i * m_Channels] >= 0 ? 1 : 0;
    return crossings / (static_cast<double>(last - first) / m_Rate);
}

double SWave::Onset(double from, double to, double threshold) const
{
    for (double t = std::max(0.0, from); t + 0.005 <= to; t += 0.005)
    {
        if (Rms(t, t + 0.005) > threshold)
            return t;
    }
    return -1.0;
}

double SWave::SoundEnd(double from, double threshold) const
{
    double quietSince = from;
    // Starts quiet at `from`. A sound still playing at the end of the recording returns the end of
    // its last loud window.
    for (double t = from; t + 0.005 <= Seconds(); t += 0.005)
    {
        if (Rms(t, t + 0.005) > threshold)
            quietSince = t + 0.005;
        else if (t + 0.005 - quietSince >= 0.05)
            return quietSince;
    }
    return quietSince;
}

double SWave::ToneShare(double from, double to, double hz) const
{
    const size_t first = static_cast<size_t>(std::max(0.0, from) * m_Rate);
    const size_t last = std::min(Frames(), static_cast<size_t>(std::max(0.0, to) * m_Rate));
    const double rms = Rms(from, to);
    if (last <= first || rms <= 0.0)
        return 0.0;
    // A single-frequency Fourier sum. For a pure sine of amplitude A, re and im together give a
    // magnitude near A·N/2, so `amplitude` comes back as A. Its RMS is A/√2, so the ratio is 1.
    // For example, A = 0.5 gives 0.5 / (1.414 × 0.354) ≈ 1.0.
    const double step = 2.0 * 3.14159265358979 * hz / m_Rate;
    double re = 0.0;
    double im = 0.0;
    for (size_t i = first; i < last; ++i)
    {
        const double v = m_Samples[i * m_Channels] / 32768.0;
        re += v * std::cos(step * static_cast<double>(i));
        im += v * std::sin(step * static_cast<double>(i));
    }
    const double amplitude = 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(last - first);
    return amplitude / (std::sqrt(2.0) * rms);
}

} // namespace mvtest
