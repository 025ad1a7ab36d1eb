/*
 * Tests COggVorbisStream, which decodes an Ogg Vorbis file from the in-memory CSoundFiles set into
 * interleaved 16-bit PCM. Each case encodes a signal (a tone, a two-channel mix or a noisy sweep),
 * opens it and measures what Read returns. Sample counts are checked against frames times
 * channels, pitch by zero crossings, level by RMS, and seek accuracy by finding a decoded stretch
 * inside a full reference decode. Other cases cut, damage or prefix the file and check that Open,
 * Read, SeekTime, GetDuration and Close fail or stop early, and that every block taken from
 * CSoundFiles is given back (OutstandingBlocks).
 */
#include "sound/OggVorbisStream.h"

#include "core/Log.h"
#include "sound/OggPageReader.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tools/lib/VorbisWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>

namespace
{

using mv::sound::COggVorbisStream;
using mvtest::CSoundFiles;
using mvtest::EncodeOgg;
using mvtest::EncodeTone;

// This size is passed to each stream's constructor and is also the byte count DecodeAll asks for
// per read.
constexpr uint32_t kChunk = 8192;
constexpr int kRate = 44100;
// libvorbisenc's long block at 44.1 kHz: the finest step a page-based seek can promise.
constexpr int64_t kLongBlock = 2048;

// Decodes the whole stream in the pool's 8,192-byte blocks.
std::vector<int16_t> DecodeAll(COggVorbisStream& stream)
{
    std::vector<int16_t> samples;
    // 4,096 int16 values make 8,192 bytes, one block.
    int16_t block[kChunk / 2];
    for (;;)
    {
        // Read returns the bytes written, and a return of 0 is the only end signal this loop uses.
        const uint32_t bytes = stream.Read(block, sizeof(block));
        if (bytes == 0)
            break;
        // Bytes halve into samples. For example, a read of 8,188 bytes appends 4,094 values.
        samples.insert(samples.end(), block, block + bytes / 2);
    }
    return samples;
}

std::vector<int16_t> Channel(const std::vector<int16_t>& interleaved, int channels, int channel)
{
    std::vector<int16_t> out;
    // Takes every channels-th value starting at offset channel. With 2 channels, channel 1 takes
    // indices 1, 3, 5 and so on.
    for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += static_cast<size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

int CountZeroCrossings(const std::vector<int16_t>& samples)
{
    int count = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++count;
    return count;
}

double Rms(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += static_cast<double>(s) * s;
    // An empty input returns 0 instead of dividing by zero. A sine of amplitude A, in full-scale
    // units, gives A/√2 × 32,768, for example about 11,585 for A = 0.5.
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A rising sweep with a little hiss: it never repeats, so a stretch of it shows where it came from,
// and it is busy enough to fill many pages.
std::vector<float> MakeSweep(double seconds, int channels)
{
    std::vector<float> samples;
    // A fixed seed makes every build of the sweep identical, so two encodes of it match.
    uint32_t noise = 12345;
    const size_t frames = static_cast<size_t>(seconds * kRate);
    for (size_t f = 0; f < frames; ++f)
    {
        const double t = static_cast<double>(f) / kRate;
        // The phase's rate of change gives an instantaneous frequency of 200 + 600·t Hz, for
        // example 1,400 Hz at 2 s, so no stretch repeats.
        const double phase = 2.0 * std::numbers::pi * (200.0 * t + 300.0 * t * t);
        for (int c = 0; c < channels; ++c)
        {
            noise = noise * 1664525u + 1013904223u;
            // A linear congruential step. The top 24 bits divided by 2^24 fall in [0, 1), and
            // shifting and scaling moves them to ±0.1.
            const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.2;
            // Adding c radians of phase keeps the channels from being identical.
            samples.push_back(static_cast<float>(0.4 * std::sin(phase + c) + hiss));
        }
    }
    return samples;
}

// Frame index at which `piece` occurs in `whole`, searched from `from` on, or -1.
int64_t FindFrames(const std::vector<int16_t>& whole, const std::vector<int16_t>& piece, int channels,
                   int64_t from)
{
    const int64_t frames = static_cast<int64_t>(whole.size()) / channels;
    const int64_t pieceFrames = static_cast<int64_t>(piece.size()) / channels;
    // The start is clamped to 0. A match is only tried at frame boundaries, so a hit can never
    // straddle two frames.
    for (int64_t k = std::max<int64_t>(0, from); k + pieceFrames <= frames; ++k)
    {
        // Compares piece.size() × 2 bytes, that is, every int16 of the piece.
        if (std::memcmp(&whole[static_cast<size_t>(k * channels)], piece.data(), piece.size() * 2) == 0)
            return k;
    }
    return -1;
}

struct ToneCase
{
    int channels;
    double frequency;
    double seconds;
    double amplitude;
};

TEST(OggVorbisStream, ToneDecodesWithItsLengthFrequencyAndLevel)
{
    // Lengths and rates that do not fill a whole number of reads, in both mono and stereo.
    const ToneCase cases[] = {
        {1, 440.0, 1.0, 0.5},
        {2, 1000.0, 0.75, 0.25},
        {1, 100.0, 2.5, 0.8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.frequency << " Hz");
        CSoundFiles files;
        files.Add("tone.ogg", EncodeTone(c.frequency, c.seconds, c.amplitude, c.channels, kRate));
        COggVorbisStream stream(kChunk);
        ASSERT_TRUE(stream.Open("tone.ogg"));
        EXPECT_EQ(stream.GetSampleRate(), kRate);
        EXPECT_EQ(stream.IsStereo(), c.channels == 2);

        // Full blocks while data lasts.
        std::vector<int16_t> block(kChunk / 2);
        // Even the shortest case (0.75 s stereo, 132,300 bytes) exceeds one block, so this read
        // must come back full. Rewind must then restart at sample 0, or DecodeAll would come up
        // short.
        EXPECT_EQ(stream.Read(block.data(), kChunk), kChunk);
        ASSERT_TRUE(stream.Rewind());
        const auto samples = DecodeAll(stream);
        EXPECT_TRUE(stream.IsAtEnd());
        EXPECT_EQ(stream.Read(block.data(), kChunk), 0u);

        // For example, 0.75 s × 44,100 is 33,075 frames, or 66,150 values in stereo.
        const size_t frames = static_cast<size_t>(std::trunc(c.seconds * kRate));
        ASSERT_EQ(samples.size(), frames * static_cast<size_t>(c.channels));
        for (int ch = 0; ch < c.channels; ++ch)
        {
            const auto channel = Channel(samples, c.channels, ch);
            // The tolerance is 1 %. For 440 Hz over 1 s that is 880 ± 4.4 crossings.
            EXPECT_NEAR(CountZeroCrossings(channel), 2.0 * c.frequency * c.seconds,
                        0.01 * c.frequency * c.seconds);
            // RMS may differ by 5 % from the ideal sine level.
            const double expectedRms = c.amplitude / std::sqrt(2.0) * 32768.0;
            EXPECT_NEAR(Rms(channel), expectedRms, 0.05 * expectedRms);
        }
    }
}

TEST(OggVorbisStream, StereoChannelsStayApartInFrameOrder)
{
    std::vector<float> interleaved;
    // One second of frames.
    const int frames = kRate;
    for (int f = 0; f < frames; ++f)
    {
        const double t = static_cast<double>(f) / kRate;
        interleaved.push_back(static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 300.0 * t)));
        interleaved.push_back(static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * 1200.0 * t)));
    }
    CSoundFiles files;
    files.Add("lr.ogg", EncodeOgg(interleaved, 2, kRate));
    COggVorbisStream stream(kChunk);
    ASSERT_TRUE(stream.Open("lr.ogg"));
    const auto samples = DecodeAll(stream);
    ASSERT_EQ(samples.size(), 2u * frames);
    const auto left = Channel(samples, 2, 0);
    const auto right = Channel(samples, 2, 1);
    // Left is 300 Hz and right is 1,200 Hz. If the channels were swapped or mixed, the crossing
    // counts and levels would swap or blur.
    EXPECT_NEAR(CountZeroCrossings(left), 600, 6);
    EXPECT_NEAR(CountZeroCrossings(right), 2400, 24);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0) * 32768.0, 600);
    EXPECT_NEAR(Rms(right), 0.1 / std::sqrt(2.0) * 32768.0, 150);
}

TEST(OggVorbisStream, ReadsOnlyWholeFramesAndEvenByteCounts)
{
    struct Case
    {
        int channels;
        uint32_t asked;
        uint32_t given;
    };
    // Read rounds down to whole frames of 2 bytes (mono) or 4 bytes (stereo). For example, 8,191
    // stereo bytes give 2,047 frames, or 8,188 bytes. 8,194 gives 2,048 frames, or 8,192 bytes. 3
    // bytes hold no stereo frame and give 0.
    const Case cases[] = {{1, 8191, 8190}, {2, 8191, 8188}, {2, 8194, 8192}, {2, 3, 0}, {1, 1, 0}, {1, 2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " ch, " << c.asked << " bytes");
        CSoundFiles files;
        files.Add("tone.ogg", EncodeTone(440.0, 1.0, 0.5, c.channels, kRate));
        COggVorbisStream stream(kChunk);
        ASSERT_TRUE(stream.Open("tone.ogg"));
        // The buffer is pre-filled with 0xEE and has 8 spare bytes, so a write past the returned
        // count would show at buffer[given].
        std::vector<uint8_t> buffer(c.asked + 8, 0xEE);
        EXPECT_EQ(stream.Read(buffer.data(), c.asked), c.given);
        EXPECT_EQ(buffer[c.given], 0xEE);
        // A short or empty read caused by the request size is not the end of the stream.
        EXPECT_FALSE(stream.IsAtEnd());
    }
}

TEST(OggVorbisStream, SamplesConvertByTruncationAndClampToSixteenBits)
{
    struct Case
    {
        float sample;
        int16_t pcm;
    };
    // Expected values follow scaling by 32,768 and truncation toward zero, for example 0.99995 →
    // 32,766.36 → 32,766 and -0.00002 → -0.66 → 0. Results are clamped to [-32,768, 32,767], so
    // 1.0 and above give 32,767. NaN gives 0.
    const Case cases[] = {
        {1.0f, 32767},
        {-1.0f, -32768},
        {0.0f, 0},
        {0.5f, 16384},
        {-0.5f, -16384},
        {0.99995f, 32766},
        {2.0f, 32767},
        {-3.5f, -32768},
        {-0.00002f, 0},
        {0.00004f, 1},
        {-0.00004f, -1},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COggVorbisStream::SampleToPcm16(c.sample), c.pcm) << c.sample;
}

TEST(OggVorbisStream, LoudToneClampsInsteadOfWrapping)
{
    const double amplitude = 1.5;
    // An amplitude of 1.5 drives the peaks well past full scale before encoding.
    const auto original = mvtools::CVorbisWriter::MakeTone(200.0, 0.5, amplitude, 1, kRate);
    CSoundFiles files;
    files.Add("loud.ogg", EncodeOgg(original, 1, kRate));
    COggVorbisStream stream(kChunk);
    ASSERT_TRUE(stream.Open("loud.ogg"));
    const auto samples = DecodeAll(stream);
    ASSERT_EQ(samples.size(), original.size());
    int top = 0;
    int bottom = 0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Well past full scale the decoded value sits at the limit, with the original's sign.
        if (original[i] > 1.3f)
        {
            EXPECT_EQ(samples[i], 32767) << i;
            ++top;
        }
        if (original[i] < -1.3f)
        {
            EXPECT_EQ(samples[i], -32768) << i;
            ++bottom;
        }
    }
    // Both limits must be hit many times, so the checks above cannot pass unused.
    EXPECT_GT(top, 1000);
    EXPECT_GT(bottom, 1000);
}

TEST(OggVorbisStream, SeekLandsOnTheTargetSampleWithinOneLongBlock)
{
    for (int channels : {1, 2})
    {
        SCOPED_TRACE(testing::Message() << channels << " ch");
        CSoundFiles files;
        // A 3-second sweep, so every target below lies inside it.
        files.Add("sweep.ogg", EncodeOgg(MakeSweep(3.0, channels), channels, kRate));
        COggVorbisStream whole(kChunk);
        ASSERT_TRUE(whole.Open("sweep.ogg"));
        const auto reference = DecodeAll(whole);

        COggVorbisStream stream(kChunk);
        ASSERT_TRUE(stream.Open("sweep.ogg"));
        // The targets are out of order, so the same stream seeks both backward and forward.
        for (double seconds : {2.0, 0.001, 0.35, 1.0, 1.6543, 2.5, 0.75})
        {
            SCOPED_TRACE(seconds);
            ASSERT_TRUE(stream.SeekTime(seconds));
            EXPECT_FALSE(stream.IsAtEnd());
            std::vector<int16_t> piece(1024 * static_cast<size_t>(channels));
            // Reads 1,024 whole frames.
            ASSERT_EQ(stream.Read(piece.data(), static_cast<uint32_t>(piece.size() * 2)), piece.size() * 2);
            // 2.0 s at 44,100 Hz aims at sample 88,200.
            const auto target = static_cast<int64_t>(std::trunc(kRate * seconds));
            // The search starts at the target because landing before it is never allowed, and the
            // non-repeating sweep makes the first match the true position.
            const int64_t landed = FindFrames(reference, piece, channels, target);
            ASSERT_GE(landed, target);
            // Decoding restarts after the chosen page, whose first block only primes the decoder.
            EXPECT_LE(landed - target, kLongBlock);
        }
    }
}

TEST(OggVorbisStream, ASeekIntoTheLastPageLandsOnItsTarget)
{
    const std::string bytes = EncodeOgg(MakeSweep(1.0, 2), 2, kRate);
    CSoundFiles files;
    files.Add("sweep.ogg", bytes);
    mv::sound::COggPageReader pages(kChunk);
    pages.Attach(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), -1);
    std::vector<int64_t> granules;
    while (pages.NextPage())
        granules.push_back(ogg_page_granulepos(&pages.GetPage()));
    ASSERT_GE(granules.size(), 4u);
    // The granules of the last two pages bound the samples held by the last page.
    const int64_t previous = granules[granules.size() - 2];
    const int64_t last = granules.back();
    COggVorbisStream whole(kChunk);
    ASSERT_TRUE(whole.Open("sweep.ogg"));
    const auto reference = DecodeAll(whole);

    // 100 frames before the end lies inside the last page.
    std::vector<int64_t> targets{last - 100};
    // Past the block that primes the decoder after the page before.
    if (last - previous > 2 * kLongBlock)
        targets.push_back(previous + (last - previous) / 2);
    for (int64_t target : targets)
    {
        SCOPED_TRACE(target);
        COggVorbisStream stream(kChunk);
        ASSERT_TRUE(stream.Open("sweep.ogg"));
        // Half a frame past the target keeps floating-point rounding of the time from falling to
        // the frame before.
        ASSERT_TRUE(stream.SeekTime((static_cast<double>(target) + 0.5) / kRate));
        std::vector<int16_t> piece(64 * 2);
        ASSERT_EQ(stream.Read(piece.data(), static_cast<uint32_t>(piece.size() * 2)), piece.size() * 2);
        // The search starts at 0, so only an exact landing passes.
        EXPECT_EQ(FindFrames(reference, piece, 2, 0), target);
    }
}

// A file of the reference encoder (oggenc, tests/fixtures/external/make.sh): one second of a 440 Hz
// sine at half scale, mono at 22,050 Hz.
TEST(OggVorbisStream, AReferenceEncoderFileDecodesToItsTone)
{
    // Uses MV_TEST_SOURCE_DIR when it is set, otherwise the current directory.
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/fixtures/external/tone440.ogg", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty read means the fixture was not found.
    ASSERT_FALSE(bytes.str().empty());
    CSoundFiles files;
    files.Add("tone440.ogg", bytes.str());
    COggVorbisStream stream(kChunk);
    ASSERT_TRUE(stream.Open("tone440.ogg"));
    EXPECT_FALSE(stream.IsStereo());
    EXPECT_EQ(stream.GetSampleRate(), 22050);
    EXPECT_DOUBLE_EQ(stream.GetDuration(), 1.0);
    const auto samples = DecodeAll(stream);
    ASSERT_EQ(samples.size(), 22050u);
    // Drops 1,000 samples at each end, leaving 20,050 away from the file's edges.
    const std::vector<int16_t> middle(samples.begin() + 1000, samples.end() - 1000);
    // 440 cycles a second: two zero crossings each.
    EXPECT_NEAR(CountZeroCrossings(middle), 2.0 * 440.0 * 20050.0 / 22050.0, 4.0);
    // Half scale, 16,384, gives an RMS of about 11,585, checked within 2 %.
    EXPECT_NEAR(Rms(middle), 16384.0 / std::sqrt(2.0), 16384.0 * 0.02);
}

TEST(OggVorbisStream, SeekRefusesTimesBelowOneMillisecondAndPastTheEnd)
{
    CSoundFiles files;
    files.Add("sweep.ogg", EncodeOgg(MakeSweep(1.0, 2), 2, kRate));
    COggVorbisStream stream(kChunk);
    // Before Open there is nothing to seek in.
    EXPECT_FALSE(stream.SeekTime(0.5)); // not open
    ASSERT_TRUE(stream.Open("sweep.ogg"));
    // Zero, below 1 ms, negative, NaN, past the 1-second end, huge and infinite times are all
    // refused.
    for (double seconds : {0.0, 0.0009, -1.0, std::numeric_limits<double>::quiet_NaN(), 5.0, 1.0e300,
                           std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(stream.SeekTime(seconds)) << seconds;
    // The channel rewinds after a failed seek; the stream plays from its start again.
    ASSERT_TRUE(stream.Rewind());
    // One second of stereo is 2 × 44,100 values.
    EXPECT_EQ(DecodeAll(stream).size(), 2u * kRate);
}

TEST(OggVorbisStream, DurationIsTheLastGranuleOverTheRate)
{
    struct Case
    {
        size_t frames;
        int channels;
        uint32_t chunk;
    };
    // Under one millisecond, one page, many pages; windows smaller than a page step back.
    const Case cases[] = {
        {1, 1, kChunk},         {22, 1, kChunk},     {441, 2, kChunk},
        {3 * 44100, 1, kChunk}, {3 * 44100, 2, 256}, {44100 + 17, 2, 4096},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, chunk " << c.chunk);
        // The sweep is built one frame longer and then trimmed, so truncating seconds × rate
        // cannot leave it a frame short of c.frames.
        auto samples = MakeSweep(static_cast<double>(c.frames + 1) / kRate, c.channels);
        samples.resize(c.frames * static_cast<size_t>(c.channels));
        CSoundFiles files;
        files.Add("s.ogg", EncodeOgg(samples, c.channels, kRate));
        COggVorbisStream stream(c.chunk);
        ASSERT_TRUE(stream.Open("s.ogg"));
        // For example, 44,117 frames give 44,117 / 44,100 s.
        EXPECT_DOUBLE_EQ(stream.GetDuration(), static_cast<double>(c.frames) / kRate);
        EXPECT_EQ(DecodeAll(stream).size(), samples.size());
    }
    COggVorbisStream closed(kChunk);
    // A stream that was never opened reports zero.
    EXPECT_EQ(closed.GetDuration(), 0.0);
}

TEST(OggVorbisStream, DurationLeavesTheReadingPositionAlone)
{
    CSoundFiles files;
    files.Add("sweep.ogg", EncodeOgg(MakeSweep(2.0, 2), 2, kRate));
    COggVorbisStream reference(kChunk);
    ASSERT_TRUE(reference.Open("sweep.ogg"));
    const auto expected = DecodeAll(reference);

    COggVorbisStream stream(kChunk);
    ASSERT_TRUE(stream.Open("sweep.ogg"));
    std::vector<int16_t> samples(20000);
    // 40,000 bytes, or 10,000 stereo frames, are consumed before GetDuration. The remaining reads
    // must continue exactly where this one stopped.
    ASSERT_EQ(stream.Read(samples.data(), 40000), 40000u);
    EXPECT_DOUBLE_EQ(stream.GetDuration(), 2.0);
    const auto rest = DecodeAll(stream);
    samples.insert(samples.end(), rest.begin(), rest.end());
    EXPECT_EQ(samples, expected);
}

TEST(OggVorbisStream, MoreThanTwoChannelsAreRefused)
{
    // Both counts exceed two.
    for (int channels : {6, 3})
    {
        CSoundFiles files;
        files.Add("surround.ogg", EncodeTone(440.0, 0.2, 0.5, channels, kRate));
        COggVorbisStream stream(kChunk);
        EXPECT_FALSE(stream.Open("surround.ogg")) << channels;
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_TRUE(stream.IsAtEnd());
        // A failed Open gives back any block it took.
        EXPECT_EQ(files.OutstandingBlocks(), 0);
        int16_t block[64];
        EXPECT_EQ(stream.Read(block, sizeof(block)), 0u);
        // With nothing open, Rewind fails.
        EXPECT_FALSE(stream.Rewind());
    }
}

TEST(OggVorbisStream, FileCutInItsHeadersFailsToOpen)
{
    const std::string full = EncodeTone(440.0, 1.0, 0.5, 2, kRate);
    // Prefixes from empty through the first page header into the header packets. None of them
    // completes the headers.
    for (size_t size :
         {size_t(0), size_t(4), size_t(27), size_t(58), size_t(200), size_t(1500), size_t(3000)})
    {
        CSoundFiles files;
        files.Add("cut.ogg", full.substr(0, size));
        COggVorbisStream stream(kChunk);
        EXPECT_FALSE(stream.Open("cut.ogg")) << size;
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_EQ(files.OutstandingBlocks(), 0);
    }
}

TEST(OggVorbisStream, FileCutInItsAudioEndsEarlyWithoutHarm)
{
    const auto samples = MakeSweep(2.0, 2);
    const std::string full = EncodeOgg(samples, 2, kRate);
    for (double fraction : {0.5, 0.8, 0.97})
    {
        SCOPED_TRACE(fraction);
        CSoundFiles files;
        files.Add("cut.ogg",
                  full.substr(0, static_cast<size_t>(static_cast<double>(full.size()) * fraction)));
        COggVorbisStream stream(kChunk);
        ASSERT_TRUE(stream.Open("cut.ogg"));
        const double duration = stream.GetDuration();
        EXPECT_GT(duration, 0.0);
        // The duration comes from what survives the cut, so it falls below the full 2 s.
        EXPECT_LT(duration, 2.0);
        const auto decoded = DecodeAll(stream);
        EXPECT_TRUE(stream.IsAtEnd());
        EXPECT_GT(decoded.size(), 0u);
        EXPECT_LT(decoded.size(), samples.size());
        // 1.99 s lies past the cut end and is refused, while half the reported duration is
        // accepted.
        EXPECT_FALSE(stream.SeekTime(1.99));
        EXPECT_TRUE(stream.SeekTime(duration / 2));
        stream.Close();
        EXPECT_EQ(files.OutstandingBlocks(), 0);
    }
}

TEST(OggVorbisStream, DamagedAudioIsPassedOver)
{
    std::string bytes = EncodeOgg(MakeSweep(1.0, 1), 1, kRate);
    // Headers occupy the first few kilobytes; damage everything after them here and there.
    for (size_t i = bytes.size() / 3; i < bytes.size(); i += 97)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    CSoundFiles files;
    files.Add("bad.ogg", bytes);
    COggVorbisStream stream(kChunk);
    ASSERT_TRUE(stream.Open("bad.ogg"));
    const auto decoded = DecodeAll(stream);
    EXPECT_TRUE(stream.IsAtEnd());
    // At most one second of mono can come out.
    EXPECT_LE(decoded.size(), static_cast<size_t>(kRate));
    // These results are ignored, since the calls only need to return.
    stream.GetDuration();
    stream.SeekTime(0.5);
    DecodeAll(stream);
}

TEST(OggVorbisStream, SoundOfOnePagePlaysWhole)
{
    // 0.01 s is 441 stereo frames.
    const std::string bytes = EncodeTone(440.0, 0.01, 0.5, 2, kRate);
    mv::sound::COggPageReader reader(kChunk);
    reader.Attach(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), -1);
    int audioPages = 0;
    // Pages with a positive granule hold audio, while header pages carry granule 0.
    while (reader.NextPage())
        if (ogg_page_granulepos(&reader.GetPage()) > 0)
            ++audioPages;
    ASSERT_EQ(audioPages, 1);

    CSoundFiles files;
    files.Add("blip.ogg", bytes);
    COggVorbisStream stream(kChunk);
    ASSERT_TRUE(stream.Open("blip.ogg"));
    EXPECT_DOUBLE_EQ(stream.GetDuration(), 0.01);
    std::vector<int16_t> block(kChunk / 2);
    // 441 frames × 4 bytes is 1,764 bytes, less than the 8,192 asked for. The stream reaches its
    // end within this one read.
    EXPECT_EQ(stream.Read(block.data(), kChunk), 441u * 4);
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_EQ(stream.Read(block.data(), kChunk), 0u);
    ASSERT_TRUE(stream.Rewind());
    EXPECT_FALSE(stream.IsAtEnd());
    // 441 frames × 2 channels is 882 values.
    EXPECT_EQ(DecodeAll(stream).size(), 441u * 2);
}

TEST(OggVorbisStream, FirstVorbisStreamIsReadWhenAnotherComesFirst)
{
    const std::string vorbis = EncodeOgg(MakeSweep(1.0, 1), 1, kRate);
    // A logical stream of another kind, one page long, in front of the Vorbis one.
    ogg_stream_state other;
    // A second logical stream with its own serial.
    ogg_stream_init(&other, 0x7777);
    unsigned char payload[] = "\x80theora-ish";
    ogg_packet packet{};
    packet.packet = payload;
    packet.bytes = sizeof(payload);
    packet.b_o_s = 1;
    packet.e_o_s = 1;
    // A granule far beyond one second at 44.1 kHz. If it were taken as the stream's clock, the
    // duration and the seek below would go wrong.
    packet.granulepos = 9000000;
    ogg_stream_packetin(&other, &packet);
    ogg_page page;
    std::string bytes;
    // The flush turns the single packet into page bytes, which are copied ahead of the Vorbis
    // file.
    while (ogg_stream_flush(&other, &page) != 0)
    {
        bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
    ogg_stream_clear(&other);
    bytes += vorbis;

    CSoundFiles files;
    files.Add("plain.ogg", vorbis);
    files.Add("mixed.ogg", bytes);
    COggVorbisStream plain(kChunk);
    ASSERT_TRUE(plain.Open("plain.ogg"));
    COggVorbisStream mixed(kChunk);
    ASSERT_TRUE(mixed.Open("mixed.ogg"));
    EXPECT_DOUBLE_EQ(mixed.GetDuration(), 1.0);
    // The prefixed file must decode to exactly the samples of the plain one.
    EXPECT_EQ(DecodeAll(mixed), DecodeAll(plain));
    // The other stream's clock does not mislead the seek.
    ASSERT_TRUE(mixed.SeekTime(0.5));
    EXPECT_FALSE(DecodeAll(mixed).empty());
}

TEST(OggVorbisStream, OpenReportsMissingFilesAndCloseGivesTheBlockBack)
{
    CSoundFiles files;
    files.Add("tone.ogg", EncodeTone(440.0, 0.1, 0.5, 1, kRate));
    COggVorbisStream stream(kChunk);
    // A missing name fails, and Rewind after that failure fails too.
    EXPECT_FALSE(stream.Open("missing.ogg"));
    EXPECT_FALSE(stream.Rewind());
    ASSERT_TRUE(stream.Open("tone.ogg"));
    EXPECT_TRUE(stream.IsOpen());
    // An open stream holds exactly one block.
    EXPECT_EQ(files.OutstandingBlocks(), 1);
    // Opening again closes first.
    ASSERT_TRUE(stream.Open("tone.ogg"));
    EXPECT_EQ(files.OutstandingBlocks(), 1);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    // Close resets the sample rate to 0.
    EXPECT_EQ(stream.GetSampleRate(), 0);
    EXPECT_EQ(files.OutstandingBlocks(), 0);
    {
        COggVorbisStream scoped(kChunk);
        ASSERT_TRUE(scoped.Open("tone.ogg"));
    }
    // The destructor gives back the block of a stream still open.
    EXPECT_EQ(files.OutstandingBlocks(), 0);
}

TEST(OggVorbisStream, NoFileSourceMeansNoSound)
{
    COggVorbisStream stream(kChunk);
    // No CSoundFiles exists here, so no file can be found. A null name is refused as well.
    EXPECT_FALSE(stream.Open("tone.ogg"));
    EXPECT_FALSE(stream.Open(nullptr));
}

TEST(OggVorbisStream, DecodingErrorsAreLoggedOnTheSoundChannel)
{
    mvtest::CTempDir dir;
    const auto path = dir.File("sound.mvlog");
    auto& log = mv::core::CLog::Instance();
    // The global log writes to a temporary file. Closing it at the end flushes the text before it
    // is read.
    log.Open(path);
    {
        CSoundFiles files;
        files.Add("surround.ogg", EncodeTone(440.0, 0.1, 0.5, 6, kRate));
        COggVorbisStream stream(kChunk);
        EXPECT_FALSE(stream.Open("surround.ogg"));
    }
    log.Close();
    EXPECT_NE(mvtest::ReadFileBytes(path).find("[sound][2]: Cannot decode sound 'surround.ogg'"),
              std::string::npos);
}

} // namespace
