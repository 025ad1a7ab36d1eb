/*
 * Tests button puzzles that flip numbered parts. A table of SPatternCase rows drives four shared
 * tests over five puzzles, and each test starts a fresh room in SetUp. Separate tests check that
 * seven minigame names make their classes, that the code door reads its pass digits, and that the
 * casket presses the right button. Row and CasketObjects build the room XML, and PartX with kPartY
 * give the press point of each part by its 0-based index.
 */
#include "game/minigames/Minigame.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/puzzles/Binokular.h"
#include "game/minigames/puzzles/BirdCode.h"
#include "game/minigames/puzzles/BlockPressingMinigame.h"
#include "game/minigames/puzzles/BottomFingerprintGame.h"
#include "game/minigames/puzzles/ClinicCodeDoor.h"
#include "game/minigames/puzzles/MediumSwitchBonus.h"
#include "game/minigames/puzzles/PianoLoft.h"
#include "quest/MinigameFactory.h"
#include "quest/SceneObject.h"
#include "tests/game/ButtonPuzzleLevel.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using mvtest::CButtonPuzzleLevel;
using mvtest::Numbered;

// Part i of a row of squares 40 units wide, 60 apart, from (100, 100).
int PartX(int i)
{
    // The centre of square i: 100 + 60 * i plus half of 40. For example, i = 3 gives 300.
    return 120 + 60 * i;
}
// 100 plus half the 40-unit size.
constexpr int kPartY = 120;

std::string Row(const std::string& prefix, int first, int count, const std::vector<int>& hidden)
{
    std::string xml;
    for (int i = 0; i < count; ++i)
    {
        const int number = first + i;
        // The hidden list holds part numbers, not indices, so Row("", 1, 8, {2, 5}) gives flags 2
        // to the parts named "2" and "5", which sit at indices 1 and 4.
        const bool isHidden = std::find(hidden.begin(), hidden.end(), number) != hidden.end();
        xml += CButtonPuzzleLevel::Image(prefix + std::to_string(number), 100 + 60 * i, 100, 40,
                                         isHidden ? 2 : 0);
    }
    return xml;
}

// Six press areas in the row's squares, then groups "buttons_up" and "buttons_down", each flagged
// 2 and holding six images at the same squares. So a press lands on an area, while the tests read
// the buttons as "buttons_down/down4".
std::string CasketObjects()
{
    std::string xml;
    for (int i = 1; i <= 6; ++i)
        xml += CButtonPuzzleLevel::Area("area_btn_" + std::to_string(i), 100 + 60 * (i - 1), 100, 40);
    for (const char* side : {"up", "down"})
    {
        xml +=
            std::string("<group id=\"buttons_") + side + "\" guid=\"grp" + side + "\" object_flags=\"2\">\n";
        // Drawn where the player does not press: the areas take the presses.
        xml += Row(side, 1, 6, {});
        xml += "</group>\n";
    }
    return xml;
}

// A puzzle whose numbered parts a press flips, at once or after a delay, until a pattern holds.
struct SPatternCase
{
    const char* m_Label;
    const char* m_Name;
    std::function<std::string()> m_Objects;
    std::vector<std::pair<std::string, std::string>> m_Arguments;
    // The part that shows each press, by the pressed index (0-based): the object whose hidden flag flips.
    std::function<std::string(int)> m_Shown;
    const char* m_Sound;
    // Presses are swallowed for this long after one; the part flips at its end, or at the press.
    int m_DelayMs;
    bool m_FlipsAtPress;
    bool m_PressHandled;
    bool m_BusyHandled;
    bool m_DoneHandled;
    bool m_MoveHandled;
    std::vector<int> m_Solution;
    int m_CompletionSounds;
    const char* m_Fallback;
};

// Lets gtest print a case by its label in failure messages.
void PrintTo(const SPatternCase& puzzle, std::ostream* out)
{
    *out << puzzle.m_Label;
}

// In BirdCode, index i shows object "i+1", so its first solution press, index 1, flips object "2",
// which starts hidden. A delay of 0 makes a flip happen at the press, and Settle then runs no
// frames.
const SPatternCase kCases[] = {
    {"BirdCode",
     "b07_bird_code",
     [] {
         return Row("", 1, 8, {2, 5});
     },
     {{"hint_obj", "1"}},
     [](int i) { return std::to_string(i + 1); },
     "locations_m22_clinic_kitchen_puzzle_button",
     200,
     true,
     true,
     true,
     true,
     true,
     {1, 6, 7},
     0,
     "1"},
    {"BlockPressing",
     "m29_block_pressing",
     [] {
         return Row("pressed_", 1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
     },
     {{"hint_obj", "pressed_3"}},
     [](int i) { return Numbered("pressed_", i + 1); },
     "locations_m29_quay_enter_stone_push",
     0,
     true,
     false,
     false,
     false,
     false,
     {1, 4, 5, 7, 8},
     0,
     "pressed_1"},
    {"ClinicCodeDoor",
     "m26_clinic_code_door",
     [] { return Row("", 0, 10, {4}); },
     {{"pass_1", "3"}, {"pass_2", "7"}, {"hint_obj", "5"}, {"pass_3", "1"}},
     [](int i) { return std::to_string(i); },
     "locations_m06_cabinet_mail_button",
     0,
     true,
     true,
     true,
     true,
     true,
     {7, 1, 3},
     0,
     "0"},
    {"Switches",
     "b05_switches",
     [] { return Row("switch_", 1, 5, {}); },
     {{"hint_obj", "switch_5"}},
     [](int i) { return Numbered("switch_", i + 1); },
     "locations_bonus_b05_poker_medium_switch",
     200,
     false,
     false,
     true,
     true,
     true,
     {1, 2, 4},
     0,
     "switch_1"},
    {"Casket",
     "m06_fingerpronts",
     &CasketObjects,
     {{"hint_obj", "area_btn_2"}},
     [](int i) { return Numbered("buttons_down/down", i + 1); },
     "locations_m06_cabinet_casket_button",
     100,
     false,
     false,
     true,
     true,
     true,
     {1, 2, 5},
     1,
     "buttons_down/down1"},
};

class PatternPuzzleTest : public ::testing::TestWithParam<SPatternCase>
{
protected:
    void SetUp() override
    {
        game::RegisterMinigames();
        ASSERT_TRUE(m_Room.Start(Case().m_Objects(), Case().m_Name, Case().m_Arguments));
        // The one live minigame that Start checked for.
        m_Puzzle = dynamic_cast<game::CMinigame*>(m_Room.Level().Manager().GetLive(0));
        ASSERT_NE(m_Puzzle, nullptr);
    }

    static const SPatternCase& Case() { return GetParam(); }
    bool PressPart(int i) { return m_Room.Press(PartX(i), kPartY); }
    bool Shown(int i) { return !m_Room.Hidden(Case().m_Shown(i).c_str()); }
    // Waits out the part's delay in 16 ms frames.
    void Settle() { m_Room.Frames(FramesBefore() + 1); }
    // The 16 ms frames that stay short of the delay.
    static int FramesBefore() { return (Case().m_DelayMs + 15) / 16 - 1; }

    CButtonPuzzleLevel m_Room;
    game::CMinigame* m_Puzzle = nullptr;
};

TEST_P(PatternPuzzleTest, APressFlipsItsPartAfterTheDelayAndSwallowsPressesMeanwhile)
{
    const int part = Case().m_Solution.front();
    const bool before = Shown(part);
    // The neighbour is recorded before any press, so a swallowed press on it can be shown to
    // change nothing.
    const bool neighbour = Shown(part + 1);
    EXPECT_EQ(PressPart(part), Case().m_PressHandled);
    EXPECT_EQ(m_Room.Plays(Case().m_Sound), 1) << "the sound comes with the press";
    if (Case().m_DelayMs > 0)
    {
        EXPECT_EQ(Shown(part), Case().m_FlipsAtPress ? !before : before) << "at the press";
        EXPECT_EQ(PressPart(part + 1), Case().m_BusyHandled) << "a press while one is pending";
        EXPECT_EQ(m_Room.Plays(Case().m_Sound), 1) << "is swallowed";
        // A press near the screen's bottom-right corner must also be swallowed while the flip is
        // pending, and no hint text may be said.
        EXPECT_EQ(m_Room.Press(1366 - 50, 768 - 50), Case().m_BusyHandled) << "the corner box waits too";
        EXPECT_TRUE(m_Room.Host().m_Said.empty());
        m_Room.Frames(FramesBefore());
        EXPECT_EQ(Shown(part), Case().m_FlipsAtPress ? !before : before) << "just before the delay";
        EXPECT_EQ(PressPart(part + 1), Case().m_BusyHandled) << "still pending";
        // This frame crosses the delay, so the flip must show after it.
        m_Room.Frame();
    }
    EXPECT_NE(Shown(part), before);
    EXPECT_EQ(Shown(part + 1), neighbour) << "the swallowed press changed nothing";
    // The return of this second press is not checked; Settle waits out its delay before the part
    // is compared.
    PressPart(part);
    Settle();
    EXPECT_EQ(Shown(part), before) << "a second press restores the part";
}

TEST_P(PatternPuzzleTest, ThePatternSolvesWithItsOwnSoundAndLaterPressesAreIgnored)
{
    for (int part : Case().m_Solution)
    {
        // Makes sure the room stays open until the last press of the pattern.
        ASSERT_FALSE(m_Room.Gone());
        EXPECT_EQ(PressPart(part), Case().m_PressHandled) << "the solving press too";
        Settle();
    }
    EXPECT_EQ(m_Room.Plays("gui_mini_game_completed"), Case().m_CompletionSounds);
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
    const bool shownBefore = Shown(0);
    EXPECT_EQ(PressPart(0), Case().m_DoneHandled) << "a press after the solve";
    EXPECT_EQ(Shown(0), shownBefore);
    EXPECT_EQ(m_Room.Press(1366 - 50, 768 - 50), Case().m_DoneHandled) << "the corner box too";
    EXPECT_TRUE(m_Room.Host().m_Said.empty());
    // The puzzle stays live through the solving frame and is gone only after one more frame.
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Gone()) << "the block took the completion";
}

TEST_P(PatternPuzzleTest, MissesMovesTheHandAndTheHintTarget)
{
    // (1000, 600) lies outside every row, which spans y 100 to 140.
    EXPECT_FALSE(m_Room.Press(1000, 600)) << "a press on no part";
    EXPECT_EQ(m_Room.Plays(Case().m_Sound), 0);
    EXPECT_EQ(m_Room.Move(PartX(0), kPartY), Case().m_MoveHandled);
    m_Room.Frame();
    EXPECT_EQ(m_Room.Cursor(), 101) << "the hand over a part";
    std::string hintObject;
    for (const auto& [key, value] : Case().m_Arguments)
        hintObject = key == "hint_obj" ? value : hintObject;
    EXPECT_EQ(m_Puzzle->GetHintTarget(""), m_Room.Object(hintObject.c_str())) << "while active";
    // Showing another scene makes the puzzle inactive, and its hint target falls back to
    // m_Fallback.
    m_Room.Level().Show("hall");
    EXPECT_EQ(m_Puzzle->GetHintTarget(""), m_Room.Object(Case().m_Fallback)) << "while not";
    EXPECT_FALSE(m_Room.Host().m_HintLocked);
}

TEST_P(PatternPuzzleTest, SolveFromTheSkipIsSilentAndLeavesTheFirstPartAsItWas)
{
    const bool shown = Shown(0);
    // Solve as the skip calls it: no completion sound, the first part is untouched, and the room
    // is gone one frame later.
    m_Puzzle->Solve();
    EXPECT_EQ(Shown(0), shown);
    EXPECT_EQ(m_Room.Plays("gui_mini_game_completed"), 0) << "a skip is silent";
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Gone());
}

INSTANTIATE_TEST_SUITE_P(Puzzles, PatternPuzzleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.m_Label); });

} // namespace

TEST(ButtonPuzzleRegistration, TheSevenNamesMakeTheirPuzzles)
{
    game::RegisterMinigames();
    const auto make = [](const char* name)
    { return std::unique_ptr<qe::CMinigameBase>(qe::CMinigameFactory::Instance().Create(nullptr, name)); };
    EXPECT_NE(dynamic_cast<game::CBinokular*>(make("m23_binokular").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::BirdCode*>(make("b07_bird_code").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CBlockPressingMinigame*>(make("m29_block_pressing").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CClinicCodeDoor*>(make("m26_clinic_code_door").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CPianoLoft*>(make("m24_piano").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::MediumSwitchBonus*>(make("b05_switches").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CBottomFingerprintGame*>(make("m06_fingerpronts").get()), nullptr);
}

class CodeDoorTest : public ::testing::Test
{
protected:
    // The keys 0 to 9 in a row, key 4 pushed in by the saved object flags.
    bool Start(const std::vector<std::pair<std::string, std::string>>& arguments)
    {
        game::RegisterMinigames();
        // Key 4 gets flags 2 in the data, yet the first test expects it not hidden after Start.
        return m_Room.Start(Row("", 0, 10, {4}), "m26_clinic_code_door", arguments);
    }
    bool PressKey(int digit) { return m_Room.Press(PartX(digit), kPartY); }

    CButtonPuzzleLevel m_Room;
};

TEST_F(CodeDoorTest, EveryKeyStartsOutAndWithNoCodeTheDoorOpensWhenTheLastKeyComesBack)
{
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(m_Room.Hidden("4")) << "a load restarts the lock";
    // With no pass arguments the code is empty. The first press pushes key 0 in, and the second
    // brings it back, which meets the empty code on the next frame.
    EXPECT_TRUE(PressKey(0));
    EXPECT_TRUE(m_Room.Hidden("0"));
    m_Room.Frame();
    ASSERT_FALSE(m_Room.Gone());
    EXPECT_TRUE(PressKey(0));
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Gone()) << "every key out again meets the empty code";
}

TEST_F(CodeDoorTest, ADigitOutsideTheKeysIsLeftOutWithALogLine)
{
    mvtest::CLogCapture log;
    ASSERT_TRUE(Start({{"pass_1", "12"}, {"pass_2", "3"}, {"pass_3", "-1"}}));
    // pass_1 and pass_3 fall outside 0 to 9 and are dropped with a log line each, leaving key 3 as
    // the whole code.
    EXPECT_NE(log.Text().find("'pass_1' = '12' is not a digit"), std::string::npos);
    EXPECT_NE(log.Text().find("'pass_3' = '-1' is not a digit"), std::string::npos);
    PressKey(3);
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Gone()) << "the code is key 3 alone";
}

TEST_F(CodeDoorTest, AKeyOfTheCodePressedTwiceKeepsTheDoorShut)
{
    ASSERT_TRUE(Start({{"pass_1", "3"}, {"pass_2", "7"}}));
    // A second press brings key 3 back out, so only 7 is in when the frame runs and the door stays
    // shut. All three presses still play the sound.
    PressKey(3);
    PressKey(3);
    PressKey(7);
    m_Room.Frame();
    EXPECT_FALSE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays("locations_m06_cabinet_mail_button"), 3);
}

class CasketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::RegisterMinigames();
        ASSERT_TRUE(m_Room.Start(CasketObjects(), "m06_fingerpronts", {}));
    }
    CButtonPuzzleLevel m_Room;
};

TEST_F(CasketTest, AllButtonsStartRaisedAndThePressNotTheLastMoveChoosesTheButton)
{
    for (int i = 1; i <= 6; ++i)
    {
        const std::string up = "buttons_up/up" + std::to_string(i);
        const std::string down = "buttons_down/down" + std::to_string(i);
        // The up buttons have exactly the disabled flag, and the down buttons have disabled plus
        // hidden.
        EXPECT_EQ(m_Room.Object(up.c_str())->GetFlags(), qe::kObjectDisabled);
        EXPECT_EQ(m_Room.Object(down.c_str())->GetFlags(), qe::kObjectDisabled | qe::kObjectHidden);
    }
    EXPECT_FALSE(m_Room.Hidden("buttons_up"));
    m_Room.Move(PartX(0), kPartY);
    // The move went over button 1 and the press lands on index 3. Seven frames settle the 100 ms
    // delay, and then button 4 shows down.
    EXPECT_FALSE(m_Room.Press(PartX(3), kPartY));
    m_Room.Frames(7);
    EXPECT_FALSE(m_Room.Hidden("buttons_down/down4")) << "the pressed button flipped";
    EXPECT_TRUE(m_Room.Hidden("buttons_up/up4"));
    EXPECT_TRUE(m_Room.Hidden("buttons_down/down1")) << "not the one under the last move";
}

TEST_F(CasketTest, TheHudHintIsLeftAlone)
{
    mvtest::CMinigameFakeHost& host = m_Room.Host();
    EXPECT_FALSE(host.m_HintLocked);
    EXPECT_TRUE(host.m_HintVisible);
    // A press in the screen's bottom-right corner is no request for the hint text here.
    EXPECT_FALSE(m_Room.Press(1366 - 50, 768 - 50));
    EXPECT_TRUE(host.m_Said.empty());
}
