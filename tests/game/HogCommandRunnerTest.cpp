/*
 * Builds a one-scene quest level with three areas, hands CHogPopupEntry command lists to a
 * CHogCommandRunner and steps it with Update(ms). After each frame it checks which command has
 * changed its target object. The fixture's Start wraps the commands in an entry bound to the
 * "popup" scene. The tests cover a blocking fade that holds later commands, a non-blocking fade
 * that runs beside them, a zero sleep, and bad commands that are logged and skipped.
 */
#include "game/minigames/HogCommandRunner.h"
#include "game/minigames/HogPopupCommands.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using game::CHogPopupCommand;
using game::CHogPopupEntry;

const char* const kScenes = "<scene id=\"popup\" guid=\"s1\" flags=\"3\" size=\"601 401\"/>\n";
const char* const kContent = "<scene_content guid=\"s1\"><objects>"
                             "<area id=\"x\" guid=\"o1\" object_flags=\"2\"/><area id=\"y\" guid=\"o2\"/>"
                             "<area id=\"z\" guid=\"o3\"/></objects><scripts/></scene_content>\n";

class HogCommandRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Level.Build(kScenes, kContent)); }

    qe::CSceneObject* Object(const char* id) { return m_Level.Scene("popup")->FindObject(id); }
    bool Start(std::vector<CHogPopupCommand> commands)
    {
        CHogPopupEntry entry;
        entry.m_Commands = std::move(commands);
        return m_Runner.Start(entry, m_Level.Scene("popup"));
    }

    mvtest::CMinigameQuestLevel m_Level;
    game::CHogCommandRunner m_Runner;
};

TEST_F(HogCommandRunnerTest, ABlockingFadeHoldsTheCommandsAfterIt)
{
    // arg2 "true" makes this 500 ms fade blocking, so the remove of y has to wait until the fade
    // is over.
    ASSERT_TRUE(Start({{"show", "x", "true", "500"}, {"remove", "y", "", ""}}));
    m_Runner.Update(100);
    EXPECT_FALSE(Object("x")->HasFlags(qe::kObjectHidden)) << "shown at its start";
    EXPECT_FALSE(Object("y")->HasFlags(qe::kObjectRemoved));
    for (int frame = 0; frame < 4; ++frame)
        m_Runner.Update(100);
    // After five 100 ms frames the fade is still running and y is still in place; the sixth frame
    // ends it.
    EXPECT_FLOAT_EQ(Object("x")->GetOpacity(), 0.8f);
    EXPECT_FALSE(Object("y")->HasFlags(qe::kObjectRemoved));
    m_Runner.Update(100);
    EXPECT_FLOAT_EQ(Object("x")->GetOpacity(), -1.0f) << "the override goes at the end";
    EXPECT_TRUE(Object("y")->HasFlags(qe::kObjectRemoved));
    m_Runner.Update(100);
    // The runner reports that it is done only one frame after its last command took effect.
    EXPECT_FALSE(m_Runner.IsRunning());
}

TEST_F(HogCommandRunnerTest, ANonBlockingFadeRunsWithTheCommandsAfterIt)
{
    // An empty arg2 leaves the hide non-blocking, so the remove of y runs in the same frame the
    // hide starts.
    ASSERT_TRUE(Start({{"hide", "z", "", "500"}, {"remove", "y", "", ""}}));
    m_Runner.Update(250);
    EXPECT_TRUE(Object("y")->HasFlags(qe::kObjectRemoved)) << "in the first frame";
    // A hide lowers opacity, so 100 of 500 ms gives 1 - 100 / 500 = 0.8.
    EXPECT_FLOAT_EQ(Object("z")->GetOpacity(), 0.8f) << "a frame counts 100 ms at most";
    for (int frame = 0; frame < 4; ++frame)
        m_Runner.Update(100);
    EXPECT_TRUE(Object("z")->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(m_Runner.IsRunning());
    m_Runner.Update(100);
    EXPECT_FALSE(m_Runner.IsRunning());
}

TEST_F(HogCommandRunnerTest, ASleepOfNothingEndsInTheNextFrameWhereTheNextStepStarts)
{
    ASSERT_TRUE(Start({{"sleep", "0", "", ""}, {"disable", "y", "", ""}, {"enable", "z", "", ""}}));
    // z starts out disabled so that the enable command below has a visible effect.
    Object("z")->AddFlags(qe::kObjectDisabled);
    m_Runner.Update(16);
    EXPECT_FALSE(Object("y")->HasFlags(qe::kObjectDisabled));
    m_Runner.Update(16);
    // Once the sleep ends, both of the commands after it run in that same frame.
    EXPECT_TRUE(Object("y")->HasFlags(qe::kObjectDisabled));
    EXPECT_FALSE(Object("z")->HasFlags(qe::kObjectDisabled));
}

TEST_F(HogCommandRunnerTest, BadCommandsAreReportedAndSkipped)
{
    mvtest::CLogCapture log;
    // An unknown id, an empty arg1 and a target not in the scene are each skipped, and the valid
    // remove of y after them still runs.
    ASSERT_TRUE(Start({{"wobble", "x", "", ""}, {"hide", "", "", ""}, {"remove", "missing", "", ""},
                       {"remove", "y", "", ""}}));
    m_Runner.Update(16);
    EXPECT_TRUE(Object("y")->HasFlags(qe::kObjectRemoved));
    EXPECT_NE(log.Text().find("Unknown command"), std::string::npos);
    EXPECT_NE(log.Text().find("Bad arg1 for command"), std::string::npos);
    EXPECT_FALSE(Start({{"hide", "", "", ""}})) << "nothing to run";
}

} // namespace
