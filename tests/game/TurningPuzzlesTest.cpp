/*
 * Tests five turning minigames, each in a CTurningPuzzleRoom. Every fixture lays out its objects,
 * starts its minigame, keeps a pointer to the live puzzle and offers a Turn or Push that presses
 * and then runs enough 16 ms frames for the move to end. The tests check angles, clip times, sound
 * counts, the fake host's hint and achievement flags, and that the puzzle is gone once solved. The
 * last two tests leave a room in the middle of a turn and check that the HUD hint comes back.
 */
#include "game/minigames/puzzles/BonusArrrowClockMinigame.h"
#include "game/minigames/puzzles/CirclesWithHolesMinigame.h"
#include "game/minigames/puzzles/FourStonesMove.h"
#include "game/minigames/puzzles/MansRotateMinigame.h"
#include "game/minigames/puzzles/MinigameCircles.h"
#include "graphics/CursorManager.h"
#include "tests/game/TurningPuzzleRoom.h"
#include "tests/game/TurningRoomTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mvtest::CTurningPuzzleRoom;
using mvtest::kCompletedSound;
using mvtest::Numbered;
using Arguments = std::vector<std::pair<std::string, std::string>>;

// This is the cursor id the tests expect while the pointer is over something pressable.
constexpr int kHand = 101;

class TurningPuzzlesTest : public mvtest::CTurningRoomTest
{
protected:
    // Presses at (x, y) and runs `frames` frames of 16 ms.
    bool PressAndRun(int x, int y, int frames)
    {
        // The press's own result is returned, and the frames run after it.
        const bool handled = m_Room.Press(x, y);
        m_Room.Frames(frames);
        return handled;
    }
    // The cursor after the pointer rests on (x, y) for a frame.
    int CursorOver(int x, int y)
    {
        // The cursor is set to 100 first, so any spot that does not set the hand keeps a value
        // other than kHand.
        mv::gui::CCursorManager::Instance().SetCursor(100);
        m_Room.Move(x, y);
        m_Room.Frame();
        return m_Room.Cursor();
    }
};

// --- Tavern circles: four discs a fifth of a turn at a time ---

const int kDiscX[] = {580, 580, 130, 130};
// Index i holds the centre of circle_(i+1).
const int kDiscY[] = {390, 115, 390, 115};

class TavernTest : public TurningPuzzlesTest
{
protected:
    // By default a turn lasts 400 ms, and circle_1 is given as hint_obj.
    void Start(const Arguments& arguments = {{"anim_len", "400"}, {"hint_obj", "circle_1"}})
    {
        std::string objects;
        for (int i = 0; i < 4; ++i)
            objects += CTurningPuzzleRoom::Image(Numbered("circle_", i + 1), kDiscX[i], kDiscY[i], 80);
        ASSERT_TRUE(m_Room.Start(objects, "m41_tavern", arguments));
        m_Discs = m_Room.Puzzle<game::CirclesWithHolesMinigame>();
        ASSERT_NE(m_Discs, nullptr);
    }
    // 26 frames of 16 ms make 416 ms, which is enough for a 400 ms turn.
    bool Turn(int disc) { return PressAndRun(kDiscX[disc], kDiscY[disc], 26); }

    game::CirclesWithHolesMinigame* m_Discs = nullptr;
};

TEST_F(TavernTest, DiscsRestAFifthApartAndTurnInProportionToTheTime)
{
    Start();
    // A rest angle is the position times 2π/5 plus 0.01. Position 1 gives 1.2566+0.01, and
    // position 3 gives 3.7699+0.01.
    EXPECT_FLOAT_EQ(m_Room.Angle("circle_2"), 1.2666371f) << "position 1";
    EXPECT_FLOAT_EQ(m_Room.Angle("circle_4"), 3.7799113f) << "position 3";
    EXPECT_FALSE(m_Room.Press(kDiscX[0], kDiscY[0])) << "a turning press is not reported as handled";
    EXPECT_EQ(m_Room.Plays("locations_m41_tavern_minigame_rotate_sides"), 1);
    // 200 of the 400 ms take disc 0 half-way from position 2 to 3, which is 2.5 × 2π/5 = π.
    m_Room.Frame(100.0);
    m_Room.Frame(100.0);
    EXPECT_FLOAT_EQ(m_Room.Angle("circle_1"), 3.1415928f) << "half-way from 2 to 3, without the rest offset";
    EXPECT_FALSE(m_Room.Press(kDiscX[1], kDiscY[1])) << "a press while turning";
    // The last 200 ms end the turn at position 3.
    m_Room.Frame(200.0);
    EXPECT_EQ(m_Discs->GetPosition(0), 3);
    EXPECT_EQ(m_Discs->GetPosition(1), 1) << "the press during the turn did nothing";
    EXPECT_EQ(m_Room.Plays("locations_m41_tavern_minigame_rotate_sides"), 1);
    Turn(3);
    EXPECT_FLOAT_EQ(m_Room.Angle("circle_4"), 5.0365485f) << "position 4";
    Turn(3);
    // With five positions, turning from 4 wraps to 0.
    EXPECT_EQ(m_Discs->GetPosition(3), 0) << "4 turns on to 0";
}

TEST_F(TavernTest, APressHitsTheFirstDiscStrictlyWithinItsRadius)
{
    Start();
    // A press counts within 45 units of the centre: 44 away shows the hand, and 45 away does not.
    EXPECT_EQ(CursorOver(kDiscX[2] + 44, kDiscY[2]), kHand);
    EXPECT_NE(CursorOver(kDiscX[2] + 45, kDiscY[2]), kHand);
    EXPECT_FALSE(m_Room.Press(kDiscX[2] + 45, kDiscY[2]));
    EXPECT_FALSE(m_Discs->IsTurning()) << "45.0 units away misses";
    // The 44-unit test also holds vertically, and that press starts a turn.
    EXPECT_FALSE(m_Room.Press(kDiscX[2], kDiscY[2] - 44));
    EXPECT_TRUE(m_Discs->IsTurning());
}

TEST_F(TavernTest, TwelveTurnsSolveItWithTheCompletionSound)
{
    Start();
    // 3+4+3+2 makes the twelve turns that solve it.
    const int turns[] = {3, 4, 3, 2};
    for (int disc = 0; disc < 4; ++disc)
    {
        for (int i = 0; i < turns[disc]; ++i)
            Turn(disc);
    }
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_EQ(m_Room.Host().m_SpeedAchievements, 0);
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
    // Two more frames pass before the puzzle is gone.
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

TEST_F(TavernTest, AZeroTurnLengthEndsATurnAtTheNextFrameAndTheTextButtonTakesPresses)
{
    // With a turn length of 0, the turn begun by the press ends on the next frame.
    Start({{"anim_len", "0"}});
    EXPECT_FALSE(m_Room.Press(kDiscX[0], kDiscY[0]));
    m_Room.Frame();
    EXPECT_EQ(m_Discs->GetPosition(0), 3);
    // The text button at (1291, 588) takes the press. With no say_hint argument, nothing is said.
    EXPECT_TRUE(m_Room.Press(1366 - 75, 768 - 180)) << "the text button takes the press";
    EXPECT_TRUE(m_Room.Host().m_Said.empty()) << "no say_hint, no text";
}

// --- Four sliding stones: forwards to stop 3, then back ---

class StonesTest : public TurningPuzzlesTest
{
protected:
    void SetUp() override
    {
        TurningPuzzlesTest::SetUp();
        // The 900 ms slide clip gives each of the three stops 300 ms.
        m_Room.AddClip("slide", 900);
        std::string objects;
        for (int i = 1; i <= 4; ++i)
            objects += CTurningPuzzleRoom::ClipObject(Numbered("stone", i), "slide", 100 * i, 300);
        ASSERT_TRUE(m_Room.Start(objects, "b07_stones_move", {{"hint_obj", "stone1"}}));
        m_Stones = m_Room.Puzzle<game::FourStonesMove>();
        ASSERT_NE(m_Stones, nullptr);
    }
    // Each press lands 5 units inside the stone. 20 frames make 320 ms, which covers one 300 ms
    // stop.
    bool Push(int stone) { return PressAndRun(100 * (stone + 1) + 5, 305, 20); }

    game::FourStonesMove* m_Stones = nullptr;
};

TEST_F(StonesTest, AStoneGoesToStopThreeAndBackAndItsClipRunsBackwards)
{
    std::vector<int> stops;
    for (int i = 0; i < 6; ++i)
    {
        if (i == 3)
        {
            // The fourth press reverses from stop 3. After one frame the clip shows 884 ms, which
            // means it is running backwards.
            EXPECT_TRUE(m_Room.Press(105, 305));
            m_Room.Frame();
            EXPECT_EQ(m_Room.ClipTime("stone1"), 900 - 16) << "back from stop 3";
            EXPECT_TRUE(m_Room.Press(205, 305)) << "a press during a move is swallowed";
            // With the earlier frame, this makes 20 frames, the same as Push.
            m_Room.Frames(19);
        }
        else
            EXPECT_TRUE(Push(0));
        stops.push_back(m_Stones->GetStop(0));
        // Every stop k shows the clip at k × 300 ms.
        EXPECT_EQ(m_Room.ClipTime("stone1"), stops.back() * 300);
    }
    EXPECT_EQ(stops, (std::vector<int>{1, 2, 3, 2, 1, 0}));
    // Back at stop 0, the direction reads 1 again.
    EXPECT_EQ(m_Stones->GetDirection(0), 1);
    EXPECT_EQ(m_Stones->GetStop(1), 0) << "the swallowed press moved nothing";
    // Six pushes play six sounds, and the swallowed press adds none.
    EXPECT_EQ(m_Room.Plays("locations_m29_quay_enter_stone_push"), 6);
}

TEST_F(StonesTest, FivePushesSolveItSilentlyAndMissesAreNotHandled)
{
    // A press on empty space is not handled, but a move is.
    EXPECT_FALSE(m_Room.Press(700, 300));
    EXPECT_TRUE(m_Room.Move(700, 300)) << "moves are handled";
    EXPECT_EQ(CursorOver(305, 305), kHand);
    EXPECT_TRUE(m_Room.Host().m_HintLocked);
    // Five pushes solve it with no completion sound. The hint is unlocked, and the puzzle is gone.
    for (int stone : {1, 1, 2, 2, 3})
        Push(stone);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
    EXPECT_TRUE(m_Room.Gone());
}

// --- Observatory disks: quarter turns by their areas ---

class DisksTest : public TurningPuzzlesTest
{
protected:
    void SetUp() override
    {
        TurningPuzzlesTest::SetUp();
        std::string objects;
        // Each disk image "1" to "4" is at x=150i, with its area below it.
        for (int i = 1; i <= 4; ++i)
            objects += CTurningPuzzleRoom::Image(std::to_string(i), 150 * i, 300, 80) +
                       CTurningPuzzleRoom::Area(Numbered("area_", i), 150 * i - 40, 400, 80);
        ASSERT_TRUE(m_Room.Start(objects, "m31_mans", {{"anim_len", "300"}}));
        m_Disks = m_Room.Puzzle<game::CMansRotateMinigame>();
        ASSERT_NE(m_Disks, nullptr);
    }
    // The press lands inside the disk's area. 20 frames make 320 ms, which covers a 300 ms turn.
    bool Turn(int disk) { return PressAndRun(150 * (disk + 1), 420, 20); }

    game::CMansRotateMinigame* m_Disks = nullptr;
};

TEST_F(DisksTest, QuarterTurnsComeBackToZeroAfterFour)
{
    // Each quarter turn adds π/2, and the fourth returns to 0.
    const float expected[] = {1.5707964f, 3.1415927f, 4.7123891f, 0.0f};
    for (float angle : expected)
    {
        EXPECT_FALSE(Turn(0)) << "a press on an area is not reported as handled";
        EXPECT_FLOAT_EQ(m_Room.Angle("1"), angle);
    }
    EXPECT_EQ(m_Disks->GetPosition(0), 0);
    EXPECT_FALSE(m_Room.Press(150, 420));
    // Disk 1 is pressed while disk 0 turns, and it stays at 0.
    EXPECT_FALSE(m_Room.Press(300, 420)) << "a press during a turn";
    m_Room.Frames(20);
    EXPECT_EQ(m_Disks->GetPosition(1), 0);
    // There are 4+1 turns of disk 0, so 5 sounds.
    EXPECT_EQ(m_Room.Plays("locations_m04_observatory_disk_rotate"), 5);
}

TEST_F(DisksTest, EightTurnsSolveItSilently)
{
    EXPECT_EQ(CursorOver(450, 420), kHand);
    EXPECT_FALSE(m_Room.Press(1000, 100));
    // Eight turns solve it silently, leaving the hint unlocked and the puzzle gone.
    for (int disk : {0, 0, 0, 1, 1, 1, 2, 2})
        Turn(disk);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
    EXPECT_TRUE(m_Room.Gone());
}

// --- The twelve-mark clock ---

const int kHandX[] = {200, 300, 400, 500, 600, 700};

class ClockTest : public TurningPuzzlesTest
{
protected:
    void SetUp() override
    {
        TurningPuzzlesTest::SetUp();
        // A mark is lit when its 300 ms lamp clip shows its end.
        m_Room.AddClip("lamp", 300);
        std::string objects;
        for (int i = 1; i <= 6; ++i)
            objects += CTurningPuzzleRoom::Image(Numbered("", i, "_hands"), kHandX[i - 1], 200, 60);
        for (int i = 1; i <= 12; ++i)
            objects += CTurningPuzzleRoom::ClipObject(Numbered("", i, "_block"), "lamp", 50 * i, 500);
        ASSERT_TRUE(m_Room.Start(objects, "b01_clock_arrows", {{"anim_len", "400"}}));
        m_Clock = m_Room.Puzzle<game::CBonusArrrowClockMinigame>();
        ASSERT_NE(m_Clock, nullptr);
        m_Room.Frame();
    }
    std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (int i = 1; i <= 12; ++i)
        {
            // Only a clip showing exactly 300 ms counts as lit.
            if (m_Room.ClipTime(Numbered("", i, "_block").c_str()) == 300)
                lit.push_back(i);
        }
        return lit;
    }
    // A turn of 400 ms and a fade of 300 ms.
    bool Turn(int hand) { return PressAndRun(kHandX[hand], 200, 45); }

    game::CBonusArrrowClockMinigame* m_Clock = nullptr;
};

TEST_F(ClockTest, TheFirstLayoutLightsTheMarksWithOneHandEnd)
{
    EXPECT_EQ(Lit(), (std::vector<int>{2, 5, 8, 11, 12}));
    // Hand 1 starts at turn 3, and each of the twelve turns is π/6.
    EXPECT_FLOAT_EQ(m_Room.Angle("1_hands"), 3 * 0.5235988f);
}

TEST_F(ClockTest, ATurnFadesOnTheMarksThatGetOneHandEnd)
{
    // A press 39 units from hand 2's centre still starts a turn.
    EXPECT_FALSE(m_Room.Press(kHandX[1] + 39, 200)) << "a hand press is not reported as handled";
    EXPECT_EQ(m_Room.Plays("locations_m19_doc_office_clock_pointers"), 1);
    m_Room.Frame(200.0);
    // Half of the 400 ms takes hand 2 from turn 1 to 1.5 × π/6.
    EXPECT_FLOAT_EQ(m_Room.Angle("2_hands"), 1.5f * 0.5235988f);
    EXPECT_FALSE(m_Room.Press(kHandX[2], 200)) << "a press while turning";
    m_Room.Frame(200.0);
    EXPECT_TRUE(m_Clock->IsFading());
    m_Room.Frame(150.0);
    // Half-way through the 300 ms fade, marks 7 and 9 show 150 ms.
    EXPECT_EQ(m_Room.ClipTime("7_block"), 150);
    EXPECT_EQ(m_Room.ClipTime("9_block"), 150);
    EXPECT_FALSE(m_Room.Press(kHandX[2], 200)) << "a press while fading";
    m_Room.Frame(150.0);
    EXPECT_EQ(Lit(), (std::vector<int>{2, 5, 7, 8, 9, 11, 12}));
    EXPECT_EQ(m_Clock->GetTurn(1), 2);
    // Hand 3 stays at turn 7, because presses made while turning or fading are ignored.
    EXPECT_EQ(m_Clock->GetTurn(2), 7) << "the presses while busy did nothing";
}

TEST_F(ClockTest, TwelveTurnsBringAHandBackAndAPressOutsideTheRadiusMisses)
{
    // A press 40 units from the centre misses.
    EXPECT_FALSE(m_Room.Press(kHandX[0] + 40, 200));
    EXPECT_FALSE(m_Clock->IsTurning());
    for (int i = 0; i < 12; ++i)
        Turn(0);
    // Twelve turns bring hand 1 back to its starting turn 3 and the first lit layout.
    EXPECT_EQ(m_Clock->GetTurn(0), 3);
    EXPECT_EQ(Lit(), (std::vector<int>{2, 5, 8, 11, 12}));
}

TEST_F(ClockTest, TenTurnsSolveItAndAFastSolveShowsTheAchievementFirst)
{
    // The profile value is set to 0 before a fast solve and becomes 7 once the completion plays.
    m_Room.Host().m_Profile["a7"] = 0;
    for (int hand : {1, 2, 2, 2, 2, 2, 2, 5, 5, 5})
        Turn(hand);
    EXPECT_EQ(Lit().size(), 12u);
    EXPECT_EQ(m_Room.Host().m_SpeedAchievements, 1);
    // The completion sound waits while the fake host reports an achievement showing, and presses
    // are not taken during the wait.
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0) << "waiting for the achievement";
    EXPECT_FALSE(m_Room.Press(kHandX[0], 200));
    m_Room.Host().m_AchievementShowing = false;
    // Once the achievement is cleared, one frame plays the completion sound.
    m_Room.Frame();
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_EQ(m_Room.Host().m_Profile["a7"], 7);
}

// --- Three turning circles ---

const int kCircleX[] = {141, 365, 589};
// Index i holds the centre of circle(i+1).
const int kCircleY[] = {154, 267, 123};

class CirclesTest : public TurningPuzzlesTest
{
protected:
    void SetUp() override
    {
        TurningPuzzlesTest::SetUp();
        // The 3000 ms clip gives each of three positions 1000 ms of clip time.
        m_Room.AddClip("circle", 3000);
        std::string objects;
        for (int i = 0; i < 3; ++i)
            objects +=
                CTurningPuzzleRoom::ClipObject(Numbered("circle", i + 1), "circle", kCircleX[i], kCircleY[i]);
        ASSERT_TRUE(m_Room.Start(objects, "m19_circles", {}));
        m_Circles = m_Room.Puzzle<game::CMinigameCircles>();
        ASSERT_NE(m_Circles, nullptr);
    }
    // 63 frames make 1008 ms, which covers a 1000 ms turn.
    bool Turn(int circle) { return PressAndRun(kCircleX[circle], kCircleY[circle], 63); }

    game::CMinigameCircles* m_Circles = nullptr;
};

TEST_F(CirclesTest, TheCirclesShowTheirStartsAfterTheSceneFirstUpdatedThem)
{
    // Circles 1 and 3 start at position 2 (2000 ms), and circle 2 starts at 0.
    EXPECT_EQ(m_Room.ClipTime("circle1"), 2000);
    EXPECT_EQ(m_Room.ClipTime("circle2"), 0);
    EXPECT_EQ(m_Room.ClipTime("circle3"), 2000);
}

TEST_F(CirclesTest, APressExactlyOnTheRadiusMissesAndATurnIsNeverHandled)
{
    // A press counts within 92 units: exactly 92 away misses, and 91 hits.
    EXPECT_FALSE(m_Room.Press(kCircleX[0] + 92, kCircleY[0]));
    EXPECT_FALSE(m_Circles->IsTurning());
    EXPECT_NE(CursorOver(kCircleX[0], kCircleY[0] + 92), kHand);
    EXPECT_EQ(CursorOver(kCircleX[0], kCircleY[0] + 91), kHand);
    EXPECT_FALSE(m_Room.Press(kCircleX[0] + 91, kCircleY[0]));
    EXPECT_TRUE(m_Circles->IsTurning());
    // 500 ms carries circle 1's clip from 2000 to 2500.
    m_Room.Frame(500.0);
    EXPECT_EQ(m_Room.ClipTime("circle1"), 2500);
    EXPECT_FALSE(m_Room.Press(1300, 700)) << "even the corner waits while a circle turns";
    EXPECT_TRUE(m_Room.Host().m_Said.empty());
    m_Room.Frame(500.0);
    // From position 2, the clip wraps to 0 at the end of the turn.
    EXPECT_EQ(m_Circles->GetPosition(0), 0) << "2 turns on to 0";
    EXPECT_EQ(m_Room.ClipTime("circle1"), 0);
    // The corner press made during the turn takes effect only after the turn ends.
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{1908}))
        << "the corner's press, once the circle has turned";
}

TEST_F(CirclesTest, FiveTurnsSolveItSilentlyAndTheCornerTogglesTheHint)
{
    // The corner press at (1266, 633) says 1908 and is handled.
    EXPECT_TRUE(m_Room.Press(1366 - 100, 768 - 135));
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{1908}));
    // The press at (1365, 767) leaves no replica showing and locks the hint.
    EXPECT_TRUE(m_Room.Press(1365, 767));
    EXPECT_FALSE(m_Room.Host().m_ReplicaShowing);
    EXPECT_TRUE(m_Room.Host().m_HintLocked);
    // Five turns solve it silently and unlock the hint. Two more frames remove the puzzle.
    for (int circle : {0, 0, 1, 2, 2})
        Turn(circle);
    EXPECT_EQ(m_Room.Plays("locations_m19_doc_office_table_minigame_rotate"), 5);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

// --- Leaving in the middle of a turn gives the HUD back ---

TEST_F(DisksTest, LeavingMidTurnUnlocksTheHudHint)
{
    // A press followed by one frame locks the hint mid-turn. Showing another scene unlocks it.
    m_Room.Press(150, 420);
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Host().m_HintLocked);
    m_Room.Level().Show("hall");
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

TEST_F(ClockTest, LeavingMidTurnShowsTheHudHint)
{
    // The clock hides the HUD hint while turning, and leaving the room shows it again.
    m_Room.Press(kHandX[0], 200);
    m_Room.Frame();
    EXPECT_FALSE(m_Room.Host().m_HintVisible);
    m_Room.Level().Show("hall");
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
}

} // namespace
