// Decode and conversion time per frame of a 1366 x 768 video (VP8 in WebM and Theora), and of the
// YUV converter alone. Real time at 25 frames per second is 40 ms a frame.
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/WebMStream.h"
#include "graphics/video/YuvConverter.h"
#include "tests/bench/Measure.h"
#include "tools/lib/TheoraWriter.h"
#include "tools/lib/WebmWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr uint32_t kWidth = 1366;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kFrames = 50;
// The smoke run decodes one frame past the first: encoding fifty frames would take most of its time.
constexpr uint32_t kBriefFrames = 2;

// Both encoded files are made with this count, so a brief run encodes and cycles through two
// frames only.
uint32_t Frames()
{
    return mvbench::IsBrief() ? kBriefFrames : kFrames;
}

mvtools::SVideoRecipe BusyRecipe()
{
    mvtools::SVideoRecipe recipe;
    recipe.width = kWidth;
    recipe.height = kHeight;
    recipe.frames = Frames();
    recipe.keyInterval = 25;
    recipe.busy = true;
    return recipe;
}

const std::string& WebmFile()
{
    // Encoded once per process and kept in memory; the error text is dropped, and the benchmark
    // skips if the result does not open.
    static const std::string file = []
    {
        std::string out, error;
        mvtools::CWebmWriter(BusyRecipe()).Encode(out, error);
        return out;
    }();
    return file;
}

const std::string& TheoraFile()
{
    static const std::string file = []
    {
        std::string out, error;
        mvtools::CTheoraWriter(BusyRecipe()).Encode(out, error);
        return out;
    }();
    return file;
}

void WebmDecodeAndConvert(benchmark::State& state)
{
    const std::string& file = WebmFile();
    mv::graphics::CWebMStream stream;
    if (!stream.OpenMemory(reinterpret_cast<const uint8_t*>(file.data()), int64_t(file.size())))
    {
        state.SkipWithError("the WebM file does not open");
        return;
    }
    // Four bytes per pixel: 1366 x 768 x 4 = 4,196,352 bytes, filled with 0xFF.
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4, 0xFF);
    int64_t time = 0;
    for (auto _ : state)
    {
        // Frame after frame, wrapping at the end through a seek to the start.
        time = (time + 40) % (int64_t(Frames()) * 40);
        // With 50 frames the period is 2000 ms, so times run 40, 80, ..., 1960, 0, 40, and the
        // first iteration shows the second frame; a brief run alternates between 40 and 0.
        stream.SeekTo(time);
        stream.ConvertImage(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void TheoraDecodeAndConvert(benchmark::State& state)
{
    const std::string& file = TheoraFile();
    mv::graphics::CTheoraStreamPart part;
    if (!part.LoadMemory(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size())))
    {
        state.SkipWithError("the Theora file does not open");
        return;
    }
    // StartDecoder comes before the first Restart, the same call the loop makes when the stream
    // ends.
    part.StartDecoder();
    part.Restart();
    // The buffer is sized from the stream's own picture size rather than from the recipe's.
    std::vector<uint8_t> frame(size_t(part.GetWidth()) * part.GetHeight() * 4, 0xFF);
    for (auto _ : state)
    {
        // When no packet decodes at the end of the stream, the part restarts; an iteration
        // converts only when a picture comes out, so some iterations may time decoding alone.
        if (!part.DecodeNextPacket() && part.IsAtEnd())
            part.Restart();
        mv::graphics::STheoraPicture picture;
        if (part.TakePicture(picture))
            mv::graphics::CYuvConverter::Convert(frame.data(), picture.width, picture.height, picture.yStride,
                                                 picture.uvStride, picture.uvStride, picture.y, picture.u,
                                                 picture.v);
    }
    state.SetItemsProcessed(state.iterations());
}

void ConvertOnly(benchmark::State& state)
{
    // The planes use a 4:2:0 layout: each chroma plane is 683 x 384, a quarter of the luma plane,
    // and each stride equals its width.
    std::vector<uint8_t> y(size_t(kWidth) * kHeight), u(size_t(kWidth / 2) * (kHeight / 2)), v(u.size());
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = uint8_t(i * 7);
    for (size_t i = 0; i < u.size(); ++i)
    {
        u[i] = uint8_t(i * 3);
        v[i] = uint8_t(i * 5);
    }
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        mv::graphics::CYuvConverter::Convert(frame.data(), kWidth, kHeight, kWidth, kWidth / 2, kWidth / 2,
                                             y.data(), u.data(), v.data());
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// Times are reported in milliseconds, the scale of the 40 ms frame budget.
BENCHMARK(WebmDecodeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(TheoraDecodeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertOnly)->Unit(benchmark::kMillisecond);
