// Decode time of PNG and JPEG pictures, reported per megapixel ("MPix" shows seconds per
// megapixel).
#include "graphics/ImageDecoder.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"
#include "tools/lib/ImageEncoder.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr uint32_t kSide = 1024;

const std::string& PngFile()
{
    static const std::string file = []
    {
        std::string out;
        mvtools::EncodePng(mvtools::MakeTestPattern(kSide, kSide), kSide, kSide, mvtools::PngOptions(), out);
        return out;
    }();
    return file;
}

const std::string& JpegFile()
{
    static const std::string file = []
    {
        std::string out;
        mvtools::EncodeJpeg(mvtools::MakeTestPattern(kSide, kSide), kSide, kSide, mvtools::JpegColour::Rgb,
                            90, out);
        return out;
    }();
    return file;
}

template <class Decoder> void DecodeBench(benchmark::State& state, const std::string& file)
{
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    for (auto _ : state)
    {
        mv::misc::imagelib::ImageData image;
        if (!Decoder().Decode(data, file.size(), image))
        {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image.m_Pixels.get());
    }
    const double megapixels = double(kSide) * kSide / 1e6;
    state.counters["MPix"] = benchmark::Counter(megapixels * double(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DecodePng(benchmark::State& state)
{
    DecodeBench<mv::misc::imagelib::CPNGDecoder>(state, PngFile());
}

void BM_DecodeJpeg(benchmark::State& state)
{
    DecodeBench<mv::misc::imagelib::CJPEGDecoder>(state, JpegFile());
}

} // namespace

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
