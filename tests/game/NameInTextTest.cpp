// A message that names the player: the text is never a format.

#include "game/menus/NameInText.h"

#include <gtest/gtest.h>

namespace
{

TEST(NameInTextTest, OnlyTheFirstPlaceholderTakesTheNameAndNothingElseIsFormatted)
{
    struct SCase
    {
        const char16_t* text;
        const char16_t* name;
        const char16_t* expected;
    };
    // The third case shows the name inserted as text even when it looks like a format, with the
    // later %s, %d and %n left alone. The fifth case cuts the name to its first 15 characters.
    const SCase cases[] = {
        {u"The save of %s is lost.", u"Ann", u"The save of Ann is lost."},
        {u"Wide %ls here.", u"Ann", u"Wide Ann here."},
        {u"%s and %s, %d %n", u"%n%s", u"%n%s and %s, %d %n"},
        {u"No place for a name.", u"Ann", u"No place for a name."},
        {u"[%s]", u"A name much longer than fifteen", u"[A name much lon]"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(game::InsertName(c.text, c.name), c.expected);
    // 200 characters of text plus the name come out at exactly 127 characters, so the result is
    // capped there.
    EXPECT_EQ(game::InsertName(std::u16string(200, u'x') + u"%s", u"Ann").size(), 127u);
}

} // namespace
