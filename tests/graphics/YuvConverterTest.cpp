#include "graphics/video/YuvConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using mv::graphics::CYuvConverter;

namespace
{

// One flat frame of the size through Convert; the alpha bytes start at 0x7F.
std::vector<uint8_t> ConvertFlat(uint32_t width, uint32_t height, uint8_t y, uint8_t u, uint8_t v)
{
    std::vector<uint8_t> luma(size_t(width) * height, y);
    const uint32_t chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    std::vector<uint8_t> cb(size_t(chromaWidth) * chromaHeight, u), cr(cb.size(), v);
    std::vector<uint8_t> out(size_t(width) * height * 4, 0x7F);
    CYuvConverter::Convert(out.data(), width, height, int32_t(width), int32_t(chromaWidth), int32_t(chromaWidth),
                           luma.data(), cb.data(), cr.data());
    return out;
}

} // namespace

TEST(YuvConverter, WorkedValues)
{
    struct SCase
    {
        uint8_t y, u, v;
        uint8_t blue, green, red;
    };
    const SCase cases[] = {
        {16, 128, 128, 0, 0, 0},       // black
        {128, 128, 128, 130, 130, 130}, // grey 130
        {235, 128, 128, 254, 254, 254}, // 2,088,381 >> 13
        {255, 128, 128, 255, 255, 255}, // 278 before the clamp
        {0, 128, 128, 0, 0, 0},         // below black clamps to 0
        // Strong chroma, worked through the tables by hand (green: (619,839 - 105,698) >> 13).
        {81, 240, 90, 255, 62, 15},
        {82, 90, 240, 0, 0, 255},
    };
    for (const SCase& c : cases)
    {
        const std::vector<uint8_t> out = ConvertFlat(2, 2, c.y, c.u, c.v);
        for (size_t pixel = 0; pixel < 4; ++pixel)
        {
            EXPECT_EQ(out[pixel * 4 + 0], c.blue) << int(c.y) << "," << int(c.u) << "," << int(c.v);
            EXPECT_EQ(out[pixel * 4 + 1], c.green) << int(c.y) << "," << int(c.u) << "," << int(c.v);
            EXPECT_EQ(out[pixel * 4 + 2], c.red) << int(c.y) << "," << int(c.u) << "," << int(c.v);
            EXPECT_EQ(out[pixel * 4 + 3], 0x7F) << "the alpha byte keeps what it held";
        }
    }
}

TEST(YuvConverter, ChromaIsSharedByTwoByTwoPixelsAndOddWidthsMatchEven)
{
    // A 5 x 3 frame with a ramp in luma and distinct chroma per 2 x 2 block, converted at width 5 and
    // as the first 5 columns of a width-6 conversion: the overlapping pixels agree.
    const uint32_t height = 3;
    std::vector<uint8_t> luma(6 * height), cb(3 * 2), cr(3 * 2);
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = uint8_t(40 + i * 9);
    for (size_t i = 0; i < cb.size(); ++i)
    {
        cb[i] = uint8_t(100 + i * 10);
        cr[i] = uint8_t(160 - i * 10);
    }
    std::vector<uint8_t> odd(5 * height * 4, 0), even(6 * height * 4, 0);
    CYuvConverter::Convert(odd.data(), 5, height, 6, 3, 3, luma.data(), cb.data(), cr.data());
    CYuvConverter::Convert(even.data(), 6, height, 6, 3, 3, luma.data(), cb.data(), cr.data());
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t x = 0; x < 5 * 4; ++x)
            ASSERT_EQ(odd[row * 20 + x], even[row * 24 + x]) << row << "," << x;
    // Rows 0 and 1 share chroma row 0; pixels 0 and 1 share a pair: equal luma gives equal colour.
    std::vector<uint8_t> flatLuma(6 * height, 100);
    CYuvConverter::Convert(even.data(), 6, height, 6, 3, 3, flatLuma.data(), cb.data(), cr.data());
    EXPECT_EQ(std::vector<uint8_t>(even.begin(), even.begin() + 8),
              std::vector<uint8_t>(even.begin() + 24, even.begin() + 32));
    EXPECT_NE(std::vector<uint8_t>(even.begin(), even.begin() + 4),
              std::vector<uint8_t>(even.begin() + 8, even.begin() + 12));
}

TEST(YuvConverter, NegativeStridesReadRowsBottomUp)
{
    // Planes stored bottom-up, handed over as pointers to their last rows with negative strides.
    const uint32_t width = 4, height = 4;
    std::vector<uint8_t> luma(width * height), cb(4, 128), cr(4, 128);
    for (uint32_t row = 0; row < height; ++row)
        std::fill_n(luma.begin() + (height - 1 - row) * width, width, uint8_t(16 + row * 50));
    std::vector<uint8_t> out(width * height * 4, 0);
    CYuvConverter::Convert(out.data(), width, height, -int32_t(width), -2, -2,
                           luma.data() + (height - 1) * width, cb.data() + 2, cr.data() + 2);
    // Luma 16, 66, 116, 166 from the top: grey 0, 58, 116, 174.
    const uint8_t expected[height] = {0, 58, 116, 174};
    for (uint32_t row = 0; row < height; ++row)
        EXPECT_EQ(out[row * width * 4], expected[row]) << row;
}

TEST(YuvConverter, AlphaFromTheAlphaLuma)
{
    struct SCase
    {
        uint8_t luma, alpha;
    };
    const SCase cases[] = {{0, 0}, {16, 0}, {17, 1}, {125, 126}, {234, 253}, {235, 255}, {255, 255}};
    for (const SCase& c : cases)
    {
        const uint8_t y = 128, u = 128, v = 128;
        std::vector<uint8_t> out(8, 0);
        const uint8_t alpha[2] = {c.luma, c.luma};
        CYuvConverter::ConvertWithAlpha(out.data(), 2, 1, 2, 1, 1, std::vector<uint8_t>{y, y}.data(), &u, &v, 2,
                                        alpha);
        EXPECT_EQ(out[3], c.alpha) << int(c.luma);
        EXPECT_EQ(out[7], c.alpha) << int(c.luma);
        EXPECT_EQ(out[0], 130);
    }
}
