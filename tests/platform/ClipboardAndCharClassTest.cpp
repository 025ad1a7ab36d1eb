/*
 * Tests the platform clipboard wrappers and UTF-8/UTF-16 conversion, and tests that character
 * classes of UTF-16 units stay the same whatever the C locale is. One test replaces the clipboard
 * read hook through the mutable function table returned by ClipboardFunctions, and puts the real
 * hooks back afterwards.
 */
#include "platform/CharClass.h"
#include "platform/Clipboard.h"
#include "platform/Display.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{

// The offscreen video driver keeps a clipboard of its own, enough for a round trip.
TEST(Clipboard, TextRoundTripsThroughSdl)
{
    // The clipboard needs video started first, and the round trip runs on whichever driver
    // InitVideo chooses.
    ASSERT_TRUE(plat::InitVideo());
    const std::u16string text = u"Gr\u00fc\u00dfe \U0001F600 end";
    // Everything after the embedded NUL is written too, but the read below returns only the text
    // before it.
    ASSERT_TRUE(plat::SetClipboardText(text + u'\0' + u"hidden"));
    // Starts with content so the test can show that a successful read replaces it instead of
    // appending to it.
    std::u16string read = u"stale";
    ASSERT_TRUE(plat::GetClipboardText(read));
    EXPECT_EQ(read, text);
}

TEST(Clipboard, FailedReadLeavesNothing)
{
    // Replaces the read hook for the whole process with one that always fails. The reset at the
    // end restores the real hook for the tests that follow.
    plat::ClipboardFunctions().getText = [](std::string&) { return false; };
    std::u16string read = u"stale";
    EXPECT_FALSE(plat::GetClipboardText(read));
    // A failed read clears the output string rather than leaving its old "stale" contents.
    EXPECT_TRUE(read.empty());
    plat::ResetClipboardFunctions();
}

TEST(Clipboard, MalformedTextBecomesReplacementCharacters)
{
    // Each malformed or cut-off sequence turns into replacement characters, and the bytes around
    // them still convert.
    EXPECT_EQ(plat::Utf8ToUtf16("a\xff"
                                "b\xe2\x82"),
              u"a\ufffdb\ufffd\ufffd");
    EXPECT_EQ(plat::Utf8ToUtf16("\xed\xa0\x80"), u"\ufffd");
    // A lone surrogate unit cannot be encoded, so it becomes the UTF-8 form of U+FFFD, and the 'x'
    // after it is kept.
    EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
    EXPECT_EQ(plat::Utf16ToUtf8(u"\u00e9\U0001F600"), "\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(CharClass, ClassesDoNotDependOnTheProcessLocale)
{
    // Under the "C" locale, the standard ctype functions would put non-ASCII letters in no class,
    // so this checks that the wrappers do not depend on the locale.
    std::setlocale(LC_ALL, "C");
    struct SCase
    {
        char16_t unit;
        bool alphanumeric;
        bool punctuation;
        bool space;
    };
    const SCase cases[] = {
        {u'a', true, false, false},
        {u'7', true, false, false},
        {u'\u00e9', true, false, false},
        {u'\u0416', true, false, false},
        {u'.', false, true, false},
        {u'-', false, true, false},
        {u' ', false, false, true},
        {u'\t', false, false, true},
        {char16_t(0xD800), false, false, false},
        {char16_t(0xDC00), false, false, false},
    };
    for (const SCase& test : cases)
    {
        // Printing the unit's number names the case that failed.
        EXPECT_EQ(plat::IsAlphanumeric(test.unit), test.alphanumeric) << int(test.unit);
        EXPECT_EQ(plat::IsPunctuation(test.unit), test.punctuation) << int(test.unit);
        EXPECT_EQ(plat::IsSpace(test.unit), test.space) << int(test.unit);
    }
}

} // namespace
