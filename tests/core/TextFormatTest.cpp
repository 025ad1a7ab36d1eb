/*
 * Tests the wide printf-like formatter, which writes into a caller buffer bounded by a capacity
 * and returns the number of characters written. It also tests the number-to-text helpers that
 * return C strings for scalars and for the point, rectangle, quad and colour types.
 */
#include "core/TextFormat.h"

#include "core/Color.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "core/RectF.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::u16string Format(size_t capacity, const char16_t* format, ...)
{
    // The buffer is zeroed and larger than any capacity used, so the result is terminated even if
    // the formatter writes nothing.
    char16_t buffer[256] = {};
    va_list args;
    va_start(args, format);
    const size_t n = mv::core::FormatWideV(buffer, capacity, format, args);
    va_end(args);
    // The returned count must equal the length up to the terminator.
    EXPECT_EQ(n, std::u16string(buffer).size());
    return buffer;
}

TEST(FormatWide, Conversions)
{
    EXPECT_EQ(Format(64, u"%5i", 42), u"   42");
    EXPECT_EQ(Format(64, u"%05i", 42), u"00042");
    // Zero padding goes after the sign.
    EXPECT_EQ(Format(64, u"%05d", -7), u"-0007");
    EXPECT_EQ(Format(64, u"%i", -7), u"-7");
    EXPECT_EQ(Format(64, u"%i", INT32_MIN), u"-2147483648");
    EXPECT_EQ(Format(64, u"! string %i is not found !", 17), u"! string 17 is not found !");
    // A width narrower than the text does not cut it, and %ls takes the same wide string as %s.
    EXPECT_EQ(Format(64, u"%3s|%6ls", u"abcd", u"xy"), u"abcd|    xy");
    EXPECT_EQ(Format(64, u"%.2f", 2.5), u"2.50");
    // %% writes one %, and %x is not a conversion here, so only its letter is written; a lone % at
    // the end writes nothing.
    EXPECT_EQ(Format(64, u"100%% %x"), u"100% x");
    EXPECT_EQ(Format(64, u"end %"), u"end ");
}

TEST(FormatWide, CapacityCutsOutput)
{
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    // Capacity 0 writes nothing, not even a terminator, while capacity 1 writes only the
    // terminator.
    EXPECT_EQ(mv::core::FormatWide(buffer, 0, u"abc"), 0u);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(mv::core::FormatWide(buffer, 1, u"abc"), 0u);
    EXPECT_EQ(buffer[0], 0);
    // Output stops one short of the capacity to leave room for the terminator, and the count is
    // what was written, 3, not the 6 digits wanted.
    EXPECT_EQ(mv::core::FormatWide(buffer, 4, u"%i", 123456), 3u);
    EXPECT_EQ(std::u16string(buffer), u"123");
}

TEST(NumberText, FloatsPrintWholeOrWithThreeDecimals)
{
    EXPECT_STREQ(mv::core::FloatToString(2.0f), "2");
    EXPECT_STREQ(mv::core::FloatToString(2.25f), "2.250");
    EXPECT_STREQ(mv::core::FloatToString(-0.5f), "-0.500");
    // The unsigned value is printed as a signed 32-bit number.
    EXPECT_STREQ(mv::core::UIntToString(0x80000000u), "-2147483648");
    EXPECT_STREQ(mv::core::BoolToString(false), "false");
    const char* first = mv::core::IntToString(1);
    mv::core::IntToString(22);
    // IntToString returns the same buffer each time, so the earlier pointer now shows the later
    // number.
    EXPECT_STREQ(first, "22");
}

TEST(NumberText, ValueTypes)
{
    using namespace mv::core;
    // Each coordinate takes its own precision.
    EXPECT_STREQ(PointFToString(CPointF(5.0f, 2.5f)), "5 2.500");
    EXPECT_STREQ(PointToString(CPoint(-3, 40)), "-3 40");
    EXPECT_STREQ(RectFToString(CRectF(1.0f, 0.001f, 100.0f, -7.75f)), "1 0.001 100 -7.750");
    EXPECT_STREQ(QuadToString(CQuad(0.0f, 0.0f, 10.0f, 2.5f)), "0 0 10 0 10 2.500 0 2.500");
    // A default colour prints as -1.
    EXPECT_STREQ(ColorToString(CColor()), "-1");
    EXPECT_STREQ(ColorToString(CColor(0x00000000u)), "0");
    EXPECT_STREQ(ColorToString(CColor(0x7F102030u)), "2131763248");
}

TEST(NumberText, HugeQuadIsCutAtTheBuffer)
{
    using namespace mv::core;
    CQuad quad;
    for (CPointF& corner : quad.corners)
        corner = CPointF(-3.0e38f, 3.0e38f);
    const std::string text = QuadToString(quad);
    // Each coordinate printed in full is long, so the whole text is cut at 255 characters.
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.compare(0, 4, "-300"), 0);
}

} // namespace
