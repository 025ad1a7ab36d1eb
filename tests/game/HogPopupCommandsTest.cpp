/*
 * Writes a popup-commands XML into a temporary app folder and loads one level of it into
 * CHogPopupCommands. The tests then check what the table exposes: popup scenes by index in load
 * order, and entries in file order with their attributes and commands. They also cover the
 * defaults for a missing or empty hogID and sayID, and lookups by entry id and by the carried
 * object. Loading the same level again skips the file, while loading another level appends its
 * scenes. A missing level logs an error, but a missing file fails without one.
 */
#include "game/minigames/HogPopupCommands.h"
#include "tests/support/AppFolder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

const char* const kFile = "properties/hog_popup_commnds.xml";

// Entry "chest" appears twice in hog1_popup: once for hogID 1 with an activate object, and once
// for hogID 2 without one. Lookups by hog index can therefore tell the two apart.
const char* const kCommands = R"(<?xml version="1.0" encoding="UTF-8"?>
<commands>
  <level id="level_1">
    <popup id="hog1_popup">
      <entry id="chest" activate_object="key" sayID="1203" hogID="1">
        <command id="hide" arg1="chest_closed" arg2="true" arg3="500"/>
        <command id="show" arg1="chest_open"/>
      </entry>
      <entry id="lamp">
        <command id="play_sound" arg1="lamp_on"/>
      </entry>
      <entry id="chest" hogID="2" sayID=""/>
    </popup>
  </level>
  <level id="level_2">
    <popup id="hog2_popup"><entry id="vase"/></popup>
  </level>
</commands>)";

class HogPopupCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        m_Folder.Dir().Write(kFile, kCommands);
    }

    mvtest::CAppFolder m_Folder;
    game::CHogPopupCommands m_Table;
};

TEST_F(HogPopupCommandsTest, ReadsTheLevelsPopupScenesEntriesAndCommands)
{
    ASSERT_TRUE(m_Table.Load(kFile, "level_1"));
    const int scene = m_Table.FindScene("hog1_popup");
    ASSERT_EQ(scene, 0);
    EXPECT_EQ(m_Table.FindScene("hog2_popup"), -1) << "only the level asked for";
    // All three entries are counted, including the one with the duplicate id.
    ASSERT_EQ(m_Table.GetEntryCount(scene), 3);

    const game::CHogPopupEntry* chest = m_Table.GetEntry(scene, 0);
    EXPECT_EQ(chest->m_ActivateObject, "key");
    EXPECT_EQ(chest->m_SayId, 1203);
    ASSERT_EQ(chest->m_Commands.size(), 2u);
    EXPECT_EQ(chest->m_Commands[0].m_Id, "hide");
    EXPECT_EQ(chest->m_Commands[0].m_Arg3, "500");
    // An attribute that is left out reads back as an empty string.
    EXPECT_EQ(chest->m_Commands[1].m_Arg2, "");

    const game::CHogPopupEntry* lamp = m_Table.GetEntry(scene, 1);
    EXPECT_EQ(lamp->m_HogIndex, 1) << "no hogID: the first scene";
    EXPECT_EQ(lamp->m_SayId, -1) << "no sayID: the hero says nothing";
    EXPECT_EQ(m_Table.GetEntry(scene, 2)->m_SayId, -1) << "an empty sayID too";
    // An index past the last entry gives null.
    EXPECT_EQ(m_Table.GetEntry(scene, 3), nullptr);
}

TEST_F(HogPopupCommandsTest, FindsEntriesByIdAndByTheCarriedObject)
{
    ASSERT_TRUE(m_Table.Load(kFile, "level_1"));
    const int scene = m_Table.FindScene("hog1_popup");
    // Of the two chest entries, only hog 1's names an activate object.
    EXPECT_TRUE(m_Table.HasActivations(scene, 1));
    EXPECT_FALSE(m_Table.HasActivations(scene, 2));
    EXPECT_EQ(m_Table.FindEntry(scene, 1, "chest", ""), 0) << "an empty activate object matches any";
    EXPECT_EQ(m_Table.FindEntry(scene, 1, "chest", "rope"), -1);
    // The returned index is the entry's place in the whole popup, not its place among hog 2's
    // entries.
    EXPECT_EQ(m_Table.FindEntry(scene, 2, "chest", ""), 2);
    std::string id;
    // Besides returning the index, the call writes the entry id into id.
    EXPECT_EQ(m_Table.FindEntryByActivate(scene, id, 1, "key"), 0);
    EXPECT_EQ(id, "chest");
    EXPECT_EQ(m_Table.FindEntryByActivate(scene, id, 2, "key"), -1);
}

TEST_F(HogPopupCommandsTest, LoadingTheSameLevelTwiceReadsTheFileOnce)
{
    ASSERT_TRUE(m_Table.Load(kFile, "level_1"));
    // The file is overwritten with an empty command list; the unchanged result below shows that
    // the second load did not read it.
    m_Folder.Dir().Write(kFile, "<?xml version=\"1.0\"?>\n<commands/>");
    EXPECT_TRUE(m_Table.Load(kFile, "level_1"));
    EXPECT_EQ(m_Table.FindScene("hog1_popup"), 0);
}

TEST_F(HogPopupCommandsTest, ANewLevelAppendsAndKeepsTheOldScenes)
{
    ASSERT_TRUE(m_Table.Load(kFile, "level_1"));
    ASSERT_TRUE(m_Table.Load(kFile, "level_2"));
    EXPECT_EQ(m_Table.FindScene("hog1_popup"), 0);
    // level_2's popup comes after level_1's, at index 1.
    EXPECT_EQ(m_Table.FindScene("hog2_popup"), 1);
}

TEST_F(HogPopupCommandsTest, AMissingLevelIsAnErrorAndAMissingFileIsNot)
{
    mvtest::CLogCapture log;
    EXPECT_FALSE(m_Table.Load(kFile, "level_9"));
    EXPECT_FALSE(m_Table.IsLoaded());
    EXPECT_NE(log.Text().find("Can't find level 'level_9' in hog commands file"), std::string::npos);

    // A missing file still returns false, but neither the path error nor the missing-level message
    // is logged.
    EXPECT_FALSE(m_Table.Load("properties/none.xml", "level_1"));
    EXPECT_EQ(log.Text().find("Error: properties/none.xml"), std::string::npos);
    EXPECT_EQ(log.Text().find("message: Can't find level 'level_1'"), std::string::npos);
}

} // namespace
