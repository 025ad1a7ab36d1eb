/*
 * Opens a hog scene's popup and drives it through the manager's mouse presses. SetUp writes a
 * command table for test_level and hands it to the fake host. It then builds a hog room whose
 * minigame names box_zone as the popup area and hog_box as the popup scene. After the first frame
 * it takes the live CHog and presses box_zone to open the popup. The tests press popup objects
 * through InPopup's offset to cover an entry running its commands, an entry that needs a carried
 * object, the presses that close the popup, and the hint target for a waiting entry.
 */
#include "core/Point.h"
#include "game/minigames/Hog.h"
#include "game/minigames/HogPopupCommands.h"
#include "game/minigames/RegisterMinigames.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;

const char* const kScenes = "<scene id=\"hog_room\" guid=\"s1\" flags=\"1\" size=\"1366 768\"/>\n"
                            "<scene id=\"hall\" guid=\"s2\" size=\"1366 768\"/>\n"
                            "<scene id=\"hog_box\" guid=\"s3\" flags=\"2\" size=\"601 401\"/>\n";

// Builds an 80 x 80 area whose four points run from (x, y) round to (x, y + 80), with extra pasted
// in as raw attributes.
std::string Square(const std::string& id, const std::string& guid, int x, int y,
                   const std::string& extra = "")
{
    const auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + guid + "\" " + extra + ">" + point(x, y) + point(x + 80, y) +
           point(x + 80, y + 80) + point(x, y + 80) + "</area>\n";
}

std::string Content()
{
    return "<scene_content guid=\"s1\"><objects>\n" + Square("hog1_key", "o1", 300, 100, "hint=\"101\"") +
           Square("box_zone", "o2", 900, 300) + "</objects><scripts>" +
           CMinigameQuestLevel::MinigameBlock(
               "h1", "hog",
               {{"index", "1"}, {"prev_scene", "hall"}, {"popup_area", "box_zone"}, {"popup", "hog_box"}}) +
           "</scripts></scene_content>\n<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n"
           "<scene_content guid=\"s3\"><objects>\n" +
           Square("chest", "p1", 10, 10) + Square("key", "p2", 200, 10) + Square("lamp", "p3", 400, 10) +
           Square("lamp_light", "p4", 400, 200) + "</objects><scripts/></scene_content>\n";
}

// The chest entry needs the key to be carried, and until then makes the host say 1203. The lamp
// entry fades lamp_light out over a blocking 300 ms before it removes the lamp.
const char* const kCommands = R"(<?xml version="1.0" encoding="UTF-8"?>
<commands><level id="test_level"><popup id="hog_box">
  <entry id="chest" activate_object="key" sayID="1203">
    <command id="remove" arg1="chest"/>
  </entry>
  <entry id="lamp">
    <command id="hide" arg1="lamp_light" arg2="true" arg3="300"/>
    <command id="remove" arg1="lamp"/>
  </entry>
</popup></level></commands>)";

// The 601 x 401 popup's content starts at (382, 133) on a screen 1366 wide.
CPoint InPopup(int x, int y)
{
    return CPoint(382 + x, 133 + y);
}

class HogPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen.AddTexture("gui_inventory_hog_inventori", 1366, 150, {0xFF604020u});
        m_Screen.AddTexture("windows_miniframe_button_closed_normal", 30, 28, {0xFF2040C0u});
        ASSERT_TRUE(m_Screen.Start(1366));
        m_Screen.Folder().Dir().Write("properties/hog_popup_commnds.xml", kCommands);
        ASSERT_TRUE(m_Commands.Load("properties/hog_popup_commnds.xml", "test_level"));
        m_Level.Host().m_PopupCommands = &m_Commands;
        game::RegisterMinigames();
        ASSERT_TRUE(m_Level.Build(kScenes, Content()));
        m_Level.Show("hog_room");
        m_Level.Frame();
        m_Hog = dynamic_cast<game::CHog*>(m_Level.Manager().GetLive(0));
        ASSERT_NE(m_Hog, nullptr);
        // (940, 340) lies inside box_zone, which spans 900..980 by 300..380.
        ASSERT_TRUE(Press(CPoint(940, 340)));
        ASSERT_TRUE(m_Hog->IsPopupOpen());
    }

    bool Press(const CPoint& point) { return m_Level.Manager().OnMouseDown(point); }
    qe::CSceneObject* PopupObject(const char* id) { return m_Level.Scene("hog_box")->FindObject(id); }

    mvtest::CMinigameGlScreen m_Screen;
    game::CHogPopupCommands m_Commands;
    CMinigameQuestLevel m_Level;
    game::CHog* m_Hog = nullptr;
};

TEST_F(HogPopupTest, AnEntryRunsItsCommandsAndPressesWaitMeanwhile)
{
    EXPECT_EQ(m_Hog->GetPopupFrame().GetFrameRect(), mv::core::CRect(373, 124, 619, 419));
    // Popup point (440, 50) falls on the lamp, whose area spans x 400..480.
    ASSERT_TRUE(Press(InPopup(440, 50)));
    EXPECT_TRUE(m_Hog->IsRunningCommands());
    // This is screen point (282, 33), outside the frame; while commands run, the press is consumed
    // and the popup stays open.
    EXPECT_TRUE(Press(InPopup(-100, -100))) << "swallowed while the commands run";
    EXPECT_TRUE(m_Hog->IsPopupOpen());
    // Five 100 ms frames cover the 300 ms fade and the remove that waits for it.
    for (int frame = 0; frame < 5; ++frame)
        m_Level.Frame(100);
    EXPECT_TRUE(PopupObject("lamp_light")->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(PopupObject("lamp")->HasFlags(qe::kObjectRemoved));
}

TEST_F(HogPopupTest, AnEntryNeedingAnObjectSpeaksUntilTheObjectIsCarried)
{
    mvtest::CMinigameFakeHost& host = m_Level.Host();
    // The chest, at popup x 10..90, needs the key, and nothing is carried yet.
    ASSERT_TRUE(Press(InPopup(50, 50)));
    EXPECT_EQ(host.m_Said, std::vector<int>{1203});
    EXPECT_FALSE(m_Hog->IsRunningCommands());
    // The key spans popup x 200..280, and pressing it makes the host carry it.
    ASSERT_TRUE(Press(InPopup(240, 50)));
    EXPECT_EQ(host.m_Carried, PopupObject("key"));
    ASSERT_TRUE(Press(InPopup(50, 50)));
    EXPECT_EQ(host.m_Carried, nullptr) << "the key is used up";
    EXPECT_TRUE(PopupObject("key")->HasFlags(qe::kObjectDisabled | qe::kObjectHidden));
    m_Level.Frame();
    // The entry's remove runs on the next frame rather than within the press.
    EXPECT_TRUE(PopupObject("chest")->HasFlags(qe::kObjectRemoved));
}

TEST_F(HogPopupTest, PressesOnTheBorderOrTheCloseButtonCloseThePopup)
{
    // x 376 is inside the frame, which starts at 373, but left of the content, which starts at
    // 382.
    ASSERT_TRUE(Press(CPoint(376, 300))) << "the frame's border";
    EXPECT_FALSE(m_Hog->IsPopupOpen());
    ASSERT_TRUE(Press(CPoint(940, 340)));
    const mv::core::CRect close = m_Hog->GetPopupFrame().GetCloseRect();
    // 373 + 619 - 30 - 10 = 952, the same close-button placement the frame tests check.
    EXPECT_EQ(close, mv::core::CRect(373 + 619 - 30 - 10, 124, 30, 28));
    ASSERT_TRUE(Press(CPoint(close.x + 5, close.y + 5)));
    EXPECT_FALSE(m_Hog->IsPopupOpen());
    // Each of the two closes above is expected to cancel hints.
    EXPECT_GE(m_Level.Host().m_HintCancels, 2);
}

TEST_F(HogPopupTest, HintsPointAtTheAreaThatOpensThePopupForItsEntries)
{
    qe::CSceneObject* entry = nullptr;
    EXPECT_TRUE(m_Hog->HasPopupHintTarget());
    // No scene object is returned, while the out parameter names the chest, the entry still
    // waiting for its key.
    qe::CSceneObject* target = m_Hog->FindHintTarget(entry);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(entry, PopupObject("chest")) << "the entry that waits for an object";
}

} // namespace
