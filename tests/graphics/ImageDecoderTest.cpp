/*
 * Checks the PNG and JPEG decoders, the shared stream base, extension-based loading, JPEG saving
 * and box shrinking. Test pictures come from the mvtools encoders and are decoded from memory into
 * ImageData. ImageData holds a width, a height and 32-bit pixels with alpha in the top byte, then
 * red, green and blue. A failed decode must leave the image empty. ShrinkImage averages each
 * channel over a box of source pixels for every target pixel.
 */
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "graphics/ImageWriter.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"
#include "tools/lib/ImageEncoder.h"

#include "core/TextConversion.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace
{

using mv::misc::imagelib::CJPEGDecoder;
using mv::misc::imagelib::CPNGDecoder;
using mv::misc::imagelib::ImageData;
using mvtools::JpegColour;
using mvtools::PngColour;
using mvtools::PngOptions;

const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A failed encode is reported, but whatever was written is still returned, so the decode that
// follows fails too.
std::string Png(const mvtools::Pixels& pixels, uint32_t w, uint32_t h, PngColour colour, int depth = 8,
                bool interlaced = false)
{
    PngOptions options;
    options.m_Colour = colour;
    options.m_BitDepth = depth;
    options.m_Interlaced = interlaced;
    std::string out;
    EXPECT_TRUE(mvtools::EncodePng(pixels, w, h, options, out));
    return out;
}

std::string Jpeg(const mvtools::Pixels& pixels, uint32_t w, uint32_t h, JpegColour colour = JpegColour::Rgb,
                 int quality = 95)
{
    std::string out;
    EXPECT_TRUE(mvtools::EncodeJpeg(pixels, w, h, colour, quality, out));
    return out;
}

// A fresh decoder for every call, so no state carries from one decode to the next.
template <class Decoder> bool DecodeBytes(const std::string& bytes, ImageData& image)
{
    Decoder decoder;
    return decoder.Decode(Bytes(bytes), bytes.size(), image);
}

uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// Packs channels as alpha 24, red 16, green 8, blue 0, the layout the decoders produce.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// ---- PNG ----

struct PngCase
{
    const char* m_Name;
    PngColour m_Colour;
    int m_Depth;
    // Applied to each pattern pixel to give what the decoder must return for this colour type.
    bool m_Interlaced;
    // What a source pixel becomes.
    std::function<uint32_t(uint32_t)> m_Expect;
};

// RGB files carry no alpha, so every decoded pixel must be fully opaque.
uint32_t Opaque(uint32_t p)
{
    return p | 0xFF000000u;
}

uint32_t GreyOf(uint32_t p)
{
    // The expected grey level is the source's red channel.
    const uint32_t r = Channel(p, 16);
    return Argb(0xFF, r, r, r);
}

uint32_t GreyAlphaOf(uint32_t p)
{
    const uint32_t r = Channel(p, 16);
    return Argb(Channel(p, 24), r, r, r);
}

// A grey level kept to `depth` bits and stretched back to 0..255 by the decoder.
std::function<uint32_t(uint32_t)> LowGrey(int depth)
{
    return [depth](uint32_t p)
    {
        // Keeps the top `depth` bits of red. For depth 2, red 200 gives 200 >> 6 = 3 and 3 * 255 /
        // 3 = 255, and red 127 gives 1, which stretches to 85.
        const uint32_t level = Channel(p, 16) >> (8 - depth);
        const uint32_t v = level * 255 / ((1u << depth) - 1);
        return Argb(0xFF, v, v, v);
    };
}

TEST(PngDecoder, EveryColourTypeBecomesBgraPixelsOfTheSamePicture)
{
    const uint32_t w = 13, h = 7;
    const mvtools::Pixels pattern = mvtools::MakeTestPattern(w, h);
    const auto same = [](uint32_t p) { return p; };
    const PngCase cases[] = {
        {"rgba", PngColour::Rgba, 8, false, same},
        {"rgba16", PngColour::Rgba, 16, false, same},
        {"rgba interlaced", PngColour::Rgba, 8, true, same},
        {"rgba16 interlaced", PngColour::Rgba, 16, true, same},
        {"rgb", PngColour::Rgb, 8, false, Opaque},
        {"rgb16", PngColour::Rgb, 16, false, Opaque},
        {"rgb interlaced", PngColour::Rgb, 8, true, Opaque},
        {"grey", PngColour::Grey, 8, false, GreyOf},
        {"grey16", PngColour::Grey, 16, false, GreyOf},
        {"grey1", PngColour::Grey, 1, false, LowGrey(1)},
        {"grey2", PngColour::Grey, 2, false, LowGrey(2)},
        {"grey4 interlaced", PngColour::Grey, 4, true, LowGrey(4)},
        {"grey+alpha", PngColour::GreyAlpha, 8, false, GreyAlphaOf},
        {"grey+alpha16 interlaced", PngColour::GreyAlpha, 16, true, GreyAlphaOf},
    };
    // Every pixel must match exactly, not nearly, for each colour type, bit depth and interlace
    // setting.
    for (const PngCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string file = Png(pattern, w, h, c.m_Colour, c.m_Depth, c.m_Interlaced);
        ImageData image;
        ASSERT_TRUE(DecodeBytes<CPNGDecoder>(file, image));
        ASSERT_EQ(image.m_Width, w);
        ASSERT_EQ(image.m_Height, h);
        for (uint32_t i = 0; i < w * h; ++i)
            ASSERT_EQ(image.m_Pixels[i], c.m_Expect(pattern[i])) << "pixel " << i;
    }
}

TEST(PngDecoder, PixelBytesAreBlueGreenRedAlphaInRowOrder)
{
    const mvtools::Pixels pixels = {Argb(0x80, 0x11, 0x22, 0x33), Argb(0xFF, 0x44, 0x55, 0x66)};
    ImageData image;
    ASSERT_TRUE(DecodeBytes<CPNGDecoder>(Png(pixels, 1, 2, PngColour::Rgba), image));
    const uint8_t expected[] = {0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF};
    // In memory each pixel reads blue, green, red, alpha: 0x80112233 becomes 33 22 11 80, and rows
    // follow one another.
    EXPECT_EQ(std::memcmp(image.m_Pixels.get(), expected, sizeof(expected)), 0);
}

TEST(PngDecoder, PaletteIsOpaqueExceptWhereItsTransparencyChunkSays)
{
    const uint32_t clear = Argb(0x00, 0x10, 0x20, 0x30);
    const uint32_t half = Argb(0x80, 0xF0, 0x00, 0x0F);
    const uint32_t solid = Argb(0xFF, 0x01, 0x02, 0x03);
    const mvtools::Pixels pixels = {solid, clear, half, solid, half, clear};
    // Three distinct colours fit even the four entries of a 2-bit palette, and each must keep its
    // alpha with and without interlacing.
    for (int depth : {2, 4, 8})
    {
        SCOPED_TRACE(depth);
        for (bool interlaced : {false, true})
        {
            ImageData image;
            ASSERT_TRUE(
                DecodeBytes<CPNGDecoder>(Png(pixels, 3, 2, PngColour::Palette, depth, interlaced), image));
            for (size_t i = 0; i < pixels.size(); ++i)
                EXPECT_EQ(image.m_Pixels[i], pixels[i]) << i;
        }
    }
    // Without a transparency chunk every entry is opaque.
    const mvtools::Pixels opaque = {Argb(0xFF, 9, 8, 7), Argb(0xFF, 1, 2, 3)};
    ImageData image;
    ASSERT_TRUE(DecodeBytes<CPNGDecoder>(Png(opaque, 2, 1, PngColour::Palette), image));
    EXPECT_EQ(image.m_Pixels[0], opaque[0]);
    EXPECT_EQ(image.m_Pixels[1], opaque[1]);
}

TEST(PngDecoder, HeaderGivesTheSizeWithoutDecoding)
{
    const std::string file = Png(mvtools::MakeTestPattern(300, 2), 300, 2, PngColour::Rgb);
    uint32_t w = 0, h = 0;
    // Only the header is read, and it gives 300 x 2.
    EXPECT_TRUE(CPNGDecoder().ReadHeader(Bytes(file), file.size(), w, h));
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(h, 2u);
}

TEST(PngDecoder, TruncatedOrDamagedFilesGiveFalseAndAnEmptyImage)
{
    const std::string file = Png(mvtools::MakeTestPattern(40, 40), 40, 40, PngColour::Rgba);
    std::string badCrc = file;
    // Flipping bits in a data chunk breaks its checksum, so the decoder must refuse the file.
    badCrc[40] ^= 0x55; // inside the first data chunk
    const std::string cases[] = {
        "",
        file.substr(0, 8),               // signature only
        file.substr(0, 30),              // inside the header chunk
        file.substr(0, file.size() / 2), // inside the pixel data
        file.substr(0, file.size() - 6), // the end chunk cut
        badCrc,
        "not a png file at all",
    };
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        ImageData image;
        // Filled first so the test can see the decoder clear both the width and the pixels on
        // failure.
        image.m_Width = 5;
        image.m_Pixels.reset(new uint32_t[1]);
        EXPECT_FALSE(DecodeBytes<CPNGDecoder>(bytes, image));
        EXPECT_EQ(image.m_Width, 0u);
        EXPECT_EQ(image.m_Pixels, nullptr);
    }
    uint32_t w = 0, h = 0;
    // 20 bytes cover the 8-byte signature and the header chunk's width, but not its height.
    EXPECT_FALSE(CPNGDecoder().ReadHeader(Bytes(file), 20, w, h));
    EXPECT_FALSE(CPNGDecoder().ReadHeader(nullptr, 0, w, h));
}

// ---- JPEG ----

// Two flat halves, so that lossy coding keeps the colour away from the edge.
mvtools::Pixels TwoHalves(uint32_t w, uint32_t h, uint32_t left, uint32_t right)
{
    // Columns left of w / 2 get `left`, the rest get `right`.
    mvtools::Pixels pixels(w * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pixels[y * w + x] = x < w / 2 ? left : right;
    return pixels;
}

void ExpectNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(Channel(actual, shift)), int(Channel(expected, shift)), tolerance)
            << std::hex << actual;
    // JPEG has no alpha, so alpha must be exactly 0xFF whatever the source had.
    EXPECT_EQ(Channel(actual, 24), 0xFFu);
}

TEST(JpegDecoder, ColourAndGreyFilesBecomeOpaquePixels)
{
    // Both halves have alpha below 0xFF, yet the decoded pixels must be opaque.
    const uint32_t left = Argb(0x40, 200, 40, 30), right = Argb(0x00, 20, 90, 220);
    const mvtools::Pixels pixels = TwoHalves(32, 16, left, right);
    ImageData image;
    ASSERT_TRUE(DecodeBytes<CJPEGDecoder>(Jpeg(pixels, 32, 16), image));
    ASSERT_EQ(image.m_Width, 32u);
    ASSERT_EQ(image.m_Height, 16u);
    // Row 8, columns 4 and 27, far from the edge at column 16, where lossy coding blurs the
    // colours.
    ExpectNear(image.m_Pixels[8 * 32 + 4], left, 6);
    ExpectNear(image.m_Pixels[8 * 32 + 27], right, 6);

    ASSERT_TRUE(DecodeBytes<CJPEGDecoder>(Jpeg(pixels, 32, 16, JpegColour::Grey), image));
    for (uint32_t x : {4u, 27u})
    {
        const uint32_t p = image.m_Pixels[8 * 32 + x];
        // In grey files the three colour channels are equal and close to the source's red.
        EXPECT_EQ(Channel(p, 16), Channel(p, 8));
        EXPECT_EQ(Channel(p, 16), Channel(p, 0));
        ExpectNear(p, GreyOf(pixels[x]), 4);
    }
}

TEST(JpegDecoder, FilesThatCannotBecomeRgbAreRefused)
{
    const std::string cmyk = Jpeg(mvtools::MakeTestPattern(16, 16), 16, 16, JpegColour::Cmyk);
    ImageData image;
    // A CMYK file is refused and leaves no pixels.
    EXPECT_FALSE(DecodeBytes<CJPEGDecoder>(cmyk, image));
    EXPECT_EQ(image.m_Pixels, nullptr);
}

size_t StartOfScan(const std::string& file)
{
    // Starts past the two-byte start-of-image marker and looks for the start-of-scan marker FF DA.
    for (size_t i = 2; i + 1 < file.size(); ++i)
    {
        if (uint8_t(file[i]) == 0xFF && uint8_t(file[i + 1]) == 0xDA)
            return i;
    }
    return std::string::npos;
}

TEST(JpegDecoder, AFileCutShortGivesFalseWhereverItEnds)
{
    const std::string file = Jpeg(mvtools::MakeTestPattern(64, 64), 64, 64, JpegColour::Rgb, 90);
    const size_t scan = StartOfScan(file);
    ASSERT_NE(scan, std::string::npos);

    // Cut in the scan data: the header still reads, the pixels are incomplete.
    const std::string cut = file.substr(0, scan + 40);
    uint32_t w = 0, h = 0;
    // Cut 40 bytes into the scan data, the size can still be read.
    EXPECT_TRUE(CJPEGDecoder().ReadHeader(Bytes(cut), cut.size(), w, h));
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 64u);
    ImageData image;
    EXPECT_FALSE(DecodeBytes<CJPEGDecoder>(cut, image));
    EXPECT_EQ(image.m_Pixels, nullptr);

    // Lengths 0, 2 (the start marker only), 60, and everything up to the scan marker all fail both
    // calls, so reading the header needs bytes past the start of the scan.
    for (size_t length : {size_t(0), size_t(2), size_t(60), scan})
    {
        SCOPED_TRACE(length);
        const std::string head = file.substr(0, length);
        EXPECT_FALSE(CJPEGDecoder().ReadHeader(Bytes(head), head.size(), w, h));
        EXPECT_FALSE(DecodeBytes<CJPEGDecoder>(head, image));
    }
    // The full file still decodes into the same ImageData after the failed attempts.
    EXPECT_TRUE(DecodeBytes<CJPEGDecoder>(file, image));
}

TEST(JpegDecoder, GarbageGivesFalse)
{
    ImageData image;
    // A start marker and an application marker followed by text, 11 bytes in all.
    EXPECT_FALSE(DecodeBytes<CJPEGDecoder>(std::string("\xFF\xD8\xFF\xE0garbage", 11), image));
    // PNG bytes given to the JPEG decoder are refused.
    EXPECT_FALSE(DecodeBytes<CJPEGDecoder>(Png(mvtools::MakeTestPattern(4, 4), 4, 4, PngColour::Rgb), image));
}

// ---- The stream, the choice by extension, the writer and the shrink ----

class CStreamProbe : public mv::misc::imagelib::CImageDecoder
{
public:
    using CImageDecoder::SetStream;
};

TEST(ImageDecoder, ReadCopiesWhatRemainsAndAdvances)
{
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    CStreamProbe stream;
    uint8_t out[8] = {};
    // Read copies the smaller of the request and what remains, and returns that count. With no
    // stream set it returns 0.
    EXPECT_EQ(stream.Read(out, 3), 0u); // no data yet
    stream.SetStream(data, sizeof(data));
    EXPECT_EQ(stream.Read(out, 0), 0u);
    EXPECT_EQ(stream.Read(out, 3), 3u);
    EXPECT_EQ(stream.Read(out + 3, 8), 2u);
    EXPECT_EQ(stream.Read(out, 1), 0u); // at the end
    EXPECT_EQ(std::memcmp(out, data, 5), 0);

    mv::misc::imagelib::CImageDecoder base;
    uint32_t w = 0, h = 0;
    ImageData image;
    // The base class decodes nothing and refuses both calls.
    EXPECT_FALSE(base.ReadHeader(data, 5, w, h));
    EXPECT_FALSE(base.Decode(data, 5, image));
}

TEST(ImageLib, TheExtensionChoosesTheDecoder)
{
    mvtest::CTempDir dir;
    const std::string png = Png(mvtools::MakeTestPattern(6, 3), 6, 3, PngColour::Rgb);
    const std::string jpg = Jpeg(mvtools::MakeTestPattern(5, 4), 5, 4);
    struct Case
    {
        const char* m_Name;
        const std::string& m_Bytes;
        bool m_Ok;
        uint32_t m_Width;
    } cases[] = {
        {"a.png", png, true, 6},      {"b.PNG", png, true, 6},        {"c.Jpg", jpg, true, 5},
        {"d.jpeg", jpg, false, 0},    {"noextension", png, false, 0}, {"e.jpg", png, false, 0},
        {"f.png.bak", png, false, 0}, {"g.v2/h.png", png, true, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string path = dir.Write(c.m_Name, c.m_Bytes);
        uint32_t w = 0, h = 0;
        EXPECT_EQ(mv::misc::imagelib::ReadImageInfo(path.c_str(), w, h), c.m_Ok);
        ImageData image;
        EXPECT_EQ(mv::misc::imagelib::LoadImage(path.c_str(), image), c.m_Ok);
        // A failed load leaves the width at 0.
        EXPECT_EQ(image.m_Width, c.m_Width);
    }
    ImageData image;
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(mv::misc::imagelib::LoadImage(dir.File("missing.png").c_str(), image));
    EXPECT_FALSE(mv::misc::imagelib::ReadImageInfo(dir.File("missing.jpg").c_str(), w, h));
    EXPECT_FALSE(mv::misc::imagelib::LoadImage(nullptr, image));
}

TEST(ImageWriter, SaveJpegWritesRgbThatDecodesBack)
{
    mvtest::CTempDir dir;
    const uint32_t left = Argb(0x00, 250, 200, 10), right = Argb(0x7F, 5, 60, 120);
    const mvtools::Pixels pixels = TwoHalves(32, 16, left, right);
    const std::string path = dir.File("shot.jpg");
    // The quality of 150 still gives a file that loads back.
    ASSERT_TRUE(mv::misc::imagelib::SaveJpeg(mv::core::Utf8ToWide(path), pixels.data(), 32, 16, 150));
    ImageData image;
    ASSERT_TRUE(mv::misc::imagelib::LoadImage(path.c_str(), image));
    ASSERT_EQ(image.m_Width, 32u);
    ExpectNear(image.m_Pixels[8 * 32 + 4], left, 6);
    ExpectNear(image.m_Pixels[8 * 32 + 27], right, 6);

    // A missing folder and null pixels both make the save fail.
    EXPECT_FALSE(mv::misc::imagelib::SaveJpeg(mv::core::Utf8ToWide(dir.File("no/such/folder.jpg")),
                                              pixels.data(), 32, 16, 80));
    EXPECT_FALSE(mv::misc::imagelib::SaveJpeg(mv::core::Utf8ToWide(path), nullptr, 32, 16, 80));
}

TEST(ImageLib, ShrinkAveragesEachChannelOverItsBox)
{
    // 3 x 3 to 1 x 1: every channel the integer mean of nine values.
    mvtools::Pixels source(9);
    uint32_t sums[4] = {};
    for (uint32_t i = 0; i < 9; ++i)
    {
        // Values chosen so every channel stays within 0..255 for all nine pixels.
        const uint32_t a = 200 + i, r = i * 30, g = 255 - i * 7, b = (i * 91) & 0xFF;
        source[i] = Argb(a, r, g, b);
        sums[0] += a, sums[1] += r, sums[2] += g, sums[3] += b;
    }
    uint32_t target = 0;
    mv::misc::imagelib::ShrinkImage(source.data(), 3, 3, &target, 1, 1);
    EXPECT_EQ(target, Argb(sums[0] / 9, sums[1] / 9, sums[2] / 9, sums[3] / 9));

    // 4 x 2 to 2 x 1: two boxes of 2 x 2.
    const mvtools::Pixels wide = {Argb(0, 0, 0, 0), Argb(4, 4, 4, 4), Argb(100, 100, 100, 100),
                                  Argb(0, 0, 0, 0), Argb(8, 8, 8, 8), Argb(1, 1, 1, 1),
                                  Argb(0, 0, 0, 0), Argb(3, 3, 3, 3)};
    uint32_t halves[2] = {};
    // Box 0 is wide[0], wide[1], wide[4], wide[5]: (0 + 4 + 8 + 1) / 4 = 3. Box 1 is wide[2],
    // wide[3], wide[6], wide[7]: (100 + 0 + 0 + 3) / 4 = 25.
    mv::misc::imagelib::ShrinkImage(wide.data(), 4, 2, halves, 2, 1);
    EXPECT_EQ(halves[0], Argb(3, 3, 3, 3));
    EXPECT_EQ(halves[1], Argb(25, 25, 25, 25));

    // An empty or larger target is left alone.
    uint32_t untouched[4] = {7, 7, 7, 7};
    // Zero width, zero height, and a target of 2 x 4 that is taller than the 4 x 2 source all
    // leave the target alone.
    mv::misc::imagelib::ShrinkImage(source.data(), 3, 3, untouched, 0, 1);
    mv::misc::imagelib::ShrinkImage(source.data(), 3, 3, untouched, 1, 0);
    mv::misc::imagelib::ShrinkImage(wide.data(), 4, 2, untouched, 2, 4);
    for (uint32_t v : untouched)
        EXPECT_EQ(v, 7u);
}

TEST(ImageLib, ShrinkByAFractionalRatioStaysInsideTheSource)
{
    const uint32_t sw = 7, sh = 5;
    const mvtools::Pixels source = mvtools::MakeTestPattern(sw, sh);
    mvtools::Pixels target(3 * 2, 0);
    mv::misc::imagelib::ShrinkImage(source.data(), sw, sh, target.data(), 3, 2);
    // fx = 7/3 (boxes of 2 columns from 0, 2.33, 4.67), fy = 5/2 (2 rows from 0, 2.5).
    const uint32_t columns[3] = {0, 2, 4}, rows[2] = {0, 2};
    for (uint32_t y = 0; y < 2; ++y)
    {
        for (uint32_t x = 0; x < 3; ++x)
        {
            uint32_t expected = 0;
            for (int shift : {0, 8, 16, 24})
            {
                uint32_t sum = 0;
                for (uint32_t j = 0; j < 2; ++j)
                    for (uint32_t i = 0; i < 2; ++i)
                        sum += Channel(source[(rows[y] + j) * sw + columns[x] + i], shift);
                // Each channel is the integer mean of its four values, shifted back into place.
                expected |= (sum / 4) << shift;
            }
            EXPECT_EQ(target[y * 3 + x], expected) << x << "," << y;
        }
    }
}

} // namespace
