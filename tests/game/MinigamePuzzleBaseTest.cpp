/*
 * Tests the shared puzzle base through CTestPuzzle, driven through the minigame manager on a quest
 * level drawn to a GL test screen 1366 pixels wide. The room holds a piece and its shadow, a clip,
 * grab, target and board areas, and the puzzle's block with its arguments. Options reach the
 * puzzle through the static CTestPuzzle::s_Options, which Start sets before the level builds it. A
 * fake host records the HUD hint, inventory, sounds, achievement and profile. Parameter tables
 * cover how a puzzle goes away, its completion sound, frames, speed rules, carry styles, busy
 * presses and presses kept while the puzzle moves.
 */
#include "core/Point.h"
#include "game/minigames/MinigameHintButton.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/MinigameFactory.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/scripts/MinigameBlock.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/game/MinigameTestPuzzle.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using game::CPuzzleMinigame;
using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;
using mvtest::CTestPuzzle;
using Options = CPuzzleMinigame::SOptions;

// The test puzzle's room: the piece at (150, 150) with its shadow, grabbed in (100..200)²,
// solved on (600..700, 100..200), carried within (0..1000)²; a clip and the puzzle's block. The hall
// is empty.
std::string Content()
{
    // The piece is 40x40 at (150, 150), and its shadow sits 4 pixels down and right. The clip
    // names a clip id the level does not have. The block's arguments give the hint object as grab
    // and a scale of 2.5, which the argument test reads back.
    return "<scene_content guid=\"s1\"><objects>\n"
           "<image id=\"piece\" guid=\"o1\" offset=\"150 150\" size=\"40 40\"/>\n"
           "<image id=\"piece_shadow\" guid=\"o5\" offset=\"154 154\" size=\"40 40\"/>\n"
           "<clip id=\"spinner_1\" guid=\"o6\" clip_id=\"no_such_clip\" offset=\"10 20\" size=\"30 40\"/>\n" +
           CMinigameQuestLevel::SquareArea("grab", "o2", 100, 100, 100) +
           CMinigameQuestLevel::SquareArea("target", "o3", 600, 100, 100) +
           CMinigameQuestLevel::SquareArea("board", "o4", 0, 0, 1000) + "</objects><scripts>" +
           CMinigameQuestLevel::MinigameBlock(
               "p1", "test_options", {{"say_hint", "1203"}, {"hint_obj", "grab"}, {"scale", "2.5"}}) +
           "</scripts></scene_content>\n<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n";
}

// The test puzzle with chosen options, in its room on top, through the minigame manager.
class MinigamePuzzleBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A tall text button, so that its art overlaps the recharging button's corner.
        m_Screen.AddTexture("windows_button_minigame", 240, 120, {0xFF808080u});
        // The width must stay 1366, since corner points such as 1366 - 50 are measured from the
        // screen's right edge.
        ASSERT_TRUE(m_Screen.Start(1366));
        qe::CMinigameFactory::Instance().Register("test_options", &CTestPuzzle::CreateWithOptions);
        // The cursor lock lives in a process-wide singleton. Clearing it here and in TearDown
        // stops a test that ends with a piece carried from leaving the next test's cursor locked.
        mv::gui::CCursorManager::Instance().SetLocked(false);
    }
    void TearDown() override { mv::gui::CCursorManager::Instance().SetLocked(false); }

    // Builds the level with the puzzle's room on top and runs a first frame, so that its block opens.
    void Start(const Options& options, const char* shown = "room")
    {
        // The puzzle is built by CreateWithOptions during Build, so the options must be in place
        // before Build runs.
        CTestPuzzle::s_Options = options;
        ASSERT_TRUE(m_Level.Build(CMinigameQuestLevel::kRoomScenes, Content()));
        m_Level.Show(shown);
        m_Level.Frame();
        // The level has only one minigame block, so live index 0 is the puzzle.
        m_Puzzle = dynamic_cast<CTestPuzzle*>(m_Level.Manager().GetLive(0));
        ASSERT_NE(m_Puzzle, nullptr);
    }

    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(CPoint(x, y)); }
    bool Move(int x, int y) { return m_Level.Manager().OnMouseMove(CPoint(x, y)); }
    bool Release(int x, int y) { return m_Level.Manager().OnMouseUp(CPoint(x, y)); }
    // Picks the piece up and carries it to (x, y).
    void Carry(int x, int y)
    {
        // A press on the piece's own spot, inside the grab square, picks it up. The following
        // frame lets the piece follow the move.
        ASSERT_TRUE(Press(150, 150));
        Move(x, y);
        m_Level.Frame();
    }
    bool CursorLocked() const { return mv::gui::CCursorManager::Instance().IsLocked(); }
    mvtest::CMinigameFakeHost& Host() { return m_Level.Host(); }
    // These read the piece object itself, so the values show where the piece stands after lifts
    // and returns.
    float PieceX() const { return m_Puzzle->m_Piece->GetPosition().x; }
    float PieceY() const { return m_Puzzle->m_Piece->GetPosition().y; }

    mvtest::CMinigameGlScreen m_Screen;
    CMinigameQuestLevel m_Level;
    CTestPuzzle* m_Puzzle = nullptr;
};

// --- The HUD and the carried piece are given back whichever way a puzzle goes ---

enum class EGoing
{
    Leaves,               // another scene comes on top
    SolvedWhileCarrying,  // skip with a piece carried, then removed by the manager
    SkippedWhileWaiting,  // its block executed while the speed achievement shows
    ClearedWhileCarrying, // the manager cleared (a level start or a load)
    // The level is rebuilt with empty scenes while a piece is carried.
    LevelReplacedWhileCarrying,
};

struct GoingCase
{
    const char* name;
    CPuzzleMinigame::EFrame frame;
    EGoing going;
};

class MinigamePuzzleGoingTest : public MinigamePuzzleBaseTest, public ::testing::WithParamInterface<GoingCase>
{
};

TEST_P(MinigamePuzzleGoingTest, LeavesTheHudAndTheCursorAsTheyWere)
{
    const GoingCase& c = GetParam();
    // The full speed rule is needed for the case that waits on the achievement. freezeInventory is
    // what makes the host's inventory inactive while the puzzle runs.
    Start({.frame = c.frame, .speed = CPuzzleMinigame::kFullSpeedRule, .freezeInventory = true});
    // The full and lifecycle frames bring their own buttons, so the HUD hint is hidden for them.
    // The plain frame keeps the hint visible but locks it, and the bare frame leaves it alone.
    const bool buttons =
        c.frame == CPuzzleMinigame::kFullFrame || c.frame == CPuzzleMinigame::kFullFrameLifecycle;
    EXPECT_EQ(Host().m_HintVisible, !buttons);
    EXPECT_EQ(Host().m_HintLocked, c.frame == CPuzzleMinigame::kPlainFrame);
    EXPECT_FALSE(Host().m_InventoryActive);

    switch (c.going)
    {
    case EGoing::Leaves:
        Carry(400, 400);
        m_Level.Show("hall");
        break;
    case EGoing::SolvedWhileCarrying:
        Carry(400, 400);
        m_Puzzle->Solve();
        m_Level.Frame();
        break;
    case EGoing::SkippedWhileWaiting:
        // Carrying onto the target and pressing again drops the piece there and solves the puzzle.
        // With no best time in the fake profile, the full rule shows the achievement, which holds
        // the solve back.
        Carry(650, 150);
        ASSERT_TRUE(Press(650, 150));
        ASSERT_TRUE(Host().m_AchievementShowing);
        // Executing the block while the solve waits counts as the skip. The frame that follows
        // removes the puzzle.
        m_Puzzle->GetBlock()->Execute();
        EXPECT_EQ(m_Puzzle->m_Solves, 0) << "the wait keeps the solve for later";
        m_Level.Frame();
        break;
    case EGoing::ClearedWhileCarrying:
        Carry(400, 400);
        m_Level.Manager().Clear();
        break;
    case EGoing::LevelReplacedWhileCarrying:
        Carry(400, 400);
        ASSERT_TRUE(m_Level.Build(CMinigameQuestLevel::kRoomScenes,
                                  "<scene_content guid=\"s1\"><objects/><scripts/></scene_content>\n"
                                  "<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n"));
        break;
    }

    // Leaving only deactivates the puzzle; every other way ends with it removed.
    if (c.going != EGoing::Leaves)
        EXPECT_EQ(m_Level.Manager().GetLiveCount(), 0u) << "the puzzle is gone";
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_TRUE(Host().m_InventoryActive);
    EXPECT_FALSE(CursorLocked());
    EXPECT_FALSE(Host().m_Detached.empty()) << "no view keeps acting on the puzzle";
    // The piece's return home is checked only where the puzzle let the piece go itself. Solving
    // moves the piece, and a rebuilt level has no piece left.
    if (c.going == EGoing::Leaves || c.going == EGoing::ClearedWhileCarrying)
    {
        EXPECT_FLOAT_EQ(m_Level.Scene("room")->FindObject("piece")->GetPosition().x, 150.0f) << "back home";
        EXPECT_TRUE(m_Level.Scene("room")->FindObject("piece_shadow")->IsVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MinigamePuzzleGoingTest,
    ::testing::Values(
        GoingCase{"FullLeaves", CPuzzleMinigame::kFullFrame, EGoing::Leaves},
        GoingCase{"PlainLeaves", CPuzzleMinigame::kPlainFrame, EGoing::Leaves},
        GoingCase{"BareLeaves", CPuzzleMinigame::kBareFrame, EGoing::Leaves},
        GoingCase{"FullSolved", CPuzzleMinigame::kFullFrame, EGoing::SolvedWhileCarrying},
        GoingCase{"PlainSolved", CPuzzleMinigame::kPlainFrame, EGoing::SolvedWhileCarrying},
        GoingCase{"FullSkippedWaiting", CPuzzleMinigame::kFullFrame, EGoing::SkippedWhileWaiting},
        GoingCase{"PlainSkippedWaiting", CPuzzleMinigame::kPlainFrame, EGoing::SkippedWhileWaiting},
        GoingCase{"LifecycleCleared", CPuzzleMinigame::kFullFrameLifecycle, EGoing::ClearedWhileCarrying},
        GoingCase{"PlainCleared", CPuzzleMinigame::kPlainFrame, EGoing::ClearedWhileCarrying},
        GoingCase{"FullLevelReplaced", CPuzzleMinigame::kFullFrame, EGoing::LevelReplacedWhileCarrying},
        GoingCase{"PlainLevelReplaced", CPuzzleMinigame::kPlainFrame, EGoing::LevelReplacedWhileCarrying}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinigamePuzzleBaseTest, AGoneInactivePuzzleLeavesTheHudToTheOneShown)
{
    Start({.frame = CPuzzleMinigame::kPlainFrame});
    m_Level.Show("hall");
    // The hall's own puzzle is stood in for by setting the lock by hand.
    Host().m_HintLocked = true; // another puzzle of the hall holds it now
    m_Level.Manager().Clear();
    // This puzzle gave up its hold when it was deactivated, so clearing it afterwards must not
    // unlock a hint it no longer owns.
    EXPECT_TRUE(Host().m_HintLocked);
}

// --- A press beside the puzzle's scene belongs to the close-up's frame ---

// The window offers presses to the puzzles first; one that takes every press, busy or carrying, must
// still let a press beside its scene through, or the close-up could never be closed.
TEST_F(MinigamePuzzleBaseTest, APressBesideTheSceneIsNeverThePuzzles)
{
    Start({.frame = CPuzzleMinigame::kPlainFrame, .busyPressHandled = true});
    // x = -10 lies just left of the scene.
    const CPoint beside(-10, 300);
    EXPECT_FALSE(Press(beside.x, beside.y)) << "idle";
    EXPECT_EQ(m_Puzzle->m_OwnPresses, 0);

    m_Puzzle->m_Busy = true;
    // With busyPressHandled set, a busy puzzle claims presses on its scene.
    EXPECT_TRUE(Press(300, 300)) << "busy, on the scene: the puzzle's own answer";
    EXPECT_FALSE(Press(beside.x, beside.y)) << "busy, beside it";
    m_Puzzle->m_Busy = false;

    Carry(400, 400);
    EXPECT_FALSE(Press(beside.x, beside.y)) << "carrying";
    // The press beside the scene does not drop the piece. Leaving the scene below is what returns
    // it to (150, 150).
    EXPECT_EQ(m_Puzzle->m_Drops, 0) << "the piece is let go by leaving, not dropped out there";
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(PieceX(), 150.0f);
}

// --- The completion sound ---

enum class EFinish
{
    // The piece is carried onto the target and dropped there.
    OwnMove,
    // The same move, but under the full speed rule, so the achievement shows first and the solve
    // waits for it.
    OwnMoveAfterAchievement,
    // Solve is called directly, as a skip does.
    Skip,
};

struct SoundCase
{
    const char* name;
    CPuzzleMinigame::ECompletionSound sound;
    EFinish finish;
    int plays;
};

class MinigamePuzzleSoundTest : public MinigamePuzzleBaseTest, public ::testing::WithParamInterface<SoundCase>
{
};

TEST_P(MinigamePuzzleSoundTest, PlaysWhenThePuzzleChose)
{
    const SoundCase& c = GetParam();
    // Only the waiting case uses the full speed rule, because it needs the achievement. The other
    // cases solve at once.
    const bool waits = c.finish == EFinish::OwnMoveAfterAchievement;
    Start({.speed = waits ? CPuzzleMinigame::kFullSpeedRule : CPuzzleMinigame::kNoSpeedRule,
           .completionSound = c.sound});
    if (c.finish == EFinish::Skip)
        m_Puzzle->Solve();
    else
    {
        Carry(650, 150);
        ASSERT_TRUE(Press(650, 150));
    }
    if (waits)
    {
        EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 0) << "not before the achievement has gone";
        // The fake host reports the achievement gone, and the next frame lets the held-back solve
        // run.
        Host().m_AchievementShowing = false;
        m_Level.Frame();
    }
    EXPECT_EQ(m_Puzzle->m_Solves, 1);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), c.plays);
    m_Puzzle->Solve();
    // A second Solve after the first plays no further sound.
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), c.plays) << "the solve is final";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MinigamePuzzleSoundTest,
    ::testing::Values(SoundCase{"AtSolveOwn", CPuzzleMinigame::kSoundAtSolve, EFinish::OwnMove, 1},
                      SoundCase{"AtSolveSkip", CPuzzleMinigame::kSoundAtSolve, EFinish::Skip, 1},
                      SoundCase{"AtOwnFinishOwn", CPuzzleMinigame::kSoundAtOwnFinish, EFinish::OwnMove, 1},
                      SoundCase{"AtOwnFinishAfterWait", CPuzzleMinigame::kSoundAtOwnFinish,
                                EFinish::OwnMoveAfterAchievement, 1},
                      SoundCase{"AtOwnFinishSkip", CPuzzleMinigame::kSoundAtOwnFinish, EFinish::Skip, 0},
                      SoundCase{"NeverOwn", CPuzzleMinigame::kSoundNever, EFinish::OwnMove, 0},
                      SoundCase{"NeverSkip", CPuzzleMinigame::kSoundNever, EFinish::Skip, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Frames ---

TEST_F(MinigamePuzzleBaseTest, TheBareFrameLeavesTheHudAloneAndHasNoCorner)
{
    Start({.frame = CPuzzleMinigame::kBareFrame});
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(Host().m_HintLocked);
    // The press at (1316, 718) reaches the puzzle's own handler, which answers false. The bare
    // frame has no corner box to catch it.
    EXPECT_FALSE(Press(1366 - 50, 768 - 50)) << "the corner is the puzzle's";
    EXPECT_EQ(m_Puzzle->m_OwnPresses, 1);
    EXPECT_TRUE(Host().m_Said.empty());
    EXPECT_EQ(m_Puzzle->HintButton(), nullptr);
}

TEST_F(MinigamePuzzleBaseTest, TheLifecycleFrameKeepsTheButtonsButLeavesInputToThePuzzle)
{
    Start({.frame = CPuzzleMinigame::kFullFrameLifecycle});
    EXPECT_FALSE(Host().m_HintVisible);
    ASSERT_NE(m_Puzzle->HintButton(), nullptr);
    // The point (1291, 588) lies on the text button.
    const CPoint text(1366 - 75, 768 - 180);
    // With the puzzle's own hover answer false, a false result from the move shows that no frame
    // button was hovered either.
    m_Puzzle->m_HoverResult = false;
    EXPECT_FALSE(Move(text.x, text.y));
    EXPECT_FALSE(m_Puzzle->TextButton().IsHovered());
    EXPECT_FALSE(Press(text.x, text.y));
    EXPECT_EQ(m_Puzzle->m_OwnPresses, 1);
    EXPECT_TRUE(Host().m_Said.empty());
    m_Level.Show("hall");
    EXPECT_TRUE(Host().m_HintVisible);
    // Deactivation removes the hint button and gives the HUD hint back.
    EXPECT_EQ(m_Puzzle->HintButton(), nullptr);
}

// Every move reaches both of the full frame's buttons, where their art overlaps too.
TEST_F(MinigamePuzzleBaseTest, TheFullFrameOffersAMoveToBothButtons)
{
    // Default options mean the full frame. The 240x120 text-button texture set in SetUp makes that
    // button tall enough to reach over the hint button.
    Start({});
    m_Puzzle->m_HoverResult = false;
    struct
    {
        CPoint point;
        bool text;
        bool hint;
    } const cases[] = {
        {CPoint(1280, 640), true, true},  // both
        {CPoint(1280, 560), true, false}, // the text button only
        {CPoint(1350, 700), false, true}, // the recharging button only
        {CPoint(600, 300), false, false}, // neither: the puzzle's own answer
    };
    for (const auto& c : cases)
    {
        // The move counts as handled when either button is hovered.
        EXPECT_EQ(Move(c.point.x, c.point.y), c.text || c.hint) << c.point.x << "," << c.point.y;
        EXPECT_EQ(m_Puzzle->TextButton().IsHovered(), c.text) << c.point.x << "," << c.point.y;
        EXPECT_EQ(m_Puzzle->HintButton()->IsHovered(), c.hint) << c.point.x << "," << c.point.y;
    }
    m_Puzzle->m_HoverResult = true;
    EXPECT_TRUE(Move(600, 300)) << "the puzzle's hover counts too";
}

// --- Speed rules ---

struct SpeedRuleCase
{
    const char* name;
    CPuzzleMinigame::ESpeedRule rule;
    // The puzzle's best time stored in the fake profile before the solve.
    uint16_t best;
    // The stored best time after the solve.
    uint16_t bestAfter;
    // Whether the speed achievement appears, which also holds back the solve.
    bool shows;
};

class MinigamePuzzleSpeedTest : public MinigamePuzzleBaseTest,
                                public ::testing::WithParamInterface<SpeedRuleCase>
{
};

TEST_P(MinigamePuzzleSpeedTest, AFastSolveFollowsThePuzzlesRule)
{
    const SpeedRuleCase& c = GetParam();
    // The profile is seeded before Start so that the puzzle sees it from its first frame.
    Host().m_Profile["a7"] = c.best;
    Start({.speed = c.rule});
    Carry(650, 150);
    ASSERT_TRUE(Press(650, 150));
    EXPECT_EQ(Host().m_Profile["a7"], c.bestAfter);
    EXPECT_EQ(Host().m_SpeedAchievements, c.shows ? 1 : 0);
    EXPECT_EQ(m_Puzzle->m_Solves, c.shows ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MinigamePuzzleSpeedTest,
    ::testing::Values(SpeedRuleCase{"FullFirst", CPuzzleMinigame::kFullSpeedRule, 0, 1, true},
                      SpeedRuleCase{"FullBeaten", CPuzzleMinigame::kFullSpeedRule, 12, 1, false},
                      SpeedRuleCase{"BestOnlyFirst", CPuzzleMinigame::kBestTimeOnly, 0, 0, false},
                      SpeedRuleCase{"BestOnlyBeaten", CPuzzleMinigame::kBestTimeOnly, 12, 1, false},
                      SpeedRuleCase{"None", CPuzzleMinigame::kNoSpeedRule, 12, 12, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Activate before Init ---

TEST_F(MinigamePuzzleBaseTest, ThePuzzlesActivationWaitsForItsInit)
{
    Start({});
    // The manager's early activation is held until Init, so the puzzle records Init first.
    EXPECT_EQ(m_Puzzle->m_Calls, "init activate ") << "the manager activated it before its block's Init";
    EXPECT_TRUE(m_Puzzle->m_PieceFoundOnActivate);
    EXPECT_FALSE(Host().m_HintVisible) << "the frame's part ran at once";
    m_Level.Show("hall");
    m_Level.Show("room");
    m_Level.Show("hall");
    EXPECT_EQ(m_Puzzle->m_Calls, "init activate deactivate ")
        << "shown without a frame in between: nothing to undo";
    m_Level.Show("room");
    // The activation left pending by Show runs once the puzzle gets its next input, here a move.
    Move(10, 10);
    EXPECT_EQ(m_Puzzle->m_Calls, "init activate deactivate activate ");
}

// --- Arguments and lookups ---

TEST_F(MinigamePuzzleBaseTest, ReadsFloatsAndLooksObjectsUpTypedOrQuietly)
{
    Start({});
    CTestPuzzle* puzzle = m_Puzzle;
    EXPECT_FLOAT_EQ(puzzle->GetFloatArgument("scale"), 2.5f);
    // An absent argument yields the given default.
    EXPECT_FLOAT_EQ(puzzle->GetFloatArgument("size", 7.0f), 7.0f);
    EXPECT_EQ(puzzle->GetHintTarget(nullptr), m_Level.Scene("room")->FindObject("grab"));

    mvtest::CLogCapture log;
    // The prefix and number are joined into a name, and the result is the object named spinner_1.
    qe::CClipObject* clip = puzzle->GetClip("spinner_", 1);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, m_Level.Scene("room")->FindObject("spinner_1"));
    // The Try lookups return null both for a missing name and for an object of another type, and
    // they log nothing.
    EXPECT_EQ(puzzle->TryGetClip("piece"), nullptr);
    EXPECT_EQ(puzzle->TryGetImage("nothing"), nullptr);
    EXPECT_EQ(puzzle->TryGetArea("piece"), nullptr);
    EXPECT_EQ(puzzle->FindObject("nothing"), nullptr);
    EXPECT_EQ(puzzle->FindObject("grab"), m_Level.Scene("room")->FindObject("grab"));
    EXPECT_EQ(log.Text().find("Can't find object"), std::string::npos) << "quiet lookups show no error";

    qe::CClipObject* missing = puzzle->GetClip("piece");
    ASSERT_NE(missing, nullptr) << "the level's null clip, never a null pointer";
    EXPECT_NE(static_cast<qe::CSceneObject*>(missing), m_Puzzle->m_Piece);
    EXPECT_EQ(missing->GetType(), qe::kTypeClip);
    EXPECT_NE(log.Text().find("Can't find object"), std::string::npos);
}

// --- The carried piece ---

struct CarryCase
{
    const char* name;
    game::SCarryStyle style;
    float liftedX, liftedY; // after the pick-up at (150, 150)
    float movedX, movedY;   // after the pointer went to (650, 160)
};

class MinigamePuzzleCarryTest : public MinigamePuzzleBaseTest, public ::testing::WithParamInterface<CarryCase>
{
};

TEST_P(MinigamePuzzleCarryTest, APieceGoesWithTheMouseByItsStyle)
{
    const CarryCase& c = GetParam();
    Start({.carry = c.style});
    // The carry reads the cursor manager's position as well as the event point, so both are set to
    // the same spot.
    mv::gui::CCursorManager::Instance().SetMousePosition(CPoint(150, 150));
    ASSERT_TRUE(Press(150, 150));
    EXPECT_TRUE(CursorLocked());
    EXPECT_FALSE(m_Puzzle->m_Shadow->IsVisible()) << "the shadow stays below while the piece is carried";
    EXPECT_FLOAT_EQ(PieceX(), c.liftedX);
    EXPECT_FLOAT_EQ(PieceY(), c.liftedY);
    mv::gui::CCursorManager::Instance().SetMousePosition(CPoint(650, 160));
    Move(650, 160);
    m_Level.Frame();
    EXPECT_FLOAT_EQ(PieceX(), c.movedX);
    EXPECT_FLOAT_EQ(PieceY(), c.movedY);
    EXPECT_EQ(m_Puzzle->GetMouse(), CPoint(650, 160));
    // (650, 160) lies inside the target square, so this press drops the piece and gives the cursor
    // back.
    ASSERT_TRUE(Press(650, 160));
    EXPECT_TRUE(m_Puzzle->m_Shadow->IsVisible());
    EXPECT_FALSE(CursorLocked());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MinigamePuzzleCarryTest,
    ::testing::Values(CarryCase{"Travel", {}, 152, 146, 652, 156},
                      CarryCase{"SmallLift", {{2, -2}, game::ECarryFollow::kTravel}, 152, 148, 652, 158},
                      CarryCase{"OnTheCursor", {{0, 0}, game::ECarryFollow::kCursor}, 150, 150, 650, 160},
                      CarryCase{"AlongX", {{2, -4}, game::ECarryFollow::kHorizontal}, 152, 146, 652, 146},
                      CarryCase{"AlongY", {{0, 0}, game::ECarryFollow::kVertical}, 150, 150, 150, 160}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinigamePuzzleBaseTest, ARefusedDropOutsideThePlayAreaReturnsThePieceOnce)
{
    Start({});
    // m_RefuseDrops makes the puzzle turn down the drop.
    m_Puzzle->m_RefuseDrops = true;
    Carry(300, 300);
    // x = 1200 lies outside the board square, which spans 0 to 1000.
    Move(1200, 300);
    m_Level.Frame();
    m_Level.Frame();
    // Two frames outside the board still produce only one drop and one return home.
    EXPECT_EQ(m_Puzzle->m_Drops, 1);
    EXPECT_FALSE(m_Puzzle->GetCarried().IsCarrying());
    EXPECT_FLOAT_EQ(PieceX(), 150.0f) << "back home";
    EXPECT_TRUE(m_Puzzle->m_Shadow->IsVisible());
    EXPECT_FALSE(CursorLocked());
}

// --- Press routing ---

struct BusyCase
{
    const char* name;
    CPuzzleMinigame::EFrame frame;
    bool handled;
};

class MinigamePuzzleBusyTest : public MinigamePuzzleBaseTest, public ::testing::WithParamInterface<BusyCase>
{
};

// The busy test comes before the frame's buttons and corner box; the puzzle gives the result.
TEST_P(MinigamePuzzleBusyTest, IgnoredPressesGiveThePuzzlesResult)
{
    const BusyCase& c = GetParam();
    Start({.frame = c.frame, .speed = CPuzzleMinigame::kFullSpeedRule, .busyPressHandled = c.handled});
    // On the full frame the text-button point is used; on the plain frame, the corner point.
    const CPoint hintText =
        c.frame == CPuzzleMinigame::kFullFrame ? CPoint(1366 - 75, 768 - 180) : CPoint(1366 - 50, 768 - 50);
    m_Puzzle->m_Busy = true;
    // Both presses get the busyPressHandled answer, and neither reaches the puzzle's own handler
    // or says a hint.
    EXPECT_EQ(Press(hintText.x, hintText.y), c.handled);
    EXPECT_EQ(Press(150, 150), c.handled);
    EXPECT_TRUE(Host().m_Said.empty());
    EXPECT_EQ(m_Puzzle->m_OwnPresses, 0);
    m_Puzzle->m_Busy = false;

    Carry(650, 150);
    ASSERT_TRUE(Press(650, 150));
    ASSERT_TRUE(Host().m_AchievementShowing);
    // While the solve waits for the achievement, presses again get the same answer.
    EXPECT_EQ(Press(150, 150), c.handled) << "waiting";
    Host().m_AchievementShowing = false;
    m_Level.Frame();
    ASSERT_TRUE(m_Puzzle->IsSolved());
    EXPECT_EQ(Press(hintText.x, hintText.y), c.handled) << "solved";
    EXPECT_TRUE(Host().m_Said.empty());
}

INSTANTIATE_TEST_SUITE_P(Results, MinigamePuzzleBusyTest,
                         ::testing::Values(BusyCase{"FullHandled", CPuzzleMinigame::kFullFrame, true},
                                           BusyCase{"FullNotHandled", CPuzzleMinigame::kFullFrame, false},
                                           BusyCase{"PlainHandled", CPuzzleMinigame::kPlainFrame, true},
                                           BusyCase{"PlainNotHandled", CPuzzleMinigame::kPlainFrame, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Presses kept while a move runs ---

struct KeptCase
{
    const char* name;
    CPoint release; // where the button comes up after the press on the piece at (150, 150)
    bool dropped;   // the release puts the piece down there, else the piece stays in hand
};

class MinigamePuzzleKeptTest : public MinigamePuzzleBaseTest, public ::testing::WithParamInterface<KeptCase>
{
};

// A press made while the puzzle moves is taken with its release once the move has ended, whichever
// frame of the move the button came up in, or after the move with the button still down: a piece
// dragged while the puzzle moved is put down where the button came up, a piece clicked stays in hand.
TEST_P(MinigamePuzzleKeptTest, AKeptPressIsTakenWithItsRelease)
{
    const KeptCase& c = GetParam();
    Start({.keepBusyPresses = true});
    // Busy ends at frame 4. The release comes at each frame from 0 to 5, so releases land both
    // during the move and one frame after it.
    constexpr int kMoveFrames = 4;
    for (int up = 0; up <= kMoveFrames + 1; ++up)
    {
        const int dropsBefore = m_Puzzle->m_Drops;
        m_Puzzle->m_Busy = true;
        Press(150, 150);
        // The move comes with the button still down, so the kept press becomes a drag to the
        // release point.
        Move(c.release.x, c.release.y);
        for (int frame = 0; frame <= kMoveFrames + 1; ++frame)
        {
            if (frame == up)
                Release(c.release.x, c.release.y);
            if (frame == kMoveFrames)
                m_Puzzle->m_Busy = false;
            m_Level.Frame();
        }
        EXPECT_EQ(m_Puzzle->m_Drops - dropsBefore, c.dropped ? 1 : 0) << "released at frame " << up;
        EXPECT_EQ(m_Puzzle->GetCarried().IsCarrying(), !c.dropped) << "released at frame " << up;
        EXPECT_EQ(CursorLocked(), !c.dropped) << "released at frame " << up;
        // A piece in hand goes down with the next click, as in play.
        if (m_Puzzle->GetCarried().IsCarrying())
        {
            // A piece still in hand is put down by this click, so each turn of the loop starts
            // with nothing carried.
            Press(c.release.x, c.release.y);
            Release(c.release.x, c.release.y);
        }
        ASSERT_FALSE(m_Puzzle->GetCarried().IsCarrying());
    }
    // Neither (400, 400) nor (151, 150) lies in the target square, so no turn solves the puzzle.
    EXPECT_FALSE(m_Puzzle->IsSolved());
}

INSTANTIATE_TEST_SUITE_P(Releases, MinigamePuzzleKeptTest,
                         ::testing::Values(KeptCase{"Dragged", CPoint(400, 400), true},
                                           KeptCase{"Clicked", CPoint(151, 150), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece dragged onto the target while the puzzle moved solves it once the move has ended.
TEST_F(MinigamePuzzleBaseTest, APieceDraggedHomeWhileThePuzzleMovesSolvesItAfterTheMove)
{
    Start({.keepBusyPresses = true});
    m_Puzzle->m_Busy = true;
    Press(150, 150);
    Move(650, 150);
    Release(650, 150);
    // The release is kept while the puzzle is busy, so the first frame does not solve the puzzle.
    m_Level.Frame();
    EXPECT_FALSE(m_Puzzle->IsSolved());
    m_Puzzle->m_Busy = false;
    m_Level.Frame();
    EXPECT_TRUE(m_Puzzle->IsSolved());
    EXPECT_FALSE(CursorLocked());
}

TEST_F(MinigamePuzzleBaseTest, TheHintTargetIsTheHintObjectWhileActiveElseThePuzzlesOwn)
{
    Start({});
    // While active, the hint points at the block's hint object, grab. Once the puzzle is inactive
    // it points at its own target.
    EXPECT_EQ(m_Puzzle->GetHintTarget(nullptr), m_Puzzle->m_Grab);
    m_Level.Show("hall");
    EXPECT_EQ(m_Puzzle->GetHintTarget(nullptr), m_Puzzle->m_Target);
}

} // namespace
