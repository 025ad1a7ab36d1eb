/*
 * Checks how CWindowPreviewerArgs::Parse reads a command line: both values come back only when
 * -widget_id and then -widget_template each come with a value, and every other line leaves both
 * empty.
 */
#include "game/shell/WindowPreviewerArgs.h"

#include <gtest/gtest.h>

namespace
{

using game::CWindowPreviewerArgs;

TEST(WindowPreviewerArgsTest, WindowIdAndTemplateFromTheCommandLine)
{
    const CWindowPreviewerArgs args =
        CWindowPreviewerArgs::Parse("/opt/game/miravolt -widget_id options_window -widget_template default");
    EXPECT_EQ(args.GetWidgetId(), "options_window");
    EXPECT_EQ(args.GetWidgetTemplate(), "default");
}

TEST(WindowPreviewerArgsTest, AnythingElseGivesNoArguments)
{
    // Used as a 300-character value: the cases below show that so long a value, or a
    // 2000-character first word, gives nothing even in the right order.
    const std::string longValue(300, 'w');
    for (const std::string& line : {std::string("game -widget_id options_window"), std::string("game"),
                                    std::string(""), std::string("game -widget_template t -widget_id w"),
                                    std::string("game -widget_id w -widget_template"),
                                    "game -widget_id " + longValue + " -widget_template t",
                                    "game -widget_id w -widget_template " + longValue,
                                    std::string(2000, 'p') + " -widget_id w -widget_template t"})
    {
        const CWindowPreviewerArgs args = CWindowPreviewerArgs::Parse(line);
        EXPECT_TRUE(args.GetWidgetId().empty() && args.GetWidgetTemplate().empty()) << line.substr(0, 60);
    }
}

} // namespace
