/*
 * Checks the shared puzzle frame using a small carry-and-drop puzzle, run once with the full frame
 * and once with the plain one. SetUp builds a quest level from XML, shows its room, runs one frame
 * and takes the first live minigame as a CTestPuzzle. The cases then drive it through the
 * manager's mouse handlers and the level's frames. They read the fake host, the cursor manager's
 * lock and the puzzle's counters. The cursor manager is a process-wide instance, so its lock
 * outlives a case unless TearDown releases it.
 */
#include "core/Point.h"
#include "graphics/CursorManager.h"
#include "quest/MinigameFactory.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/game/MinigameTestPuzzle.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;
using mvtest::CTestPuzzle;

// The room holds a 40-unit piece at (150, 150) inside the grab square 100..200, a target square at
// x 600..700 and a 1000-unit board from the origin. The block passes say_hint 1100 and
// say_hint_text 1203, and scene s2, the hall, stays empty.
std::string Content(const char* name)
{
    return "<scene_content guid=\"s1\"><objects>\n"
           "<image id=\"piece\" guid=\"o1\" offset=\"150 150\" size=\"40 40\"/>\n" +
           CMinigameQuestLevel::SquareArea("grab", "o2", 100, 100, 100) +
           CMinigameQuestLevel::SquareArea("target", "o3", 600, 100, 100) +
           CMinigameQuestLevel::SquareArea("board", "o4", 0, 0, 1000) + "</objects><scripts>" +
           CMinigameQuestLevel::MinigameBlock("p1", name, {{"say_hint", "1100"}, {"say_hint_text", "1203"}}) +
           "</scripts></scene_content>\n<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n";
}

class MinigamePuzzleFrameTest : public ::testing::TestWithParam<bool>
{
protected:
    // Both names are registered on every run because each parameter opens a different one. SetUp
    // fails unless the level builds and a CTestPuzzle is live at index 0 after the first frame.
    void SetUp() override
    {
        // The text button's art, so that it has its size.
        m_Screen.AddTexture("windows_button_minigame", 240, 40, {0xFF808080u});
        ASSERT_TRUE(m_Screen.Start(1366));
        qe::CMinigameFactory::Instance().Register("test_full", &CTestPuzzle::CreateFull);
        qe::CMinigameFactory::Instance().Register("test_plain", &CTestPuzzle::CreatePlain);
        ASSERT_TRUE(
            m_Level.Build(CMinigameQuestLevel::kRoomScenes, Content(IsFull() ? "test_full" : "test_plain")));
        m_Level.Show("room");
        m_Level.Frame();
        // The cast yields null if the first live minigame is of another class, which the next
        // assertion catches.
        m_Puzzle = dynamic_cast<CTestPuzzle*>(m_Level.Manager().GetLive(0));
        ASSERT_NE(m_Puzzle, nullptr);
    }
    void TearDown() override { mv::gui::CCursorManager::Instance().SetLocked(false); }

    bool IsFull() const { return GetParam(); }
    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(CPoint(x, y)); }
    void Move(int x, int y) { m_Level.Manager().OnMouseMove(CPoint(x, y)); }
    bool CursorLocked() const { return mv::gui::CCursorManager::Instance().IsLocked(); }

    mvtest::CMinigameGlScreen m_Screen;
    CMinigameQuestLevel m_Level;
    CTestPuzzle* m_Puzzle = nullptr;
};

// The full frame hides the HUD hint; the plain frame leaves it visible but locked. Leaving the
// room restores both, and the host records one detach.
TEST_P(MinigamePuzzleFrameTest, HidesOrLocksTheHudHintWhileActive)
{
    mvtest::CMinigameFakeHost& host = m_Level.Host();
    EXPECT_EQ(host.m_HintVisible, !IsFull());
    EXPECT_EQ(host.m_HintLocked, !IsFull());
    m_Level.Show("hall");
    EXPECT_TRUE(host.m_HintVisible);
    EXPECT_FALSE(host.m_HintLocked);
    EXPECT_EQ(host.m_Detached.size(), 1u);
}

TEST_P(MinigamePuzzleFrameTest, ACarriedTileFollowsTheMouseAndSolvesOnTheTarget)
{
    // A carried piece sits at the pointer plus (+2, -4), so the move to (650, 160) puts it at
    // (652, 156).
    ASSERT_TRUE(Press(150, 150));
    EXPECT_TRUE(CursorLocked());
    EXPECT_FLOAT_EQ(m_Puzzle->m_Piece->GetPosition().x, 152.0f) << "lifted by (+2, -4)";
    EXPECT_FLOAT_EQ(m_Puzzle->m_Piece->GetPosition().y, 146.0f);
    Move(650, 160);
    m_Level.Frame();
    EXPECT_FLOAT_EQ(m_Puzzle->m_Piece->GetPosition().x, 652.0f);
    EXPECT_FLOAT_EQ(m_Puzzle->m_Piece->GetPosition().y, 156.0f);
    // Putting the piece down on the target square solves it after two frames. The solve then
    // waits, so the press at the grab square returns true without locking the cursor, and m_Solves
    // changes only on the frame after the achievement ends.
    ASSERT_TRUE(Press(650, 160));
    EXPECT_FALSE(CursorLocked());
    // The first fast solve of the profile waits for the speed achievement.
    EXPECT_EQ(m_Puzzle->m_Solves, 0);
    EXPECT_EQ(m_Level.Host().m_SpeedAchievements, 1);
    EXPECT_EQ(m_Level.Host().m_Profile["a7"], 1) << "under a second is kept as 1";
    EXPECT_TRUE(Press(150, 150)) << "presses wait too";
    EXPECT_FALSE(CursorLocked());
    m_Level.Host().m_AchievementShowing = false;
    m_Level.Frame();
    EXPECT_EQ(m_Puzzle->m_Solves, 1);
}

TEST_P(MinigamePuzzleFrameTest, LeavingTheBoardDropsThePieceWithoutAPress)
{
    ASSERT_TRUE(Press(150, 150));
    Move(300, 300);
    m_Level.Frame();
    // The frame at (300, 300) is the last one inside the board. The one at x 1200, past the
    // board's edge at 1000, drops the piece at 300 plus the +2 lift, with no press.
    Move(1200, 300);
    m_Level.Frame();
    EXPECT_EQ(m_Puzzle->m_Drops, 1);
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(m_Puzzle->m_Piece->GetPosition().x, 302.0f)
        << "put down where the pointer last was inside";
}

TEST_P(MinigamePuzzleFrameTest, LeavingTheSceneOrSolvingWithAPieceCarriedLetsGo)
{
    ASSERT_TRUE(Press(150, 150));
    Move(400, 400);
    m_Level.Frame();
    // Leaving the room while carrying frees the cursor and returns the piece to its pick-up point.
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(m_Puzzle->m_Piece->GetPosition().x, 150.0f) << "back where it was picked up";

    m_Level.Show("room");
    ASSERT_TRUE(Press(150, 150));
    // A direct Solve() with the piece in hand also frees the cursor.
    m_Puzzle->Solve();
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(m_Puzzle->m_Solves, 1);
    m_Puzzle->Solve();
    EXPECT_EQ(m_Puzzle->m_Solves, 1) << "a second solve does nothing";
    m_Level.Frame();
    // A solved puzzle is gone from the manager after the next frame.
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 0u);
}

TEST_P(MinigamePuzzleFrameTest, TheHintTextToggles)
{
    mvtest::CMinigameFakeHost& host = m_Level.Host();
    // The full frame's text button, or the plain frame's corner box.
    const CPoint press = IsFull() ? CPoint(1366 - 75, 768 - 180) : CPoint(1366 - 100, 768 - 135);
    ASSERT_TRUE(Press(press.x, press.y));
    ASSERT_EQ(host.m_Said.size(), 1u);
    // The later of two records whose names hold "say_hint" counts.
    EXPECT_EQ(host.m_Said[0], IsFull() ? 1203 : 1908);
    // The second press closes the text: no replica shows and nothing more is said.
    EXPECT_TRUE(Press(press.x, press.y));
    EXPECT_FALSE(host.m_ReplicaShowing);
    EXPECT_EQ(host.m_Said.size(), 1u);
}

// Names the two instances Full (true) and Plain (false).
INSTANTIATE_TEST_SUITE_P(Frames, MinigamePuzzleFrameTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Full" : "Plain"; });

} // namespace
