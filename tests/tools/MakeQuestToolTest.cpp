#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// make_quest on the quest in `folder`, its messages in `messages`; -1 without the tools.
int RunMakeQuest(const mvtest::CTempDir& folder, std::string& messages)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    if (!tools)
        return -1;
    const std::string command = std::string("'") + tools + "/make_quest' '" + folder.File("quest.xml") +
                                "' '" + folder.Path().string() + "' >'" + folder.File("out.txt") + "' 2>&1";
    const int result = std::system(command.c_str());
    messages = mvtest::ReadFileBytes(folder.File("out.txt"));
    return result;
}

// A quest of one scene whose auto block runs `steps` takes and then ends the level.
std::string QuestOfSteps(int steps)
{
    std::string commands;
    for (int i = 0; i < steps; ++i)
        commands += "<take/>";
    return R"(<?xml version="1.0"?><quest><Structure><level id="L1">)"
           R"(<scene id="hall" guid="H" flags="1" size="1366 768" work_area="0 0 1366 768"/></level></Structure>)"
           R"(<scene_content guid="H"><objects/><scripts><auto_action_block guid="A" id="long"><commands>)"
           R"(<sequence>)" +
           commands +
           R"(<complete_level/></sequence></commands></auto_action_block></scripts></scene_content></quest>)";
}

// A save keeps the place of a block held while the game is left in a sequence of up to 4094
// steps: a quest with a longer one is refused, and says which block.
TEST(MakeQuestTool, RefusesABlockWhosePlaceASaveCannotKeep)
{
    mvtest::CTempDir folder;
    std::string messages;
    folder.Write("quest.xml", QuestOfSteps(4093));
    ASSERT_EQ(RunMakeQuest(folder, messages), 0) << messages;

    folder.Write("quest.xml", QuestOfSteps(4094));
    EXPECT_NE(RunMakeQuest(folder, messages), 0);
    EXPECT_NE(messages.find("script block 'long' of level 'L1' has a sequence of 4095 steps, more than the "
                            "4094 a save can keep its place in"),
              std::string::npos)
        << messages;
}

} // namespace
