/*
 * Fixes the behaviour of CColor: its r, g, b, a channels, packing to and from 0xAARRGGBB, the
 * constructor that takes alpha first, Clamp, and Modulate/Modulated, which multiply channels so
 * that white leaves a colour unchanged.
 */
#include "core/Color.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CColor;

void ExpectChannels(const CColor& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

TEST(Color, DefaultIsOpaqueWhite)
{
    ExpectChannels(CColor(), 255, 255, 255, 255);
    EXPECT_EQ(CColor().ToARGB(), 0xFFFFFFFFu);
}

TEST(Color, PackedValueRoundTrips)
{
    ExpectChannels(CColor(0x80112233u), 0x11, 0x22, 0x33, 0x80);
    for (uint32_t argb : {0x00000000u, 0xFFFFFFFFu, 0x80112233u, 0x01FE7F80u, 0xFF000000u})
        EXPECT_EQ(CColor(argb).ToARGB(), argb) << std::hex << argb;
}

TEST(Color, ChannelConstructorTakesAlphaFirst)
{
    const CColor c(128, 10, 20, 30);
    ExpectChannels(c, 10, 20, 30, 128);
    EXPECT_EQ(c.ToARGB(), 0x800A141Eu);
}

TEST(Color, ClampLimitsEveryChannel)
{
    CColor c(300, 256, 255, 0);
    c.b = -1;
    c.g = -300;
    c.Clamp();
    ExpectChannels(c, 255, 0, 0, 255);
}

TEST(Color, PackingNeverSpillsIntoTheNextChannel)
{
    CColor c(255, 0, 0, 0);
    c.r = 256;
    c.b = -1;
    // Out-of-range channels are limited during packing, not masked: r 256 packs as 0xFF and b -1
    // as 0x00, so neither carries into the neighbouring byte.
    EXPECT_EQ(c.ToARGB(), 0xFFFF0000u);
}

TEST(Color, ModulateMultipliesChannelsWithWhiteAsOne)
{
    const CColor colour(255, 200, 100, 50);
    EXPECT_EQ(colour.Modulated(CColor()), colour);
    EXPECT_EQ(CColor().Modulated(colour), colour);
    // The expected values match each product divided by 255 with the fraction dropped: 200*128/255
    // = 100, 100*128/255 = 50, 50*128/255 = 25 and 255*128/255 = 128.
    ExpectChannels(colour.Modulated(CColor(128, 128, 128, 128)), 100, 50, 25, 128);

    CColor bright(255, 255, 255, 255);
    bright.r = 600;
    bright.g = -10;
    bright.Modulate(CColor(255, 255, 255, 255));
    ExpectChannels(bright, 255, 0, 255, 255);
    ExpectChannels(CColor(255, 1, 254, 0).Modulated(CColor(1, 254, 254, 0)), 0, 253, 0, 1);
}

} // namespace
