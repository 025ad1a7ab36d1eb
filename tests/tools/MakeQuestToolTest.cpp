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

// A quest of one scene whose auto block `id` runs `commands`.
std::string QuestOfCommands(const std::string& commands, const std::string& id = "nested")
{
    return R"(<?xml version="1.0"?><quest><Structure><level id="L1">)"
           R"(<scene id="hall" guid="H" flags="1" size="1366 768" work_area="0 0 1366 768"/></level></Structure>)"
           R"(<scene_content guid="H"><objects/><scripts><auto_action_block guid="A" id=")" +
           id + R"("><commands>)" + commands +
           R"(</commands></auto_action_block></scripts></scene_content></quest>)";
}

// `depth` sequences nested in one another around a film and a level end.
std::string Nested(int depth)
{
    std::string commands = R"(<cut_scene p1="film"/><complete_level/>)";
    for (int i = 0; i < depth; ++i)
        commands = "<sequence><take/>" + commands + "</sequence>";
    return commands;
}

// The shapes quests write, a parallel beside a film, a nested sequence, a level end inside a
// parallel, a parallel in a parallel, are kept by a save wherever they are held: they are accepted.
TEST(MakeQuestTool, AcceptsNestedShapesASaveKeeps)
{
    const char* shapes[] = {
        R"(<sequence><parallel><cut_scene p1="a"/><sequence><cut_scene p1="b"/><take/></sequence></parallel>)"
        R"(<take/><complete_level/></sequence>)",
        R"(<sequence><parallel><cut_scene p1="a"/><sequence><take/><sleep p1="500"/><complete_level/>)"
        R"(</sequence></parallel></sequence>)",
        R"(<sequence><take/><sleep p1="500"/><parallel><take/><cut_scene p1="a"/></parallel><take/>)"
        R"(<complete_level/></sequence>)",
        R"(<parallel><parallel><take/><sequence><cut_scene p1="a"/><complete_level/></sequence></parallel>)"
        R"(<cut_scene p1="b"/></parallel>)",
    };
    mvtest::CTempDir folder;
    std::string messages;
    for (const char* shape : shapes)
    {
        folder.Write("quest.xml", QuestOfCommands(shape));
        EXPECT_EQ(RunMakeQuest(folder, messages), 0) << shape << "\n" << messages;
    }
    folder.Write("quest.xml", QuestOfCommands(Nested(16)));
    EXPECT_EQ(RunMakeQuest(folder, messages), 0) << messages;
}

// Containers nested deeper than a save's place can name, or a parallel of more commands than it can
// mark, are refused, and the message says which block of which level.
TEST(MakeQuestTool, RefusesCommandsNestedPastWhatASaveKeeps)
{
    mvtest::CTempDir folder;
    std::string messages;
    folder.Write("quest.xml", QuestOfCommands(Nested(17)));
    EXPECT_NE(RunMakeQuest(folder, messages), 0);
    EXPECT_NE(messages.find("script block 'nested' of level 'L1' nests its commands in more than the 16 "
                            "sequences and parallels a save can keep its place in"),
              std::string::npos)
        << messages;

    std::string takes;
    for (int i = 0; i < 4095; ++i)
        takes += "<take/>";
    folder.Write("quest.xml", QuestOfCommands("<sequence><parallel>" + takes + "</parallel></sequence>"));
    EXPECT_NE(RunMakeQuest(folder, messages), 0);
    EXPECT_NE(messages.find("script block 'nested' of level 'L1' has a parallel of 4095 commands, more than "
                            "the 4094 a save can keep its place in"),
              std::string::npos)
        << messages;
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
        folder.Write("quest.xml", QuestOfCommands(c.commands, "notes"));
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
