// Decode time of PNG and JPEG pictures, reported per megapixel ("MPix" shows seconds per
// megapixel).
#include "graphics/ImageDecoder.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"
#include "tools/lib/ImageEncoder.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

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

struct SMemoryReader
{
    const uint8_t* data;
    size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* reader = static_cast<SMemoryReader*>(png_get_io_ptr(png));
    if (count > reader->left)
        png_error(png, "the file ends early");
    memcpy(out, reader->data, count);
    reader->data += count;
    reader->left -= count;
}

// The file's kSide x kSide rows as B, G, R, A; false for a picture of another size or kind.
bool ReadRows(png_structp png, png_infop info, png_bytep* rows)
{
    png_read_info(png, info);
    if (png_get_image_width(png, info) != kSide || png_get_image_height(png, info) != kSide ||
        png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA || png_get_bit_depth(png, info) != 8)
        return false;
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// The floor for BM_DecodePng: libpng called directly on the same file, to the same B, G, R, A
// pixels in a buffer of their own. The two run the same instructions; what one measures apart from
// the other is the machine's noise.
void BM_DecodePngLibpng(benchmark::State& state)
{
    const std::string& file = PngFile();
    for (auto _ : state)
    {
        // Everything with a destructor exists before the jump frame, so an error jumps past none.
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(kSide) * kSide]);
        std::vector<png_bytep> rows(kSide);
        for (uint32_t y = 0; y < kSide; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.get() + size_t(y) * kSide);
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        SMemoryReader reader{reinterpret_cast<const uint8_t*>(file.data()), file.size()};
        png_set_read_fn(png, &reader, ReadFromMemory);
        const bool decoded = setjmp(png_jmpbuf(png)) == 0 && ReadRows(png, info, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        if (!decoded)
        {
            state.SkipWithError("libpng cannot decode the file");
            break;
        }
        benchmark::DoNotOptimize(pixels.get());
    }
}

void BM_DecodeJpeg(benchmark::State& state)
{
    DecodeBench<mv::misc::imagelib::CJPEGDecoder>(state, JpegFile());
}

} // namespace

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePngLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
