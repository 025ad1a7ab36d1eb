#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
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

// A quest of one scene whose auto block "notes" runs `commands`.
std::string QuestOfCommands(const std::string& commands)
{
    return R"(<?xml version="1.0"?><quest><Structure><level id="L1">)"
           R"(<scene id="hall" guid="H" flags="1" size="1366 768" work_area="0 0 1366 768"/></level></Structure>)"
           R"(<scene_content guid="H"><objects/><scripts><auto_action_block guid="A" id="notes"><commands>)" +
           commands + R"(</commands></auto_action_block></scripts></scene_content></quest>)";
}

// A save keeps each note of the notepad in a signed byte: a quest that adds a note outside 0..127,
// wherever its add_note stands in the block's tree, is refused, and says which block and note.
TEST(MakeQuestTool, RefusesANoteASaveCannotKeep)
{
    struct SCase
    {
        const char* commands;
        // The note told as refused; none when the quest is made.
        std::optional<int> refused;
    };
    const SCase cases[] = {
        {R"(<add_note arg1="0"/>)", std::nullopt},
        {R"(<sequence><add_note arg1="127"/><say arg1="1"/></sequence>)", std::nullopt},
        {R"(<add_note arg1="128"/>)", 128},
        {R"(<sequence><add_note arg1="5003"/><say arg1="1"/></sequence>)", 5003},
        {R"(<sequence><say arg1="1"/><parallel><sleep arg1="10"/><add_note arg1="-1"/></parallel></sequence>)",
         -1},
        {R"(<parallel><sequence><add_note arg1="70"/><add_note arg1="300"/></sequence></parallel>)", 300},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.commands);
        mvtest::CTempDir folder;
        std::string messages;
        folder.Write("quest.xml", QuestOfCommands(c.commands));
        const int result = RunMakeQuest(folder, messages);
        if (!c.refused)
        {
            EXPECT_EQ(result, 0) << messages;
            continue;
        }
        EXPECT_NE(result, 0);
        EXPECT_NE(messages.find("script block 'notes' of level 'L1' adds note " + std::to_string(*c.refused) +
                                ", but a save keeps notes 0 to 127 only"),
                  std::string::npos)
            << messages;
    }
}

} // namespace
