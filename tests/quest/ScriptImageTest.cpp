/*
 * Builds script images from XML with CScriptImageBuilder, reads them back with CScriptImageReader,
 * and checks the scene table, the command-node sizes and name hashes, and how blocks are grouped
 * by kind. It also checks that colliding guids are refused, as are damaged or truncated images.
 * The offsets rest on a 4-byte magic, a 108-byte level header and an 80-byte scene table, after
 * which the first block starts. The dump and version tests go through the CQuestScripts singleton.
 */
#include "core/Settings.h"
#include "quest/ByteReader.h"
#include "quest/Guid.h"
#include "quest/QuestScripts.h"
#include "quest/ScriptImageBuilder.h"
#include "quest/ScriptImageReader.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using qe::CScriptImageReader;
using qe::SBlockRecord;
using qe::SLevelScriptRecord;

// The level header is 108 bytes here, and with no blocks the image ends right after the 80-byte
// scene table.
constexpr size_t kScene = 4 + 108;
constexpr size_t kFirstBlock = kScene + 80;

// Builds a quest of one level whose single scene, of guid "S", has a scripts element holding the
// given text.
std::vector<uint8_t> Build(const std::string& scripts)
{
    mv::core::CSettings document;
    EXPECT_TRUE(document.LoadXmlText(
        questtest::QuestXml(R"(<level id="L"><scene id="s" guid="S" flags="1"/></level>)",
                            "<scene_content guid=\"S\"><scripts>" + scripts + "</scripts></scene_content>")));
    std::vector<uint8_t> image;
    EXPECT_TRUE(qe::CScriptImageBuilder::Build(*document.GetFirstChildOrEmpty(), image));
    return image;
}

uint32_t U32At(const std::vector<uint8_t>& image, size_t offset)
{
    qe::CByteReader reader(image.data() + offset, 4);
    return reader.ReadU32();
}

// Expects the read to succeed and returns what it produced, which is empty when it fails.
std::vector<SLevelScriptRecord> Read(const std::vector<uint8_t>& image)
{
    std::vector<SLevelScriptRecord> levels;
    EXPECT_TRUE(CScriptImageReader::Read(image.data(), image.size(), levels));
    return levels;
}

// From byte 12 the table holds eight (count, offset) pairs, one per block kind. Each pair here is
// count 0 and offset 80, since no block follows. The word at byte 76 is also 80.
TEST(ScriptImageTest, EmptyScriptsGiveAnEightyByteTable)
{
    const std::vector<uint8_t> image = Build("");
    ASSERT_EQ(image.size(), kScene + 80);
    EXPECT_EQ(U32At(image, kScene + 76), 80u);
    for (size_t kind = 1; kind < 9; ++kind)
    {
        EXPECT_EQ(U32At(image, kScene + 12 + 8 * (kind - 1)), 0u);
        EXPECT_EQ(U32At(image, kScene + 16 + 8 * (kind - 1)), 80u);
    }
}

// A command node is 108 bytes plus 192 per argument, 96 each for the argument's name and value; a
// sequence node has a 12-byte head of size, kind and child count. A command written with no
// arguments still stores one empty argument, which reads back as none.
TEST(ScriptImageTest, CommandNodesHaveTheirSizes)
{
    // An auto action's tree follows its 120-byte header.
    const std::vector<uint8_t> image = Build(R"(<auto_action_block guid="a" id="a"><commands>
        <sequence><sleep/><hide p1="x" p2="500"><arg value="v"/></hide></sequence></commands></auto_action_block>)");
    const size_t tree = kFirstBlock + 120;
    const uint32_t sleepSize = 108 + 192;
    const uint32_t hideSize = 108 + 3 * 192;
    // The root's size is 12 + 300 + 684 = 996.
    EXPECT_EQ(U32At(image, tree), 12 + sleepSize + hideSize);
    EXPECT_EQ(U32At(image, tree + 4), 1u);
    EXPECT_EQ(U32At(image, tree + 8), 2u);
    EXPECT_EQ(U32At(image, tree + 12), sleepSize);
    // Names carry their computed hashes: the block id "a", the command "sleep" and its one empty
    // argument's name and value.
    EXPECT_EQ(U32At(image, kFirstBlock + 12 + 4), 0x0061u);
    EXPECT_EQ(U32At(image, tree + 12 + 8 + 4), 0x0E3Fu);
    EXPECT_EQ(U32At(image, tree + 12 + 108 + 4), 1u);
    EXPECT_EQ(U32At(image, tree + 12 + 108 + 96 + 4), 1u);

    const std::vector<SLevelScriptRecord> levels = Read(image);
    const SBlockRecord& block = levels[0].m_Scenes[0].m_Blocks[0];
    ASSERT_TRUE(block.m_Commands);
    const qe::SCommandNode& hide = block.m_Commands->m_Children[1];
    ASSERT_EQ(hide.GetArgumentCount(), 3);
    // p1 and p2 become arguments 0 and 1 in that order, and the nested arg element adds a third
    // one named "value".
    EXPECT_STREQ(hide.GetArgument(0), "x");
    EXPECT_STREQ(hide.GetArgument(1), "500");
    EXPECT_EQ(hide.m_Arguments[2].m_Name, "value");
    EXPECT_STREQ(hide.GetArgument(2), "v");
    EXPECT_EQ(block.m_Commands->m_Children[0].GetArgumentCount(), 0);
}

// Blocks are stored grouped by kind, not in document order. A block inside a group's column is
// stored as a block of its own, and the group keeps its guid as a member, so the level counts six
// blocks.
TEST(ScriptImageTest, BlocksAreGroupedByKindWithTheirParts)
{
    const std::vector<uint8_t> image = Build(R"(
        <or_block guid="o" id="o"><inputs><i guid="a"/><i guid="m"/></inputs></or_block>
        <action_block guid="a" id="act" object="door" active_object="key" ignored_by_hint="true">
          <condition_inputs><i guid="m"/></condition_inputs>
          <incorrect_commands><sleep p1="5"/></incorrect_commands>
          <commands active_object="stone"><sleep p1="1"/></commands>
          <commands active_object="empty"/>
        </action_block>
        <group guid="g" id="g"><unblock_inputs><i guid="o"/></unblock_inputs>
          <column><minigame_block guid="m" id="mg" minigame="puzzle"><arguments><a key="k1" value="v1"/></arguments>
            <commands><sleep p1="2"/></commands></minigame_block></column>
        </group>
        <scene_block guid="e" id="exit" object="arch" scene="far"><postopen_commands><sleep p1="3"/></postopen_commands></scene_block>
        <scene_event_block guid="v" id="ev" event="open"/>)");
    const std::vector<SLevelScriptRecord> levels = Read(image);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].m_BlockCount, 6u);
    const qe::SSceneScriptRecord& scene = levels[0].m_Scenes[0];
    EXPECT_EQ(scene.m_SceneGuid, qe::PackGuid("S"));
    const std::vector<std::string> order = {"act", "exit", "mg", "ev", "g", "o"};
    ASSERT_EQ(scene.m_Blocks.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(scene.m_Blocks[i].m_Id, order[i].c_str());

    const SBlockRecord& action = scene.m_Blocks[0];
    EXPECT_FALSE(action.m_Commands) << "no correct commands: flag 1 clear";
    EXPECT_EQ(action.m_Flags, qe::kActionHasIncorrect | qe::kActionIgnoredByHint);
    ASSERT_EQ(action.m_CommandSets.size(), 2u);
    EXPECT_EQ(action.m_CommandSets[0].m_ActiveObject, "stone");
    EXPECT_TRUE(action.m_CommandSets[0].m_Tree);
    EXPECT_FALSE(action.m_CommandSets[1].m_Tree);
    EXPECT_EQ(action.m_ConditionInputs, std::vector<int64_t>{qe::PackGuid("m")});

    const SBlockRecord& exit = scene.m_Blocks[1];
    EXPECT_EQ(exit.m_SceneName, "far");
    EXPECT_FALSE(exit.m_Commands);
    EXPECT_TRUE(exit.m_PostOpen);

    const SBlockRecord& minigame = scene.m_Blocks[2];
    EXPECT_EQ(minigame.m_MinigameName, "puzzle");
    ASSERT_EQ(minigame.m_Arguments.size(), 1u);
    EXPECT_EQ(minigame.m_Arguments[0].m_Name, "k1");
    EXPECT_EQ(minigame.m_Arguments[0].m_Value, "v1");
    EXPECT_TRUE(minigame.m_Commands);

    EXPECT_TRUE(scene.m_Blocks[3].HasFlag(qe::kSceneEventOpen));
    EXPECT_EQ(scene.m_Blocks[4].m_Members, std::vector<int64_t>{qe::PackGuid("m")});
    EXPECT_EQ(scene.m_Blocks[5].m_Inputs.size(), 2u);
}

TEST(ScriptImageTest, TheXmlAndItsDumpGiveTheSameImage)
{
    ASSERT_TRUE(questtest::LoadQuest(questtest::SmallQuestXml()));
    qe::CQuestScripts& scripts = qe::CQuestScripts::Instance();
    const std::vector<uint8_t> built = scripts.GetImage();
    ASSERT_TRUE(scripts.LoadImage(built.data(), built.size()));
    EXPECT_EQ(scripts.GetImage(), built);
    ASSERT_NE(scripts.FindLevel("L1"), nullptr);
    // The hall's three script blocks; the box's scripts element is empty.
    EXPECT_EQ(scripts.FindLevel("L1")->m_BlockCount, 3u);
}

// Two or_blocks sharing a guid make the build fail and log "collides".
TEST(ScriptImageTest, CollidingBlockGuidsAreRefused)
{
    mvtest::CLogCapture log;
    mv::core::CSettings document;
    ASSERT_TRUE(document.LoadXmlText(questtest::QuestXml(
        R"(<level id="L"><scene id="s" guid="S"/></level>)",
        R"(<scene_content guid="S"><scripts><or_block guid="x" id="a"/><or_block guid="x" id="b"/></scripts></scene_content>)")));
    std::vector<uint8_t> image;
    EXPECT_FALSE(qe::CScriptImageBuilder::Build(*document.GetFirstChildOrEmpty(), image));
    EXPECT_NE(log.Text().find("collides"), std::string::npos);
}

TEST(ScriptImageTest, DamagedImagesAreRefusedWhole)
{
    mvtest::CLogCapture log;
    const std::vector<uint8_t> good = Build(R"(<auto_action_block guid="a" id="a"><commands>
        <sequence><sleep p1="1"/></sequence></commands></auto_action_block>)");
    const size_t tree = kFirstBlock + 120;
    // The magic case writes 0x02435351, the value that AnotherVersionLeavesNoScripts shows being
    // refused as an incompatible version. The argument-count patch lands on the sleep command's
    // count, after its 8-byte head and 96-byte name.
    const struct
    {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"magic", 0, 0x02435351},
        {"level block count", 4 + 100, 2},
        {"second kind's offset", kScene + 16, 84},
        {"block record size", kFirstBlock + 8, 100},
        {"node kind", tree + 4, 7},
        {"node child count", tree + 8, 5},
        {"node size", tree, 0x10000},
        {"argument count", tree + 12 + 8 + 96, 0x01000000},
    };
    std::vector<SLevelScriptRecord> levels;
    for (const auto& c : cases)
    {
        std::vector<uint8_t> image = good;
        for (int i = 0; i < 4; ++i)
            image[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(CScriptImageReader::Read(image.data(), image.size(), levels)) << c.what;
        // A refused read leaves levels empty.
        EXPECT_TRUE(levels.empty());
    }
    // Images cut to 5 bytes, and to every 29 bytes after that, must be refused as well.
    for (size_t cut = 5; cut < good.size(); cut += 29)
        EXPECT_FALSE(CScriptImageReader::Read(good.data(), cut, levels)) << cut;
}

TEST(ScriptImageTest, AnotherVersionLeavesNoScripts)
{
    mvtest::CLogCapture log;
    // An image of only that four-byte magic, which LoadImage refuses with the incompatible-version
    // message, leaving no levels.
    const uint8_t image[4] = {0x51, 0x53, 0x43, 0x02};
    EXPECT_FALSE(qe::CQuestScripts::Instance().LoadImage(image, sizeof(image)));
    EXPECT_EQ(qe::CQuestScripts::Instance().GetLevelCount(), 0);
    EXPECT_NE(log.Text().find("quest_script.bindump has incompatible version."), std::string::npos);
}

} // namespace
