// The more-games feed's text: keys between their tags, link entries, the limits and the decoding.

#include "game/menus/MoreGamesFeedParser.h"
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using game::CMoreGamesFeedParser;
using game::SMoreGamesFeedData;

// Tests the more-games feed parser on its way from file bytes to links. DecodeText turns the
// file's UTF-8 into UTF-16 text. GetTagValue reads one key, and Parse fills SMoreGamesFeedData
// with the keys and the link list. HitTest then picks the link under a point, and IsWebLink
// decides which URLs may be opened. Feed and Link build the test inputs, so every Parse case
// starts from the same three valid keys in kHead and only the links differ.
const std::u16string kHead = u"<ButtonTitle>More</ButtonTitle><DialogTitle>Games</DialogTitle><image>a.png</image>";

// Puts the link entries inside the links tag after the fixed head, the shape Parse expects.
std::u16string Feed(const std::u16string& links)
{
    return kHead + u"<links>" + links + u"</links>";
}

std::u16string Link(int x, const std::u16string& url)
{
    return u"<URL x=\"" + std::u16string(1, char16_t(u'0' + x)) + u"\" y=\"2\" width=\"30\" height=\"40\">" + url +
           u"</URL>";
}

TEST(FeedParserTest, AKeysValueIsTheExactTextBetweenItsFirstTags)
{
    struct
    {
        std::u16string text;
        std::u16string value;
    } cases[] = {
        {u"<image> a b </image>", u" a b "},
        {u"x<image>one</image><image>two</image>", u"one"},
        {u"<image>a &amp; b</image>", u"a &amp; b"},
        {u"<image></image>", u""},
        {u"<image>open only", u""},
        // A closing tag before the opening one does not close it.
        {u"</image><image>late</image>", u"late"},
        {u"</image><image>never closed", u""},
    };
    // The value is raw text: entities stay undecoded, spaces are kept, and an opening tag with no
    // closing tag after it yields an empty value.
    for (const auto& test : cases)
        EXPECT_EQ(CMoreGamesFeedParser::GetTagValue(test.text, u"image"), test.value);
}

TEST(FeedParserTest, LinksAreReadWithTheirAttributesInAnyOrder)
{
    SMoreGamesFeedData data;
    // The attributes come in reverse order with a negative y, and loose text sits between the
    // entries; Parse must skip that text and read each attribute by its name.
    ASSERT_TRUE(CMoreGamesFeedParser::Parse(
        Feed(u"<URL height=\"40\" width=\"30\" y=\"-2\" x=\"10\">https://a.example/</URL> text between "
             u"<URL x=\"0\" y=\"0\" width=\"5\" height=\"6\">http://b.example/x?y=1</URL>"),
        data));
    ASSERT_EQ(data.links.count, 2);
    EXPECT_EQ(data.links.rects[0].x, 10.0f);
    EXPECT_EQ(data.links.rects[0].y, -2.0f);
    EXPECT_EQ(data.links.rects[0].width, 30.0f);
    EXPECT_EQ(data.links.rects[0].height, 40.0f);
    EXPECT_EQ(data.links.urls[0], u"https://a.example/");
    EXPECT_EQ(data.links.urls[1], u"http://b.example/x?y=1");
    EXPECT_EQ(data.image, u"a.png");
}

// Each count is the number of links kept before the first bad entry; parsing stops there and drops
// any good entries after it.
TEST(FeedParserTest, ABadEntryEndsTheListAndTheLinksBeforeItStay)
{
    struct
    {
        const char* what;
        std::u16string links;
        int count;
    } cases[] = {
        {"no height", Link(1, u"http://a") + u"<URL x=\"1\" y=\"2\" width=\"3\">http://b</URL>" + Link(2, u"http://c"), 1},
        {"empty URL", Link(1, u"http://a") + Link(2, u"") + Link(3, u"http://c"), 1},
        {"not a number", u"<URL x=\"1a\" y=\"2\" width=\"3\" height=\"4\">http://a</URL>", 0},
        {"no closing quote", u"<URL x=\"1\" y=\"2\" width=\"3\" height=\"4>http://a</URL>", 0},
        {"no closing tag", Link(1, u"http://a") + u"<URL x=\"1\" y=\"2\" width=\"3\" height=\"4\">http://b", 1},
        // The next entry's attributes never complete an entry that lacks them.
        {"attribute of the next tag", u"<URL x=\"1\" y=\"2\" width=\"3\">http://a</URL>" + Link(2, u"http://b"), 0},
        // "x" inside another attribute's name is not the x attribute.
        {"name inside a name", u"<URL maxx=\"1\" y=\"2\" width=\"3\" height=\"4\">http://a</URL>", 0},
    };
    for (const auto& test : cases)
    {
        SMoreGamesFeedData data;
        // Parse reports success exactly when at least one link was kept, so a bad first entry
        // fails the whole feed.
        EXPECT_EQ(CMoreGamesFeedParser::Parse(Feed(test.links), data), test.count > 0) << test.what;
        EXPECT_EQ(data.links.count, test.count) << test.what;
    }
}

TEST(FeedParserTest, AtMostTwentyLinksAreKept)
{
    std::u16string links;
    // Taking i % 10 keeps x to one digit. Each URL ends in the letter 'a' + i, which makes each
    // entry tell which one it was.
    for (int i = 0; i < 25; ++i)
        links += Link(i % 10, u"https://example.org/" + std::u16string(1, char16_t(u'a' + i)));
    SMoreGamesFeedData data;
    ASSERT_TRUE(CMoreGamesFeedParser::Parse(Feed(links), data));
    EXPECT_EQ(data.links.count, 20);
    // The last kept URL is the twentieth entry, i = 19, whose letter is 't'. This shows the first
    // twenty entries are kept and the later ones dropped.
    EXPECT_EQ(data.links.urls[19], u"https://example.org/t");
}

TEST(FeedParserTest, EveryKeyIsRequired)
{
    const std::u16string links = u"<links>" + Link(1, u"http://a") + u"</links>";
    // In order, the texts lack ButtonTitle, DialogTitle, image and any link, and the last has a
    // 300-character image that Parse rejects.
    const std::u16string texts[] = {
        u"<DialogTitle>G</DialogTitle><image>a.png</image>" + links,
        u"<ButtonTitle>M</ButtonTitle><image>a.png</image>" + links,
        u"<ButtonTitle>M</ButtonTitle><DialogTitle>G</DialogTitle>" + links,
        kHead + u"<links></links>",
        u"<ButtonTitle>M</ButtonTitle><DialogTitle>G</DialogTitle><image>" + std::u16string(300, u'a') +
            u"</image>" + links,
    };
    for (const std::u16string& text : texts)
    {
        SMoreGamesFeedData data;
        EXPECT_FALSE(CMoreGamesFeedParser::Parse(text, data));
    }
}

TEST(FeedParserTest, TheFileIsUtf8WithoutItsByteOrderMarkAndWithPlainLineBreaks)
{
    // The byte order mark is dropped, each CRLF becomes LF, and the two-byte sequence C3 A9
    // becomes one UTF-16 unit.
    EXPECT_EQ(CMoreGamesFeedParser::DecodeText("\xEF\xBB\xBF<a>\r\nb\xC3\xA9\r\n"), u"<a>\nb\u00E9\n");
    // Only a CR followed by LF is changed, so a lone CR stays.
    EXPECT_EQ(CMoreGamesFeedParser::DecodeText("a\rb"), u"a\rb");
    const std::u16string longText = CMoreGamesFeedParser::DecodeText(std::string(20000, 'x'));
    EXPECT_EQ(longText.size(), CMoreGamesFeedParser::kMaxTextLength);
    // A character outside the basic plane is never cut in half at the limit.
    const std::string padded = std::string(CMoreGamesFeedParser::kMaxTextLength - 1, 'x') + "\xF0\x9F\x98\x80";
    // The four-byte character needs two UTF-16 units, a surrogate pair. After kMaxTextLength - 1
    // units only one unit is free, so the whole character is dropped rather than cut.
    EXPECT_EQ(CMoreGamesFeedParser::DecodeText(padded).size(), CMoreGamesFeedParser::kMaxTextLength - 1);
}

TEST(FeedParserTest, OverlappingLinkAreasGoToTheFirstListed)
{
    game::CMoreGamesLinks links;
    links.count = 2;
    links.rects[0] = mv::core::CRectF(0.0f, 0.0f, 100.0f, 100.0f);
    links.rects[1] = mv::core::CRectF(50.0f, 50.0f, 100.0f, 100.0f);
    links.urls[0] = u"https://first";
    links.urls[1] = u"https://second";
    // The point (60, 60) lies in both areas, and the first area wins; selected records the index
    // of the link hit.
    EXPECT_EQ(links.HitTest(mv::core::CPoint(60, 60)), u"https://first");
    EXPECT_EQ(links.selected, 0);
    EXPECT_EQ(links.HitTest(mv::core::CPoint(120, 120)), u"https://second");
    EXPECT_EQ(links.selected, 1);
    // Half-open areas: the right and bottom edges are outside.
    EXPECT_EQ(links.HitTest(mv::core::CPoint(150, 60)), u"");
    EXPECT_EQ(links.selected, -1);
}

TEST(FeedParserTest, OnlyWebLinksMayBeOpened)
{
    struct
    {
        const char* url;
        bool web;
    } cases[] = {
        {"https://example.org/more", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"http://example.org/a b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"httpx://example.org", false},
        {"https:", false},
        {"ftp://example.org", false},
        {"-https://example.org", false},
        {"https://example.org/\nsecond", false},
        {"https://example.org/\x7F", false},
        {"https://example.org/\xC2\x85", false},
        {"https://example.org/\xC3\xA9", true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(plat::IsWebLink(test.url), test.web) << test.url;
}

} // namespace
