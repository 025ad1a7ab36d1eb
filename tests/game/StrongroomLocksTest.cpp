/*
 * Tests the strongroom's lock minigames through CTurningPuzzleRoom: the three-wheel door and ruler
 * locks, the safe's dials, the rotary phone, the bag's push buttons, the fish lock's keys and the
 * telegraph key. Each fixture builds scene objects at fixed places with the room's helpers, starts
 * the puzzle by its block name and keeps a pointer to it, so Start must succeed before any press.
 * Presses and frames go through the room, and the tests then check the puzzle's state, clip times,
 * object flags and the host's record of sounds, speech, hints and achievements. Most locks keep a
 * press made while an earlier one is still playing out and act on it once that ends, and most open
 * only when the last move has finished.
 */
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/puzzles/MorzeCode.h"
#include "game/minigames/puzzles/PhoneMinigame.h"
#include "game/minigames/puzzles/PrisonDoorBonus.h"
#include "game/minigames/puzzles/SafeBonus.h"
#include "game/minigames/puzzles/SkeletonBagCodeGame.h"
#include "game/minigames/puzzles/SteelFishCode.h"
#include "game/minigames/puzzles/SteelFishMinigame.h"
#include "quest/SceneObject.h"
#include "tests/game/TurningPuzzleRoom.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using mvtest::CTurningPuzzleRoom;
using mvtest::kCompletedSound;
using mvtest::Numbered;
using Arguments = std::vector<std::pair<std::string, std::string>>;

// --- Three-wheel locks: the door's number wheels and the ruler lock ---

// Wheel i (from 0) is pressed at (100 (i + 1), 210), inside its 40-unit area.
class ThreeWheelTest : public ::testing::Test
{
protected:
    void SetUp() override { game::RegisterMinigames(); }

    // Builds three wheel clips with their press areas, starts the named lock and keeps it as a
    // CWheelCodeLock. clipMs is the length of the shared wheel clip, which the lock spreads over
    // its positions: the door's 1000 ms over ten digits gives 100 ms a digit, so digit 6 shows at
    // 600.
    void Start(const char* name, const char* wheelPrefix, const char* areaPrefix, int clipMs)
    {
        m_Room.AddClip("wheel", clipMs);
        std::string objects;
        // Wheel i's clip object sits at (100 i, 400) and its area's corner at (100 i − 20, 200),
        // so for i = 1 the 40-unit area spans x 80 to 120 and Press lands inside it.
        for (int i = 1; i <= 3; ++i)
            objects += CTurningPuzzleRoom::ClipObject(Numbered(wheelPrefix, i), "wheel", 100 * i, 400) +
                       CTurningPuzzleRoom::Area(Numbered(areaPrefix, i), 100 * i - 20, 200, 40);
        ASSERT_TRUE(m_Room.Start(objects, name, {}));
        m_Lock = m_Room.Puzzle<game::CWheelCodeLock>();
        ASSERT_NE(m_Lock, nullptr);
    }
    // Returns whether the room reports the press as handled; the door answers false and the rulers
    // true, so the tests check this for each lock.
    bool Press(int wheel) { return m_Room.Press(100 * (wheel + 1), 210); }
    // Turns the wheel `times` steps, each waited out.
    void Turn(int wheel, int times = 1)
    {
        // Fifteen frames are enough here for a turn to end before the next press, so presses in
        // this helper never queue behind each other.
        for (int i = 0; i < times; ++i)
        {
            Press(wheel);
            m_Room.Frames(15);
        }
    }

    CTurningPuzzleRoom m_Room;
    // Null until Start finds the lock.
    game::CWheelCodeLock* m_Lock = nullptr;
};

TEST_F(ThreeWheelTest, DoorWheelsShowTheirDigitsAndNineTurnsToZero)
{
    // With a 1000-ms clip each door digit takes 100 ms: wheel 1 starts on 6 with its clip at 600,
    // and two 50-ms frames carry it to digit 7.
    Start("b09_door", "numeral", "area", 1000);
    EXPECT_EQ(m_Room.ClipTime("numeral1"), 600);
    EXPECT_FALSE(Press(0)) << "a press on a wheel is not reported as handled";
    EXPECT_EQ(m_Room.Plays("locations_m25_clinic_security_puzzle_rotate"), 1);
    EXPECT_TRUE(Press(1)) << "a press while turning is kept";
    m_Room.Frame(50.0);
    EXPECT_EQ(m_Room.ClipTime("numeral1"), 650);
    m_Room.Frame(50.0);
    // After 100 ms in all the turn ends on 7, and the kept press starts wheel 2 at once.
    EXPECT_EQ(m_Lock->GetPosition(0), 7);
    EXPECT_TRUE(m_Lock->IsTurning()) << "the kept press turns the second wheel once the first has turned";
    // Wheel 2 goes from 2 to 3 on the kept press; six more turns then bring it to 9, its clip at
    // 900.
    m_Room.Frames(15);
    EXPECT_EQ(m_Lock->GetPosition(1), 3);
    Turn(1, 6);
    EXPECT_EQ(m_Room.ClipTime("numeral2"), 900);
    // From 9 there is no next digit on the clip, so the turn plays on from 900 towards the 1000-ms
    // end: 900 + 60 = 960, then digit 0 with the clip back at 0.
    Press(1);
    m_Room.Frame(60.0);
    EXPECT_EQ(m_Room.ClipTime("numeral2"), 960) << "9 runs on towards the clip's end";
    m_Room.Frame(60.0);
    EXPECT_EQ(m_Lock->GetPosition(1), 0);
    EXPECT_EQ(m_Room.ClipTime("numeral2"), 0);
    // The door handles any move, even over nothing, while a press at the same empty point is not
    // handled.
    EXPECT_TRUE(m_Room.Move(600, 600)) << "a move is handled";
    EXPECT_FALSE(m_Room.Press(600, 600)) << "a miss";
}

TEST_F(ThreeWheelTest, ALongDoorFrameRunsTheTurnOnByAHundredMsOnly)
{
    // A 2000-ms clip makes each digit 200 ms, so wheel 3 starts on 3 at 600; the 250-ms frame
    // counts only 100, so 50 + 100 = 150 ms have run and the 200-ms turn is still going.
    Start("b09_door", "numeral", "area", 2000);
    Press(2);
    m_Room.Frame(50.0);
    m_Room.Frame(250.0);
    EXPECT_EQ(m_Room.ClipTime("numeral3"), 600 + 150);
    EXPECT_TRUE(m_Lock->IsTurning());
}

TEST_F(ThreeWheelTest, RulersShowTheirPositionsAndFiveTurnsToZero)
{
    // A 600-ms ruler clip over six positions gives 100 ms each; ruler 1 starts on 5 at 500 and,
    // after 100 ms, wraps to 0 with its clip reset.
    Start("m44_steel_fish_code", "ruler", "area_code_", 600);
    EXPECT_EQ(m_Room.ClipTime("ruler1"), 500);
    // Starting the ruler lock sets the disabled flag on its code areas, yet presses there are
    // still handled.
    EXPECT_TRUE(m_Room.Object("area_code_1")->HasFlags(qe::kObjectDisabled));
    EXPECT_TRUE(Press(0)) << "a press on a ruler is handled";
    EXPECT_EQ(m_Room.Plays("locations_m23_clinic_roof_binokl_rotate"), 1);
    EXPECT_TRUE(Press(1));
    m_Room.Frame(50.0);
    EXPECT_EQ(m_Room.ClipTime("ruler1"), 550);
    m_Room.Frame(50.0);
    EXPECT_EQ(m_Lock->GetPosition(0), 0);
    EXPECT_EQ(m_Room.ClipTime("ruler1"), 0);
    // Ruler 2's kept press has only just begun its turn, so the ruler still shows 1.
    EXPECT_EQ(m_Lock->GetPosition(1), 1);
    EXPECT_FALSE(m_Room.Move(600, 600)) << "a move is not handled";
}

// One lock's start positions and how many positions its wheels have, so that turning each wheel
// that many times must land it back on its start.
struct IdentityCase
{
    const char* name;
    const char* wheelPrefix;
    const char* areaPrefix;
    int positions;
    // Start positions by wheel index: the door's 6 2 3 and the rulers' 5 1 1.
    std::vector<int> starts;
};

class WheelIdentityTest : public ThreeWheelTest, public ::testing::WithParamInterface<IdentityCase>
{
};

TEST_P(WheelIdentityTest, AFullRoundOfTurnsBringsEachWheelBack)
{
    const IdentityCase& c = GetParam();
    Start(c.name, c.wheelPrefix, c.areaPrefix, 600);
    for (int wheel = 0; wheel < 3; ++wheel)
    {
        Turn(wheel, c.positions);
        EXPECT_EQ(m_Lock->GetPosition(wheel), c.starts[size_t(wheel)]) << wheel;
    }
    // The start positions are not the code, so returning to them must leave the lock shut.
    EXPECT_FALSE(m_Lock->IsSolved());
}

// Cases are named by their wheel prefix, which differs between the two locks.
INSTANTIATE_TEST_SUITE_P(
    Locks, WheelIdentityTest,
    ::testing::Values(IdentityCase{"b09_door", "numeral", "area", 10, {6, 2, 3}},
                      IdentityCase{"m44_steel_fish_code", "ruler", "area_code_", 6, {5, 1, 1}}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.wheelPrefix); });

// A lock's code as turns per wheel from its start, and how many times the completion sound should
// play when it opens.
struct OpenCase
{
    const char* name;
    const char* wheelPrefix;
    const char* areaPrefix;
    // Door: 6 + 5 = 11 → 1, 2 + 1 = 3, 3 + 5 = 8 on ten digits; rulers: 5 + 4 = 9 → 3, 1 + 4 = 5,
    // 1 + 5 = 6 → 0 on six positions.
    std::vector<int> turns;
    int completionSounds;
};

class WheelOpenTest : public ThreeWheelTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(WheelOpenTest, TheCodeOpensTheLockAtTheEndOfTheLastTurn)
{
    const OpenCase& c = GetParam();
    Start(c.name, c.wheelPrefix, c.areaPrefix, 600);
    for (int wheel = 0; wheel < 3; ++wheel)
        Turn(wheel, c.turns[size_t(wheel)] - (wheel == 2 ? 1 : 0));
    Press(2);
    // The host's hint stays locked from the final press until the opening turn has finished.
    EXPECT_TRUE(m_Room.Host().m_HintLocked);
    EXPECT_FALSE(m_Lock->IsSolved()) << "not at the press";
    m_Room.Frames(15);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), c.completionSounds);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, WheelOpenTest,
    ::testing::Values(OpenCase{"b09_door", "numeral", "area", {5, 1, 5}, 0},
                      OpenCase{"m44_steel_fish_code", "ruler", "area_code_", {4, 4, 5}, 1}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.wheelPrefix); });

TEST_F(ThreeWheelTest, ASkipOpensTheRulerLockSilentlyAndOnlyOnce)
{
    Start("m44_steel_fish_code", "ruler", "area_code_", 600);
    // Solve is called twice to check that a second call plays nothing and leaves the hint
    // unlocked.
    m_Lock->Solve();
    m_Lock->Solve();
    EXPECT_TRUE(m_Lock->IsSolved());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
    // Once solved, the lock takes the press without starting a turn.
    EXPECT_TRUE(Press(0)) << "a solved lock swallows presses";
    EXPECT_FALSE(m_Lock->IsTurning());
}

// --- The safe: three dials, each moving its part one position back and forth ---

// Dial i (from 0) is an 80-unit image centred at (150 (i + 1), 300).
class SafeTest : public ::testing::Test
{
protected:
    // Builds three 80-unit dial images with the shared 1000-ms part clip under each, starts
    // b15_safe and keeps it as a SafeBonus.
    void SetUp() override
    {
        game::RegisterMinigames();
        m_Room.AddClip("part", 1000);
        std::string objects;
        for (int i = 1; i <= 3; ++i)
            objects += CTurningPuzzleRoom::Image(Numbered("circle_", i), 150 * i, 300, 80) +
                       CTurningPuzzleRoom::ClipObject(Numbered("part_", i), "part", 150 * i, 500);
        ASSERT_TRUE(m_Room.Start(objects, "b15_safe", {}));
        m_Safe = m_Room.Puzzle<game::SafeBonus>();
        ASSERT_NE(m_Safe, nullptr);
    }
    // Aims at a dial image's centre, (150, 300) for dial 0.
    bool Press(int dial) { return m_Room.Press(150 * (dial + 1), 300); }
    void Turn(int dial, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            Press(dial);
            // Eleven 100-ms frames let a spin run out; 500 ms in, the dial stands at π and its
            // part half-way, so a spin's motion spreads over 1000 ms of counted time.
            m_Room.Frames(11, 100.0);
        }
    }

    CTurningPuzzleRoom m_Room;
    game::SafeBonus* m_Safe = nullptr;
};

TEST_F(SafeTest, ADialSpinsAFullTurnWhileItsPartMovesOnePosition)
{
    EXPECT_FALSE(m_Room.Press(10, 10)) << "a miss";
    Turn(0);
    EXPECT_FALSE(Press(0)) << "a press on a dial is not reported as handled";
    // Turn(0) and the press after it each play the rotate and unlock sounds, hence two of each.
    EXPECT_EQ(m_Room.Plays("locations_m25_clinic_security_safe_rotate"), 2);
    EXPECT_EQ(m_Room.Plays("locations_m25_clinic_security_safe_unlock"), 2);
    EXPECT_TRUE(Press(1)) << "a press while a dial spins is kept";
    m_Room.Frames(5, 100.0);
    // The part clip shows position p at 250 p; moving from 1 to 2, 500 of 1000 ms in gives 250 +
    // 125 = 375.
    EXPECT_EQ(m_Room.ClipTime("part_1"), 375) << "half-way up from 1";
    EXPECT_FLOAT_EQ(m_Room.Angle("circle_1"), 3.14159275f);
    // Only 100 of the 400 ms count, so 600 ms have run: 250 + 150 = 400.
    m_Room.Frame(400.0);
    EXPECT_EQ(m_Room.ClipTime("part_1"), 400) << "a long frame counts 100 ms";
    // Five more frames end the spin on position 2, with the clip at 500 and the dial back at angle
    // 0.
    m_Room.Frames(5, 100.0);
    EXPECT_EQ(m_Safe->GetPosition(0), 2);
    EXPECT_EQ(m_Room.ClipTime("part_1"), 500);
    EXPECT_FLOAT_EQ(m_Room.Angle("circle_1"), 0.0f);
    EXPECT_EQ(m_Safe->GetPosition(1), 0);
    EXPECT_TRUE(m_Safe->IsTurning()) << "the kept press spins the second dial once the first has spun";
    m_Room.Frames(11, 100.0);
    EXPECT_EQ(m_Safe->GetPosition(1), 1);
    // Dial 1 has now reached 4, the top, so the next spin moves its part down: half-way through,
    // 1000 − 125 = 875.
    Turn(1, 3);
    Press(1);
    m_Room.Frames(5, 100.0);
    EXPECT_EQ(m_Room.ClipTime("part_2"), 875) << "half-way down from 4";
    EXPECT_TRUE(m_Room.Move(10, 10)) << "a move is handled";
}

TEST_F(SafeTest, APartRunsBackAndForthBetweenZeroAndFour)
{
    // Four steps up to 4, four down to 0, then up again: the part turns back at both ends instead
    // of wrapping.
    const int expected[] = {1, 2, 3, 4, 3, 2, 1, 0, 1};
    for (int position : expected)
    {
        Turn(2);
        EXPECT_EQ(m_Safe->GetPosition(2), position);
    }
}

TEST_F(SafeTest, TheCodeOpensTheSafeSilentlyAtTheEndOfTheLastTurn)
{
    // The code is 2 3 1 from 0 0 0; dial 2's single step comes from the press made by hand.
    Turn(0, 2);
    Turn(1, 3);
    Press(2);
    EXPECT_FALSE(m_Safe->IsSolved());
    EXPECT_TRUE(m_Room.Host().m_HintLocked);
    m_Room.Frames(11, 100.0);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

// --- The rotary phone ---

// Hole d is the 40-unit area from (60 d + 20, 200); each digit's clip lasts 300 ms.
class PhoneTest : public ::testing::Test
{
protected:
    void SetUp() override { game::RegisterMinigames(); }

    // Ten 40-unit hole areas 60 units apart, each with a 300-ms digit clip, started with the given
    // puzzle arguments.
    void Start(const Arguments& arguments = {})
    {
        m_Room.AddClip("dial", 300);
        std::string objects;
        for (int d = 0; d < 10; ++d)
            objects += CTurningPuzzleRoom::Area(Numbered("hole_", d), 60 * d + 20, 200, 40) +
                       CTurningPuzzleRoom::ClipObject(Numbered("numb_", d), "dial", 300, 400);
        ASSERT_TRUE(m_Room.Start(objects, "m09_phone", arguments));
        m_Phone = m_Room.Puzzle<game::CPhoneMinigame>();
        ASSERT_NE(m_Phone, nullptr);
    }
    // Aims at the middle of hole `digit`'s area.
    bool Press(int digit) { return m_Room.Press(60 * digit + 40, 220); }
    void Dial(const std::vector<int>& digits)
    {
        for (int digit : digits)
        {
            EXPECT_FALSE(Press(digit)) << "a press in a hole is not reported as handled";
            // Twenty frames are enough for a digit's 300-ms clip to end, so digits dialled here
            // never queue.
            m_Room.Frames(20);
        }
    }

    CTurningPuzzleRoom m_Room;
    game::CPhoneMinigame* m_Phone = nullptr;
};

TEST_F(PhoneTest, ADigitCountsWhenItsDialClipEnds)
{
    Start();
    EXPECT_TRUE(m_Room.Object("numb_7")->HasFlags(2)) << "hidden while idle";
    EXPECT_FALSE(Press(7));
    EXPECT_EQ(m_Room.Plays("locations_m09_seller_phone_number_7"), 1);
    EXPECT_FALSE(m_Room.Object("numb_7")->HasFlags(2));
    EXPECT_FALSE(Press(2)) << "a press while dialling is kept";
    // A digit joins the dialled list only when its 300-ms clip has run, here 100 + 200 ms; then
    // its clip object hides again and the kept 2 starts.
    m_Room.Frame(100.0);
    EXPECT_EQ(m_Room.ClipTime("numb_7"), 100);
    EXPECT_TRUE(m_Phone->GetDialled().empty());
    EXPECT_EQ(m_Room.Plays("locations_m09_seller_phone_number_2"), 0);
    m_Room.Frame(200.0);
    EXPECT_EQ(m_Phone->GetDialled(), (std::vector<int>{7}));
    EXPECT_TRUE(m_Room.Object("numb_7")->HasFlags(2));
    EXPECT_EQ(m_Room.Plays("locations_m09_seller_phone_number_2"), 1) << "the kept press dials 2 next";
    m_Room.Frames(20);
    EXPECT_EQ(m_Phone->GetDialled(), (std::vector<int>{7, 2}));
    EXPECT_FALSE(m_Room.Move(10, 10)) << "a move is not handled";
}

TEST_F(PhoneTest, TheRightNumberOpensWhenTheLastDigitEnds)
{
    Start();
    // The number is 5 1 7 3 3; the last 3 is pressed apart so the test can see that nothing opens
    // before its clip ends.
    Dial({5, 1, 7, 3});
    EXPECT_FALSE(Press(3));
    EXPECT_FALSE(m_Phone->IsSolved()) << "not at the press";
    m_Room.Frames(20);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

// Which bad-number arguments are given, what the host should be told to say, and how many times
// the wrong-number sound should play.
struct WrongNumberCase
{
    const char* name;
    Arguments arguments;
    std::vector<int> said;
    int sounds;
};

class PhoneWrongNumberTest : public PhoneTest, public ::testing::WithParamInterface<WrongNumberCase>
{
};

TEST_P(PhoneWrongNumberTest, AWrongNumberIsForgottenAndTheNextDigitStartsAnother)
{
    const WrongNumberCase& c = GetParam();
    Start(c.arguments);
    // Five digits that differ from the code in the last one are cleared as wrong once that digit's
    // clip ends.
    Dial({5, 1, 7, 3, 4});
    EXPECT_TRUE(m_Phone->GetDialled().empty());
    EXPECT_EQ(m_Room.Host().m_Said, c.said);
    EXPECT_EQ(m_Room.Plays("phone_wrong"), c.sounds);
    Dial({5});
    EXPECT_EQ(m_Phone->GetDialled(), (std::vector<int>{5}));
    EXPECT_FALSE(m_Phone->IsSolved());
}

// The say id and the sound id act apart: the line is said only with bad_number_say_id, the sound
// played only with bad_number_sound_id.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PhoneWrongNumberTest,
    ::testing::Values(WrongNumberCase{"Said",
                                      {{"bad_number_say_id", "1470"}, {"bad_number_sound_id", "phone_wrong"}},
                                      {1470},
                                      1},
                      WrongNumberCase{"SaidWithoutSound", {{"bad_number_say_id", "1470"}}, {1470}, 0},
                      WrongNumberCase{"Silent", {{"bad_number_sound_id", "phone_wrong"}}, {}, 0}),
    [](const ::testing::TestParamInfo<WrongNumberCase>& info) { return std::string(info.param.name); });

// --- The bag's push buttons ---

// Button i is a 40-unit image centred at (60 i + 40, 300).
class BagTest : public ::testing::Test
{
protected:
    void SetUp() override { game::RegisterMinigames(); }

    // The first hiddenAtStart buttons are written with object_flags="2" before their closing />,
    // so they start down.
    void Start(const Arguments& arguments, int hiddenAtStart = 0)
    {
        std::string objects;
        for (int i = 0; i < 10; ++i)
        {
            std::string image = CTurningPuzzleRoom::Image(Numbered("batton_", i), 60 * i + 40, 300, 40);
            if (i < hiddenAtStart)
                image.insert(image.rfind("/>"), " object_flags=\"2\"");
            objects += image;
        }
        ASSERT_TRUE(m_Room.Start(objects, "m13_bag_code", arguments));
        m_Bag = m_Room.Puzzle<game::CSkeletonBagCodeGame>();
        ASSERT_NE(m_Bag, nullptr);
    }
    bool Press(int button) { return m_Room.Press(60 * button + 40, 300); }
    // A button counts as down while its image has flag 2.
    bool IsDown(int button) { return m_Room.Object(Numbered("batton_", button).c_str())->HasFlags(2); }

    CTurningPuzzleRoom m_Room;
    game::CSkeletonBagCodeGame* m_Bag = nullptr;
};

TEST_F(BagTest, APressTogglesItsButtonAfterTheDelay)
{
    // With clip_len 100 the toggle waits 100 ms: 60 ms is not enough, 60 + 40 is.
    Start({{"clip_len", "100"}});
    EXPECT_TRUE(Press(4));
    EXPECT_EQ(m_Room.Plays("locations_m06_cabinet_casket_button"), 1);
    // Unlike the other locks, the bag drops a press made while a toggle waits, so button 5 never
    // goes down.
    EXPECT_FALSE(Press(5)) << "a press while a toggle waits";
    m_Room.Frame(60.0);
    EXPECT_FALSE(IsDown(4));
    m_Room.Frame(40.0);
    EXPECT_TRUE(IsDown(4));
    EXPECT_FALSE(IsDown(5));
    EXPECT_FALSE(m_Room.Move(10, 10)) << "a move is not handled";
    EXPECT_FALSE(m_Room.Press(10, 600)) << "a miss";
}

TEST_F(BagTest, WithoutADelayAPressTogglesOnTheNextFrame)
{
    // Without clip_len there is no delay, yet the toggle still waits for the next frame.
    Start({});
    EXPECT_TRUE(Press(3));
    EXPECT_FALSE(IsDown(3));
    m_Room.Frame();
    EXPECT_TRUE(IsDown(3));
}

// Presses in order, the pressed list expected afterwards (newest first, −1 for an empty slot) and
// whether the lock opens.
struct BagCase
{
    const char* name;
    std::vector<int> presses;
    std::vector<int> pressed;
    bool open;
};

class BagPressTest : public BagTest, public ::testing::WithParamInterface<BagCase>
{
};

TEST_P(BagPressTest, TheFourButtonsDownOpenTheLockInAnyOrder)
{
    const BagCase& c = GetParam();
    Start({{"clip_len", "50"}});
    // Four frames after each press are enough for its 50-ms toggle to finish before the next.
    for (int button : c.presses)
    {
        EXPECT_TRUE(Press(button));
        m_Room.Frames(4);
    }
    // One more frame lets the lock act on the last toggle.
    m_Room.Frame();
    EXPECT_EQ(m_Room.Gone(), c.open);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    if (c.open)
        return;
    EXPECT_EQ(m_Bag->GetPressed(), c.pressed);
    // −1 never equals a button, so only the listed buttons must be down and every other one up.
    for (int button = 0; button < 10; ++button)
        EXPECT_EQ(IsDown(button), std::find(c.pressed.begin(), c.pressed.end(), button) != c.pressed.end())
            << button;
}

// The code is 2 3 6 8 in any order; a fifth press raises the oldest of four, so 1 2 3 6 8 still
// opens, and a second press on a button raises it.
INSTANTIATE_TEST_SUITE_P(
    Presses, BagPressTest,
    ::testing::Values(BagCase{"InOrder", {2, 3, 6, 8}, {}, true},
                      BagCase{"Backwards", {8, 6, 3, 2}, {}, true},
                      BagCase{"AFifthRaisesTheOldestAndOpens", {1, 2, 3, 6, 8}, {}, true},
                      BagCase{"AFifthRaisesTheOldest", {1, 2, 3, 4, 5}, {5, 4, 3, 2}, false},
                      BagCase{"TwiceIsUpAgain", {4, 2, 2}, {4, -1, -1, -1}, false},
                      BagCase{"ThreeOfTheCode", {2, 3, 6}, {6, 3, 2, -1}, false}),
    [](const ::testing::TestParamInfo<BagCase>& info) { return std::string(info.param.name); });

TEST_F(BagTest, AFifthButtonDownAtTheStartIsRaisedWithALogLine)
{
    mvtest::CLogCapture log;
    // Five buttons start down: the lock keeps four as 0 1 2 3, raises 4 and logs a line containing
    // "bag code".
    Start({}, 5);
    EXPECT_EQ(m_Bag->GetPressed(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(IsDown(4));
    EXPECT_TRUE(IsDown(3));
    EXPECT_NE(log.Text().find("bag code"), std::string::npos);
    EXPECT_TRUE(Press(4));
    m_Room.Frame();
    // Pressing 4 puts it first and drops 3 from the end, so 3 counts as the oldest of the starting
    // four.
    EXPECT_EQ(m_Bag->GetPressed(), (std::vector<int>{4, 0, 1, 2}));
    EXPECT_FALSE(IsDown(3)) << "the oldest came up";
}

// --- The fish lock's eight keys ---

// Key n (1 to 8) is a 40-unit image centred at (60 n, 300).
class SteelFishTest : public ::testing::Test
{
protected:
    // Eight 40-unit key images 60 units apart, started as m44_steel_fish and kept as a
    // SteelFishMinigame.
    void SetUp() override
    {
        game::RegisterMinigames();
        std::string objects;
        for (int n = 1; n <= 8; ++n)
            objects += CTurningPuzzleRoom::Image(Numbered("lock_", n), 60 * n, 300, 40);
        ASSERT_TRUE(m_Room.Start(objects, "m44_steel_fish", {}));
        m_Lock = m_Room.Puzzle<game::SteelFishMinigame>();
        ASSERT_NE(m_Lock, nullptr);
    }
    bool Press(int key) { return m_Room.Press(60 * key, 300); }
    bool IsTurned(int key) { return m_Room.Object(Numbered("lock_", key).c_str())->HasFlags(2); }
    void Turn(const std::vector<int>& keys)
    {
        for (int key : keys)
        {
            EXPECT_TRUE(Press(key)) << key;
            // Fourteen frames are enough for a key to be judged before the next press.
            m_Room.Frames(14);
        }
    }

    CTurningPuzzleRoom m_Room;
    game::SteelFishMinigame* m_Lock = nullptr;
};

TEST_F(SteelFishTest, ATurnIsJudgedOnceMoreThan200MsHaveRun)
{
    EXPECT_TRUE(Press(4));
    EXPECT_EQ(m_Room.Plays("locations_m44_steel_fish_key_open"), 1);
    // A press turns its key at once; it is judged later.
    EXPECT_TRUE(IsTurned(4));
    m_Room.Frame(100.0);
    m_Room.Frame(100.0);
    EXPECT_FALSE(Press(6)) << "a press while judging is kept";
    EXPECT_EQ(m_Lock->GetProgress(), 0);
    EXPECT_FALSE(IsTurned(6));
    // A turn is judged once more than 200 ms have run: 100 + 100 is not enough, the third frame
    // is.
    m_Room.Frame(100.0);
    EXPECT_EQ(m_Lock->GetProgress(), 1) << "the third frame";
    EXPECT_TRUE(IsTurned(6)) << "the kept press turns key 6 once key 4 is judged";
    // The 250-ms frame counts 100, so exactly 200 ms have run for key 6 and it is not judged; 16
    // ms more take it past 200.
    m_Room.Frame(250.0);
    m_Room.Frame(100.0);
    EXPECT_EQ(m_Lock->GetProgress(), 1) << "a long frame counts 100 ms";
    m_Room.Frame(16.0);
    EXPECT_EQ(m_Lock->GetProgress(), 2);
    EXPECT_FALSE(Press(4)) << "a turned key cannot be pressed";
    m_Room.Frames(14);
    EXPECT_EQ(m_Lock->GetProgress(), 2);
    EXPECT_FALSE(m_Room.Move(10, 10)) << "a move is not handled";
}

TEST_F(SteelFishTest, AWrongKeySpringsEveryKeyBack)
{
    // 4, 6 and 1 are the code's first three keys; 2 in place of 5 is wrong, so every key springs
    // back.
    Turn({4, 6, 1, 2});
    EXPECT_EQ(m_Room.Plays("locations_m44_steel_fish_key_close"), 1);
    EXPECT_EQ(m_Lock->GetProgress(), 0);
    for (int key = 1; key <= 8; ++key)
        EXPECT_FALSE(IsTurned(key)) << key;
    Turn({4});
    EXPECT_EQ(m_Lock->GetProgress(), 1) << "the order starts again";
}

TEST_F(SteelFishTest, TheEightKeysInOrderOpenTheLockAfterTheSpeedAchievement)
{
    // The code is 4 6 1 5 2 8 3 7; the last key is pressed apart so the speed achievement can be
    // checked at the press and after its judging.
    Turn({4, 6, 1, 5, 2, 8, 3});
    EXPECT_TRUE(Press(7));
    EXPECT_EQ(m_Room.Host().m_SpeedAchievements, 0) << "not at the press";
    m_Room.Frames(14);
    EXPECT_EQ(m_Room.Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(m_Lock->IsSolved());
    // The lock stays unsolved while the host's m_AchievementShowing is set; clearing it lets the
    // lock open within two frames.
    m_Room.Host().m_AchievementShowing = false;
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
}

// --- The telegraph key ---

// The dot area is the 40-unit square from (100, 200), the dash area from (200, 200).
class MorzeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::RegisterMinigames();
        // One 1000-ms code clip, the dot and dash press areas, their button images, and four dot
        // and four dash indicators.
        m_Room.AddClip("letters", 1000);
        std::string objects = CTurningPuzzleRoom::ClipObject("code", "letters", 300, 400) +
                              CTurningPuzzleRoom::Area("area_dot", 100, 200, 40) +
                              CTurningPuzzleRoom::Area("area_dash", 200, 200, 40) +
                              CTurningPuzzleRoom::Image("button_dot", 120, 300, 40) +
                              CTurningPuzzleRoom::Image("button_dash", 220, 300, 40);
        for (int k = 1; k <= 4; ++k)
            objects += CTurningPuzzleRoom::Image(Numbered("dot", k), 60 * k, 500, 20) +
                       CTurningPuzzleRoom::Image(Numbered("dash", k), 60 * k, 550, 20);
        ASSERT_TRUE(m_Room.Start(objects, "m45_morze", {}));
        m_Key = m_Room.Puzzle<game::MorzeCode>();
        ASSERT_NE(m_Key, nullptr);
    }
    // Aims at (120, 220), inside the dot area, or (220, 220), inside the dash area.
    bool Press(char symbol) { return m_Room.Press(symbol == '.' ? 120 : 220, 220); }
    void Key(const std::string& symbols)
    {
        for (char symbol : symbols)
        {
            EXPECT_TRUE(Press(symbol));
            // Five 100-ms frames let each symbol, and any letter it finishes, play out.
            m_Room.Frames(5, 100.0);
        }
    }
    // Shown means the object lacks flag 2.
    bool IsShown(const std::string& id) { return !m_Room.Object(id.c_str())->HasFlags(2); }

    CTurningPuzzleRoom m_Room;
    game::MorzeCode* m_Key = nullptr;
};

TEST_F(MorzeTest, AFinishedLetterRunsTheClipOnToItsPlace)
{
    EXPECT_FALSE(IsShown("dot1"));
    // E is a single dot: once it has played out, the letter is done and the clip has run from 0 to
    // 200, one 200-ms step a letter.
    Key(".");
    EXPECT_EQ(m_Key->GetLetter(), 1);
    EXPECT_EQ(m_Room.ClipTime("code"), 200);
    EXPECT_TRUE(Press('-'));
    EXPECT_FALSE(IsShown("button_dash"));
    EXPECT_TRUE(IsShown("dash1"));
    EXPECT_TRUE(Press('.')) << "kept for when the dash is keyed";
    EXPECT_FALSE(IsShown("dot2"));
    m_Room.Frame(100.0);
    m_Room.Frame(100.0);
    EXPECT_TRUE(IsShown("button_dash"));
    m_Room.Frame(100.0);
    m_Room.Frame(100.0);
    EXPECT_EQ(m_Key->GetPlace(), 1);
    // A symbol takes 400 ms: its button reappears after 200, and after 400 the place moves on and
    // the kept dot starts.
    EXPECT_TRUE(IsShown("dot2")) << "the kept press keys the dot";
    m_Room.Frame(100.0);
    // N ends with this dot, so its second 200 ms run the clip on: 100 + 150 gives 200 + 50 = 250,
    // and 150 more lands on 400 and letter 2.
    m_Room.Frame(150.0);
    EXPECT_EQ(m_Room.ClipTime("code"), 200 + 50) << "the letter runs on in the second 200 ms";
    m_Room.Frame(150.0);
    EXPECT_EQ(m_Key->GetLetter(), 2);
    EXPECT_EQ(m_Room.ClipTime("code"), 400);
    EXPECT_FALSE(IsShown("dash1")) << "a new letter hides the indicators";
    // Three presses, three button sounds: the dot of E, then the dash and the dot of N.
    EXPECT_EQ(m_Room.Plays("locations_m03_laboratory_robot_button"), 3);
    EXPECT_FALSE(m_Room.Move(120, 220)) << "a move is not handled";
}

TEST_F(MorzeTest, AWrongSymbolSays1470RunsTheClipThroughAndStartsAgain)
{
    // After E, the dash starts N, whose second symbol is a dot, so the next dash is wrong.
    Key(".-");
    EXPECT_TRUE(Press('-'));
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{1470}));
    m_Room.Frames(5, 100.0);
    EXPECT_EQ(m_Room.ClipTime("code"), 500);
    EXPECT_TRUE(IsShown("dash1")) << "the lit indicators stay until the clip has run";
    EXPECT_TRUE(Press('.')) << "let go while the mistake shows";
    m_Room.Frames(5, 100.0);
    // The mistake resets the word: letter 0, clip 0, indicators hidden.
    EXPECT_EQ(m_Key->GetLetter(), 0);
    EXPECT_EQ(m_Room.ClipTime("code"), 0);
    EXPECT_FALSE(IsShown("dash1"));
    EXPECT_FALSE(IsShown("dash2"));
    m_Room.Frames(2);
    EXPECT_FALSE(IsShown("dot1")) << "the press made while the mistake showed keyed nothing";
}

// Presses kept behind a wrong one were aimed at the word given up: the word starts again without them.
TEST_F(MorzeTest, PressesKeptBehindAWrongSymbolAreLetGo)
{
    // E is keyed, then a dash starts N, and a wrong dash and a dot queue behind it.
    Key(".");
    EXPECT_TRUE(Press('-'));
    EXPECT_TRUE(Press('-')) << "kept: N's second symbol is a dot";
    EXPECT_TRUE(Press('.')) << "kept";
    m_Room.Frames(5, 100.0);
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{1470}));
    // Once the wrong dash is judged and the clip has run through, the word is back at its start
    // and the dot queued behind it is dropped.
    m_Room.Frames(12, 100.0);
    EXPECT_EQ(m_Key->GetLetter(), 0);
    EXPECT_EQ(m_Key->GetPlace(), 0);
    EXPECT_FALSE(IsShown("dot1")) << "the dot kept behind the wrong dash keyed E again";
}

TEST_F(MorzeTest, TheWordOpensTheLockSilently400MsAfterTheLastPress)
{
    // These ten symbols spell E, N, T, R and the first three of Y; the last dash, pressed apart,
    // completes the word.
    Key(".-.-.-.-.-");
    EXPECT_TRUE(Press('-'));
    // 300 ms after the last press the lock is still shut; the fourth 100-ms frame reaches 400 ms
    // and solves it.
    m_Room.Frames(3, 100.0);
    EXPECT_FALSE(m_Key->IsSolved());
    m_Room.Frame(100.0);
    EXPECT_TRUE(m_Key->IsSolved());
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

} // namespace
