/*
 * Tests the code locks built from a minigame block. CCodeArguments turns code_state_N and pass_N
 * records into each wheel's start and code digit. The four-wheel locks (animal pictures and digit
 * rulers) are built in a CTurningPuzzleRoom, with one clip object and one press area per wheel.
 * The three-ring lock is built from three clips centred on (256, 256). Each fixture's Start must
 * run before any press or check, since it builds the room's scene and looks up the live puzzle
 * that the checks read.
 */
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/puzzles/AnimalCode.h"
#include "game/minigames/puzzles/BagCode01Game.h"
#include "game/minigames/puzzles/CircleCode02Game.h"
#include "game/minigames/puzzles/CodeArguments.h"
#include "graphics/CursorManager.h"
#include "quest/SceneObject.h"
#include "tests/game/TurningPuzzleRoom.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mvtest::CTurningPuzzleRoom;
using mvtest::kCompletedSound;
using mvtest::Numbered;
using Arguments = std::vector<std::pair<std::string, std::string>>;

// --- Starting positions and codes read from the block ---

struct CodeCase
{
    // Suffix of the test's name, returned by the suite's name generator below.
    const char* name;
    // Name and value pairs, read in this order.
    Arguments records;
    std::vector<int> starts;
    // Expected code per wheel; -1 marks a wheel that has no code digit.
    std::vector<int> code;
    // Whether the log is expected to mention the code lock.
    bool logged;
};

class CodeArgumentsTest : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(CodeArgumentsTest, ReadsTheWheelAfterTheKeyAndKeepsValuesOnTheWheel)
{
    const CodeCase& c = GetParam();
    mvtest::CLogCapture log;
    // Four wheels of ten places each. The cases below expect 12 to become 2 and -1 to become 9,
    // both taken modulo 10.
    game::CCodeArguments codes({10, 10, 10, 10});
    for (const auto& [name, value] : c.records)
        codes.Read(name.c_str(), value.c_str());
    // Starts never read are filled here. In AMissingStartIsZero only wheel 2's start is given, and
    // the other three come out 0.
    codes.FillMissingStarts();
    EXPECT_EQ(codes.GetStarts(), c.starts);
    EXPECT_EQ(codes.GetCode(), c.code);
    EXPECT_EQ(log.Text().find("code lock") != std::string::npos, c.logged);
}

const Arguments kAllStarts = {
    {"code_state_1", "1"}, {"code_state_2", "2"}, {"code_state_3", "3"}, {"code_state_4", "4"}};

// Takes records by value, so the shared table stays as it is, and appends the extra records after
// it. In StartsAreReadOnlyWhileOneIsMissing, the second code_state_1 is therefore read after all
// four starts are set, and it is expected to change nothing.
Arguments With(Arguments records, const Arguments& more)
{
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

// The number after code_state_ or pass_ is a 1-based wheel. 0, 5 and 9 name no wheel of four and
// are dropped. A name with text before the key, such as my_code_state_1 or x_pass_1, is still read
// as that key.
INSTANTIATE_TEST_SUITE_P(
    Records, CodeArgumentsTest,
    ::testing::Values(
        CodeCase{"Complete",
                 With(kAllStarts, {{"pass_1", "3"}, {"pass_2", "2"}, {"pass_3", "5"}, {"pass_4", "4"}}),
                 {1, 2, 3, 4},
                 {3, 2, 5, 4},
                 false},
        CodeCase{"WheelsOutsideTheLockAreIgnored",
                 With(kAllStarts, {{"code_state_9", "7"}, {"pass_0", "7"}, {"pass_5", "7"}, {"pass_4", "4"}}),
                 {1, 2, 3, 4},
                 {-1, -1, -1, 4},
                 true},
        CodeCase{"ValuesAreBroughtOntoTheWheel",
                 With(kAllStarts, {{"pass_1", "12"}, {"pass_2", "-1"}}),
                 {1, 2, 3, 4},
                 {2, 9, -1, -1},
                 true},
        CodeCase{"AMissingStartIsZero", {{"code_state_2", "5"}}, {0, 5, 0, 0}, {-1, -1, -1, -1}, true},
        CodeCase{"StartsAreReadOnlyWhileOneIsMissing",
                 With(kAllStarts, {{"code_state_1", "9"}}),
                 {1, 2, 3, 4},
                 {-1, -1, -1, -1},
                 false},
        CodeCase{"TheKeyMayStandInsideTheName",
                 {{"my_code_state_1", "6"}, {"x_pass_1", "8"}},
                 {6, 0, 0, 0},
                 {8, -1, -1, -1},
                 true}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// --- The two four-wheel locks ---

// Wheel i's area is (100 i - 20 .. 100 i + 20, 200 .. 240), or for wheel 4 in the hint corner.
class WheelLockTest : public ::testing::Test
{
protected:
    void SetUp() override { game::RegisterMinigames(); }

    // Centre of a 0-based wheel's area: wheel 0 at (100, 210), wheel 2 at (300, 210). With
    // m_CornerWheel set, wheel 3 moves to (1280, 650) instead.
    int AreaX(int wheel) const { return wheel == 3 && m_CornerWheel ? 1280 : 100 * (wheel + 1); }
    int AreaY(int wheel) const { return wheel == 3 && m_CornerWheel ? 650 : 210; }
    // Every wheel gets a clip object on the one "wheel" clip of clipMs, named prefix plus its
    // 1-based number. It also gets a 40-unit area placed 20 left of and 10 above the press point.
    // The lock is taken as the level's first live minigame.
    void Start(const char* name, const char* wheelPrefix, int clipMs, const Arguments& arguments)
    {
        m_Room.AddClip("wheel", clipMs);
        std::string objects;
        for (int i = 1; i <= 4; ++i)
            objects +=
                CTurningPuzzleRoom::ClipObject(Numbered(wheelPrefix, i), "wheel", 100 * i, 400) +
                CTurningPuzzleRoom::Area(Numbered("area_code_", i), AreaX(i - 1) - 20, AreaY(i - 1) - 10, 40);
        objects += CTurningPuzzleRoom::Image("area_text", 700, 400, 40);
        ASSERT_TRUE(m_Room.Start(objects, name, arguments));
        m_Lock = dynamic_cast<game::CWheelCodeLock*>(m_Room.Level().Manager().GetLive(0));
        ASSERT_NE(m_Lock, nullptr);
    }
    // Turns the wheel `times` steps, each waited out.
    void Turn(int wheel, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            // Fourteen frames are taken as enough for a turn to end before the next press. A press
            // made during a turn is kept and played afterwards instead, as the animal test shows.
            EXPECT_TRUE(m_Room.Press(AreaX(wheel), AreaY(wheel)));
            m_Room.Frames(14);
        }
    }

    CTurningPuzzleRoom m_Room;
    game::CWheelCodeLock* m_Lock = nullptr;
    bool m_CornerWheel = false;
};

TEST_F(WheelLockTest, AnimalWheelsShowTheirPicturesAndTurnFromSixToZero)
{
    Start("m43_animal_code", "image_", 1000, {});
    // 857 is picture 6 of a 1000 ms clip split in seven (6000 / 7, truncated); picture 3 gives
    // 3000 / 7 = 428.
    EXPECT_EQ(m_Room.ClipTime("image_1"), 857) << "picture 6, after the scene first updated the clip";
    EXPECT_EQ(m_Room.ClipTime("image_4"), 428) << "picture 3";
    // The wheel's area is disabled in the scene, yet the press on it below is still taken by the
    // lock.
    EXPECT_TRUE(m_Room.Object("area_code_1")->HasFlags(qe::kObjectDisabled));
    EXPECT_TRUE(m_Room.Press(AreaX(0), AreaY(0)));
    EXPECT_EQ(m_Room.Host().CountSound("locations_m43_house_chest_lock"), 1);
    EXPECT_TRUE(m_Room.Press(AreaX(1), AreaY(1))) << "a press while turning is kept";
    int last = 0;
    // Eight frames move the clip 128 ms on from picture 6, still short of its end at 1000. The
    // ninth frame wraps the wheel to 0 and resets its clip.
    for (int frame = 0; frame < 8; ++frame)
    {
        m_Room.Frame();
        last = m_Room.ClipTime("image_1");
    }
    EXPECT_EQ(last, 857 + 128) << "on towards the end of the clip";
    m_Room.Frame();
    EXPECT_EQ(m_Lock->GetPosition(0), 0);
    EXPECT_EQ(m_Room.ClipTime("image_1"), 0);
    EXPECT_EQ(m_Lock->GetPosition(1), 2) << "the kept press waits for the turn before it";
    // At least one frame runs. Frames then go on while the kept turn lasts, up to twenty.
    for (int frame = 0; frame < 20 && (frame == 0 || m_Lock->IsTurning()); ++frame)
        m_Room.Frame();
    EXPECT_FALSE(m_Lock->IsTurning());
    EXPECT_EQ(m_Lock->GetPosition(1), 3) << "the kept press turned the second wheel after the first";
    EXPECT_FALSE(m_Room.Press(600, 600)) << "a miss";
}

TEST_F(WheelLockTest, TheCornerTakesItsPressEvenOverAWheel)
{
    // Puts wheel 4's area over the hint corner. The press there is expected to go to the hint,
    // locking it, and not to turn a wheel.
    m_CornerWheel = true;
    Start("m43_animal_code", "image_", 1400, {});
    EXPECT_TRUE(m_Room.Press(AreaX(3), AreaY(3)));
    EXPECT_FALSE(m_Lock->IsTurning());
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{1908}));
    EXPECT_TRUE(m_Room.Host().m_HintLocked);
    // The cursor manager is shared. Setting 100 first means the 101 read after hovering wheel 3
    // shows a change made by the hover.
    mv::gui::CCursorManager::Instance().SetCursor(100);
    m_Room.Move(AreaX(2), AreaY(2));
    m_Room.Frame();
    EXPECT_EQ(m_Room.Cursor(), 101);
}

TEST_F(WheelLockTest, TenTurnsOpenTheAnimalLockWithTheCompletionSound)
{
    Start("m43_animal_code", "image_", 1400, {{"hint_obj", "area_code_2"}});
    // Two, three, one and four presses, ten in all. The completion sound is checked before each
    // wheel, so it is expected only after the fourth wheel's last turn.
    const int turns[] = {2, 3, 1, 4};
    for (int wheel = 0; wheel < 4; ++wheel)
    {
        EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
        Turn(wheel, turns[wheel]);
    }
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
    EXPECT_TRUE(m_Room.Gone());
}

TEST_F(WheelLockTest, ASkipOpensTheAnimalLockSilently)
{
    Start("m43_animal_code", "image_", 1400, {});
    // A skip: the lock is solved without the completion sound, and the hint is unlocked.
    m_Lock->Solve();
    EXPECT_TRUE(m_Lock->IsSolved());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

TEST_F(WheelLockTest, RulersStartAtTheirDigitsAndOpenOnlyWhenATurnEndsOnTheCode)
{
    Start("minigame_code01", "ruler_", 1100,
          With(kAllStarts, {{"pass_1", "1"}, {"pass_2", "2"}, {"pass_3", "3"}, {"pass_4", "4"}}));
    // A ruler's digit d sits at d x D / 11 of its clip. With D = 1100, digit 3 is at 300 and digit
    // 9 at 900. The wrap from 9 runs on towards 10 x 1100 / 11 = 1000 before resetting to 0.
    EXPECT_EQ(m_Room.ClipTime("ruler_3"), 300);
    EXPECT_TRUE(m_Room.Object("area_text")->HasFlags(qe::kObjectDisabled));
    m_Room.Frames(3);
    EXPECT_FALSE(m_Lock->IsSolved()) << "starting on the code opens nothing";
    // From digit 1, eight turns reach 9, one more wraps to 0, and a tenth lands on 1, the code.
    // Each of those ten turns plays the corridor lock sound, hence the count of 10.
    Turn(0, 8);
    EXPECT_EQ(m_Lock->GetPosition(0), 9);
    EXPECT_EQ(m_Room.ClipTime("ruler_1"), 900);
    EXPECT_TRUE(m_Room.Press(AreaX(0), AreaY(0)));
    m_Room.Frames(6);
    EXPECT_EQ(m_Room.ClipTime("ruler_1"), 996) << "9 runs on towards 10 x D / 11";
    m_Room.Frame();
    EXPECT_EQ(m_Room.ClipTime("ruler_1"), 0);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    Turn(0);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_EQ(m_Room.Plays("locations_m05_corridor_lock"), 10);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

TEST_F(WheelLockTest, ARulerWithoutACodeDigitOpensOnlyBySkipping)
{
    Start("minigame_code01", "ruler_", 1100,
          With(kAllStarts, {{"pass_1", "1"}, {"pass_2", "2"}, {"pass_3", "3"}}));
    EXPECT_EQ(m_Lock->GetCode(), (std::vector<int>{1, 2, 3, -1}));
    // Ten turns bring ruler 1 round to where it began. With wheel 4's code at -1, no turn opens
    // the lock, so only Solve does.
    for (int digit = 0; digit < 10; ++digit)
        Turn(0);
    EXPECT_FALSE(m_Lock->IsSolved());
    m_Lock->Solve();
    EXPECT_TRUE(m_Lock->IsSolved());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
}

TEST_F(WheelLockTest, RecordsNamingNoRulerLeaveTheLockWhole)
{
    mvtest::CLogCapture log;
    Start("minigame_code01", "ruler_", 1100,
          {{"code_state_9", "3"}, {"code_state_1", "15"}, {"pass_0", "2"}, {"pass_1", "5"}});
    EXPECT_EQ(m_Lock->GetPosition(0), 5);
    EXPECT_EQ(m_Lock->GetPosition(1), 0);
    EXPECT_EQ(m_Lock->GetCode(), (std::vector<int>{5, -1, -1, -1}));
    EXPECT_NE(log.Text().find("names no wheel"), std::string::npos);
}

// --- The three-ring lock ---

// Three rings of 100 ms steps around (256, 256): bands 30..50 (ring 3), 50..70, 70..90 (ring 1).
class RingLockTest : public ::testing::Test
{
protected:
    void SetUp() override { game::RegisterMinigames(); }

    // The outer ring is expected to step in sixteen steps whatever its clip length: 3 of 16 steps
    // of a 1000 ms clip gives 187. The middle ring has ten 100 ms steps and the inner ring six.
    // All three clips share the centre.
    void Start(const Arguments& arguments, int outerMs = 1600)
    {
        m_Room.AddClip("outer", outerMs);
        m_Room.AddClip("middle", 1000);
        m_Room.AddClip("inner", 600);
        const std::string objects = CTurningPuzzleRoom::ClipObject("circle1", "outer", 256, 256) +
                                    CTurningPuzzleRoom::ClipObject("circle2", "middle", 256, 256) +
                                    CTurningPuzzleRoom::ClipObject("circle3", "inner", 256, 256);
        ASSERT_TRUE(m_Room.Start(objects, "minigame_m02_circles_code02", arguments));
        m_Lock = m_Room.Puzzle<game::CCircleCode02Game>();
        ASSERT_NE(m_Lock, nullptr);
    }
    // A press on the ring's band, 10 units inside it.
    bool PressRing(int ring) { return m_Room.Press(256 + 80 - 20 * ring, 256); }

    CTurningPuzzleRoom m_Room;
    game::CCircleCode02Game* m_Lock = nullptr;
};

// Code 3, 2, 1 for the outer, middle and inner rings.
const Arguments kRingCode = {{"pass_1", "3"}, {"pass_2", "2"}, {"pass_3", "1"}};

struct RingCase
{
    std::vector<int> starts;
    bool fits;
};

class RingFitTest : public RingLockTest, public ::testing::WithParamInterface<RingCase>
{
};

TEST_P(RingFitTest, ARingFitsAtItsCodeOrHalfATurnAway)
{
    const RingCase& c = GetParam();
    Arguments arguments = kRingCode;
    for (int i = 0; i < 3; ++i)
        arguments.push_back({Numbered("code_state_", i + 1), std::to_string(c.starts[size_t(i)])});
    Start(arguments);
    EXPECT_EQ(m_Lock->Fits(), c.fits);
    EXPECT_FALSE(m_Lock->IsSolved()) << "only a turn's end opens the lock";
}

// Half a turn is 8 of the outer ring's 16 steps, 5 of the middle's 10 and 3 of the inner's 6. So
// {11, 7, 4} fits as well as {3, 2, 1}. Each ring may sit at either place on its own, as {11, 2,
// 4} shows.
INSTANTIATE_TEST_SUITE_P(Positions, RingFitTest,
                         ::testing::Values(RingCase{{3, 2, 1}, true}, RingCase{{11, 7, 4}, true},
                                           RingCase{{11, 2, 4}, true}, RingCase{{4, 2, 1}, false},
                                           RingCase{{3, 2, 2}, false}, RingCase{{3, 3, 1}, false}));

TEST_F(RingLockTest, TheBandsLieOutwardsFromTheHub)
{
    Start(kRingCode);
    // Each band includes its inner radius and excludes its outer one. 30.0 falls in ring 2, 50.0
    // in ring 1 and 70.0 in ring 0. Below 30 and at 90.0 there is no ring (-1).
    const std::pair<float, int> cases[] = {{29.9f, -1}, {30.0f, 2}, {49.9f, 2}, {50.0f, 1},
                                           {70.0f, 0},  {89.9f, 0}, {90.0f, -1}};
    for (const auto& [radius, ring] : cases)
        EXPECT_EQ(m_Lock->RingAtScenePoint(mv::core::CPointF(256.0f, 256.0f - radius)), ring) << radius;
    EXPECT_FALSE(m_Room.Press(256, 256)) << "the hub";
    EXPECT_FALSE(m_Lock->IsTurning());
}

TEST_F(RingLockTest, ARingStepsForwardAndWrapsAndAPressOnItIsNotHandled)
{
    Start(With(kRingCode, {{"code_state_1", "3"}, {"code_state_2", "9"}, {"code_state_3", "0"}}), 1000);
    EXPECT_EQ(m_Room.ClipTime("circle1"), 187) << "3 of 16 steps of 1000 ms";
    EXPECT_EQ(m_Room.ClipTime("circle2"), 900);
    // The press starts the middle ring's turn and its sound, yet it returns false, reported as not
    // handled.
    EXPECT_FALSE(PressRing(1));
    EXPECT_EQ(m_Room.Plays("locations_m02_hall_circle_rotate"), 1);
    EXPECT_FALSE(PressRing(0)) << "a press while a ring turns";
    // A step takes 100 ms. Halfway through, the clip reads 950; at 100 ms the position wraps from
    // 9 to 0 and the clip goes to 0. The outer ring stays at 3, since the press made during the
    // turn did nothing.
    m_Room.Frame(50.0);
    EXPECT_EQ(m_Room.ClipTime("circle2"), 950);
    m_Room.Frame(50.0);
    EXPECT_EQ(m_Lock->GetPosition(1), 0) << "9 wraps to 0";
    EXPECT_EQ(m_Room.ClipTime("circle2"), 0);
    EXPECT_EQ(m_Lock->GetPosition(0), 3);
}

TEST_F(RingLockTest, ASolveWithinASecondStoresOneSecondAndShowsTheAchievementOnce)
{
    // Outer 11 and middle 7 already fit as half turns. One press turns the inner ring from 0 to 1,
    // its code, and the seven frames let that turn end.
    Start(With(kRingCode, {{"code_state_1", "11"}, {"code_state_2", "7"}, {"code_state_3", "0"}}));
    EXPECT_FALSE(PressRing(2));
    m_Room.Frames(7);
    EXPECT_TRUE(m_Lock->Fits());
    EXPECT_EQ(m_Room.Host().m_Profile["a7"], 1) << "not 0, which would mean no time yet";
    EXPECT_EQ(m_Room.Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(PressRing(0)) << "presses are ignored while waiting";
    // While the achievement shows, Solve leaves the lock unsolved. Clearing the host's flag lets
    // the next frame finish it, with the completion sound played once.
    m_Lock->Solve();
    EXPECT_FALSE(m_Lock->IsSolved()) << "a skip waits for the achievement too";
    m_Room.Host().m_AchievementShowing = false;
    m_Room.Frame();
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
}

} // namespace
