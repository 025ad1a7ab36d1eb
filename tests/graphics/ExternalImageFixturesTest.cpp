// Pictures made by ImageMagick (tests/fixtures/external/make.sh) from a plain PPM of known pixels:
// our decoders must read another writer's files, not only files from our own encoder.
#include "graphics/ImageDecoder.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using mv::misc::imagelib::CJPEGDecoder;
using mv::misc::imagelib::CPNGDecoder;
using mv::misc::imagelib::ImageData;

std::string FixturePath(const std::string& name)
{
    // Fixtures are looked up under MV_TEST_SOURCE_DIR when it is set, otherwise under the working
    // folder.
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/fixtures/external/" + name;
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened yields an empty string, which Decode reports as a failure.
    bytes << in.rdbuf();
    return bytes.str();
}

struct SRgb
{
    int r, g, b;
};

// The pixels of the plain PPM the pictures were made from.
std::vector<SRgb> SourcePixels()
{
    std::istringstream in(ReadFixture("pixels.ppm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    std::vector<SRgb> pixels(size_t(width) * size_t(height));
    for (SRgb& p : pixels)
        in >> p.r >> p.g >> p.b;
    return pixels;
}

template <class Decoder> bool Decode(const std::string& name, ImageData& image)
{
    const std::string bytes = ReadFixture(name);
    Decoder decoder;
    // Empty bytes fail before the decoder is called, so it never gets a zero-length buffer and a
    // missing fixture shows up as a decode failure.
    return !bytes.empty() &&
           decoder.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image);
}

int Channel(uint32_t pixel, int shift)
{
    // Pixels are packed with alpha at bit 24, red at 16, green at 8 and blue at 0.
    return int((pixel >> shift) & 0xFF);
}

TEST(ExternalImageFixturesTest, ImageMagickPngsDecodeToTheirSourcePixels)
{
    const std::vector<SRgb> source = SourcePixels();
    ASSERT_EQ(source.size(), 12u);
    for (const char* name : {"rgb.png", "rgba.png", "palette.png", "interlaced.png"})
    {
        SCOPED_TRACE(name);
        ImageData image;
        ASSERT_TRUE(Decode<CPNGDecoder>(name, image));
        ASSERT_EQ(image.m_Width, 4u);
        ASSERT_EQ(image.m_Height, 3u);
        // rgba.png carries each pixel's red value as its alpha; the other files are expected
        // opaque.
        const bool alphaFromRed = std::string(name) == "rgba.png";
        for (size_t i = 0; i < source.size(); ++i)
        {
            const uint32_t p = image.m_Pixels[i];
            EXPECT_EQ(Channel(p, 16), source[i].r) << i;
            EXPECT_EQ(Channel(p, 8), source[i].g) << i;
            EXPECT_EQ(Channel(p, 0), source[i].b) << i;
            EXPECT_EQ(Channel(p, 24), alphaFromRed ? source[i].r : 255) << i;
        }
    }
}

TEST(ExternalImageFixturesTest, ImageMagickSixteenBitGreyKeepsItsHighByte)
{
    // The 16-bit values ImageMagick wrote (its own grey of each source pixel).
    const int grey16[] = {13936, 46868, 4731, 65535, 0, 19352, 8124, 30238, 4779, 62041, 478, 23013};
    ImageData image;
    ASSERT_TRUE(Decode<CPNGDecoder>("grey16.png", image));
    ASSERT_EQ(image.m_Width * image.m_Height, 12u);
    for (size_t i = 0; i < 12; ++i)
    {
        const uint32_t p = image.m_Pixels[i];
        // Going from 16 bits to 8 by dividing by 257 or by keeping the high byte differs by at
        // most one: 46868 gives 182.4 one way and 183 the other.
        EXPECT_NEAR(Channel(p, 16), grey16[i] / 257.0, 1.0) << i;
        EXPECT_EQ(Channel(p, 16), Channel(p, 8)) << i;
        EXPECT_EQ(Channel(p, 16), Channel(p, 0)) << i;
        EXPECT_EQ(Channel(p, 24), 255) << i;
    }
}

TEST(ExternalImageFixturesTest, ImageMagickJpegDecodesCloseToItsSourcePixels)
{
    const std::vector<SRgb> source = SourcePixels();
    ImageData image;
    ASSERT_TRUE(Decode<CJPEGDecoder>("rgb.jpg", image));
    ASSERT_EQ(image.m_Width, 4u);
    ASSERT_EQ(image.m_Height, 3u);
    for (size_t i = 0; i < source.size(); ++i)
    {
        const uint32_t p = image.m_Pixels[i];
        // JPEG is lossy, so each channel may stray up to 12 from the source, while alpha must stay
        // 255.
        EXPECT_NEAR(Channel(p, 16), source[i].r, 12) << i;
        EXPECT_NEAR(Channel(p, 8), source[i].g, 12) << i;
        EXPECT_NEAR(Channel(p, 0), source[i].b, 12) << i;
        EXPECT_EQ(Channel(p, 24), 255) << i;
    }
}

} // namespace
