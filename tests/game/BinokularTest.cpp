/*
 * Tests the binoculars puzzle in a button-puzzle room. Every clip's square sits at an x equal to
 * its timeline time, so ClipTime reads the picture each clip shows. SetUp builds three press areas
 * (left roll, look, right roll), two roll animations, two digit strips, the landscape and six
 * views. The tests press areas and run frames, then check the digits, clip times, played sounds,
 * said lines, cursor, hint target and the saved record.
 */
#include "game/minigames/puzzles/Binokular.h"
#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "game/minigames/RegisterMinigames.h"
#include "quest/ClipObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/ButtonPuzzleLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using mvtest::CButtonPuzzleLevel;

// A clip of one square whose one-shot timeline lasts `ms`; the square's x is the time it shows.
std::string Clip(const std::string& id, int ms)
{
    // Interpolates from x 0 at time 0 to x `ms` at time `ms`. For example, the strip showing time
    // 7000 has its square at x 7000.
    const std::string end = std::to_string(ms);
    return "<Clip id=\"" + id +
           "\" x=\"0\" y=\"0\" w=\"40\" h=\"40\"><image id=\"part\" i_id=\"square\" vis=\"true\" " +
           "p=\"0 0\"><kp t=\"0\" itpl=\"true\" p=\"0 0\"/><kp t=\"" + end + "\" p=\"" + end +
           " 0\"/></image></Clip>";
}

std::string ClipObject(const std::string& id, const std::string& clip, int x)
{
    return "<clip id=\"" + id + "\" guid=\"" + CButtonPuzzleLevel::Guid(id) + "\" clip_id=\"" + clip +
           "\" offset=\"" + std::to_string(x) + " 400\" size=\"40 40\" animation_flags=\"0\"/>\n";
}

// Each press point lies 20 px right of and below the corner passed to its area in SetUp.
constexpr int kLookX = 220;
constexpr int kLeftX = 120;
constexpr int kRightX = 320;
constexpr int kAreaY = 120;

class BinokularTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::RegisterMinigames();
        m_Room.AddClips(
            {Clip("roll", 700), Clip("strip", 10000), Clip("landscape", 7000), Clip("sight", 500)});
        std::string objects = CButtonPuzzleLevel::Area("area_turning_left", 100, 100, 40) +
                              CButtonPuzzleLevel::Area("area_take_a_look", 200, 100, 40) +
                              CButtonPuzzleLevel::Area("area_turning_right", 300, 100, 40) +
                              ClipObject("anim_roll_left", "roll", 100) +
                              ClipObject("anim_roll_right", "roll", 300) +
                              ClipObject("numbers_1", "strip", 500) + ClipObject("numbers_2", "strip", 600) +
                              ClipObject("anim_back_move", "landscape", 700);
        for (int i = 1; i <= 6; ++i)
            objects += ClipObject("view" + std::to_string(i), "sight", 800 + 50 * i);
        ASSERT_TRUE(m_Room.Start(objects, "m23_binokular", {{"hint_obj", "area_take_a_look"}}));
        m_Binoculars = m_Room.Puzzle<game::CBinokular>();
        ASSERT_NE(m_Binoculars, nullptr);
    }

    // The time of the picture its clip shows.
    int ClipTime(const char* id)
    {
        auto* clip = dynamic_cast<qe::CClipObject*>(m_Room.Object(id));
        EXPECT_NE(clip, nullptr) << id;
        // Rounds the first object's x. It returns -1, with a failure added, when the object is not
        // a clip object.
        return clip ? int(std::lround(clip->GetClip().GetObjects().front()->GetPosition().x)) : -1;
    }
    // Rolls a wheel on `times` digits, each roll waited out.
    void Roll(bool left, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            ASSERT_TRUE(m_Room.Press(left ? kLeftX : kRightX, kAreaY));
            m_Room.Frames(44);
        }
    }
    // Looks, and the next press puts the sight away again.
    int Look()
    {
        EXPECT_TRUE(m_Room.Press(kLookX, kAreaY));
        m_Room.Frame();
        int shown = 0;
        for (int i = 1; i <= 6; ++i)
            shown = m_Room.Hidden(("view" + std::to_string(i)).c_str()) ? shown : shown * 10 + i;
        return shown;
    }
    void TurnTo(int first, int second)
    {
        // The left wheel is digit 0. Going from 7 to 1 takes (1 - 7 + 10) % 10 = 4 rolls.
        Roll(true, (first - m_Binoculars->GetDigit(0) + 10) % 10);
        Roll(false, (second - m_Binoculars->GetDigit(1) + 10) % 10);
        ASSERT_EQ(m_Binoculars->GetDigit(0), first);
        ASSERT_EQ(m_Binoculars->GetDigit(1), second);
    }

    CButtonPuzzleLevel m_Room;
    game::CBinokular* m_Binoculars = nullptr;
};

TEST_F(BinokularTest, TheWheelsStartAtSevenAndTwoAndALookShowsTheFirstSight)
{
    // The strips show digit × 1000, and the landscape shows (7 + 2) × 700.
    EXPECT_EQ(ClipTime("numbers_1"), 7000);
    EXPECT_EQ(ClipTime("numbers_2"), 2000);
    EXPECT_EQ(ClipTime("anim_back_move"), 9 * 700);
    EXPECT_FALSE(m_Room.Hidden("anim_back_move"));
    EXPECT_EQ(Look(), 1) << "(7 + 2) mod 3 + 1";
    EXPECT_TRUE(m_Room.Host().m_Said.empty());
    // The press lands on no area, yet it is taken.
    EXPECT_TRUE(m_Room.Press(1000, 700)) << "any press puts the sight away";
    EXPECT_EQ(Look(), 1);
    EXPECT_TRUE(m_Room.Press(kLeftX, kAreaY));
    EXPECT_EQ(m_Binoculars->GetDigit(0), 7) << "that press only put the sight away";
    EXPECT_EQ(m_Room.Plays("locations_m23_clinic_roof_binokl_rotate"), 0);
}

TEST_F(BinokularTest, ARollMovesTheStripOneDigitAndTheLandscapeOnePicture)
{
    ASSERT_TRUE(m_Room.Press(kLeftX, kAreaY));
    EXPECT_EQ(m_Room.Plays("locations_m23_clinic_roof_binokl_rotate"), 1);
    EXPECT_TRUE(m_Room.Press(kRightX, kAreaY)) << "a press while rolling";
    EXPECT_EQ(m_Room.Plays("locations_m23_clinic_roof_binokl_rotate"), 1) << "waits for the roll";
    m_Room.Frames(7, 50.0);
    // Seven 50 ms frames make 350 ms of roll.
    EXPECT_EQ(ClipTime("numbers_1"), 7500) << "timer 350: the digit's time and 350 x 10 / 7";
    EXPECT_EQ(ClipTime("anim_back_move"), 9 * 700 + 350);
    m_Room.Frames(7, 50.0);
    EXPECT_EQ(m_Binoculars->GetDigit(0), 8);
    EXPECT_EQ(ClipTime("numbers_1"), 8000);
    EXPECT_EQ(ClipTime("anim_back_move"), 0) << "pair (8 + 2) mod 10";
    EXPECT_EQ(m_Room.Plays("locations_m23_clinic_roof_binokl_rotate"), 2)
        << "the press made while the left wheel rolled rolls the right one now";
    // A frame longer than 100 ms rolls 100 ms only.
    m_Room.Frame(250.0);
    // Only 100 ms count, moving the strip 100 × 10 / 7 = 142 in whole numbers, from 2000 to 2142.
    EXPECT_EQ(ClipTime("numbers_2"), 2142);
    // Waits out the rest of that roll before rolling the left wheel twice more.
    m_Room.Frames(44);
    Roll(true, 1);
    EXPECT_EQ(m_Binoculars->GetDigit(0), 9);
    Roll(true, 1);
    EXPECT_EQ(m_Binoculars->GetDigit(0), 0) << "9 rolls to 0";
}

TEST_F(BinokularTest, ThreeDiscoveriesSayTheirTextsOnceAndTheThirdCompletes)
{
    TurnTo(1, 8);
    // Digits 1 and 8 show view 4, the first discovery.
    EXPECT_EQ(Look(), 4);
    EXPECT_EQ(m_Room.Host().m_Said, std::vector<int>{947});
    EXPECT_EQ(m_Room.Plays("gui_mini_game_completed"), 1);
    EXPECT_EQ(m_Binoculars->GetDiscoveries(), 1u);
    m_Room.Press(1000, 700);
    EXPECT_EQ(Look(), 4) << "the same sight again";
    EXPECT_EQ(m_Room.Host().m_Said.size(), 1u) << "without its text";
    EXPECT_EQ(m_Room.Plays("gui_mini_game_completed"), 1) << "or its sound";
    m_Room.Press(1000, 700);

    TurnTo(3, 5);
    EXPECT_EQ(Look(), 5);
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{947, 948}));
    m_Room.Press(1000, 700);
    TurnTo(9, 7);
    // Clears the count so that only this look's sounds are counted.
    m_Room.ClearSounds();
    EXPECT_EQ(Look(), 6);
    EXPECT_EQ(m_Room.Host().m_Said.size(), 2u) << "the last discovery says nothing";
    EXPECT_EQ(m_Room.Plays("gui_mini_game_completed"), 2) << "the discovery's and the completion's";
    m_Room.Frame();
    // The puzzle is gone one frame after completing.
    EXPECT_TRUE(m_Room.Gone());
}

TEST_F(BinokularTest, MovesAreTakenTheHandShowsOverTheAreasAndTheHintFallsBackToTheLeftRoll)
{
    EXPECT_TRUE(m_Room.Move(1000, 700));
    m_Room.Frame();
    // The cursor is 100 off the areas and 101 over the look area.
    EXPECT_EQ(m_Room.Cursor(), 100);
    EXPECT_TRUE(m_Room.Move(kLookX, kAreaY));
    m_Room.Frame();
    EXPECT_EQ(m_Room.Cursor(), 101);
    EXPECT_FALSE(m_Room.Press(1000, 700)) << "a press on no area";
    // While the puzzle's scene shows, the hint points at the hint_obj area. After another scene is
    // shown, it points at the left roll.
    EXPECT_EQ(m_Binoculars->GetHintTarget(""), m_Room.Object("area_take_a_look"));
    m_Room.Level().Show("hall");
    EXPECT_EQ(m_Binoculars->GetHintTarget(""), m_Room.Object("anim_roll_left"));
}

TEST_F(BinokularTest, TheRecordKeepsTheWheelsAndDiscoveriesAndRefusesDamage)
{
    TurnTo(1, 8);
    Look();
    m_Room.Press(1000, 700);
    qe::CStateBuffer buffer;
    buffer.Allocate(64);
    buffer.Rewind();
    m_Binoculars->Save(buffer);
    // Three words: 1, then the digits 1 and 8.
    ASSERT_EQ(buffer.GetPosition(), 12u);
    qe::CStateReader words(buffer.GetData(), 12);
    EXPECT_EQ(words.ReadU32(), 1u);
    EXPECT_EQ(words.ReadU32(), 1u);
    EXPECT_EQ(words.ReadU32(), 8u);

    struct SRecord
    {
        uint32_t m_Words[3];
        bool m_Accepted;
    };
    // The first word is taken at 7 and refused at 8. The second and third are the digits, so 10
    // and 0xFFFFFFFF are refused. The last record is good and sets the digits to 0 and 9.
    const SRecord records[] = {{{7, 4, 6}, true},
                               {{8, 4, 6}, false},
                               {{0, 10, 6}, false},
                               {{0, 4, 0xFFFFFFFFu}, false},
                               {{0, 0, 9}, true}};
    for (const SRecord& record : records)
    {
        qe::CStateBuffer saved;
        saved.Allocate(12);
        saved.Rewind();
        for (uint32_t word : record.m_Words)
            saved.WriteU32(word);
        qe::CStateReader reader(saved.GetData(), 12);
        EXPECT_EQ(m_Binoculars->Load(reader), record.m_Accepted)
            << record.m_Words[0] << " " << record.m_Words[1];
    }
    EXPECT_EQ(m_Binoculars->GetDigit(0), 0) << "the last good record";
    EXPECT_EQ(m_Binoculars->GetDigit(1), 9);
    EXPECT_EQ(ClipTime("numbers_2"), 9000);
    // The landscape shows (0 + 9) × 700.
    EXPECT_EQ(ClipTime("anim_back_move"), 9 * 700);
    // Only the first two of the three words.
    qe::CStateReader shortRecord(buffer.GetData(), 8);
    EXPECT_FALSE(m_Binoculars->Load(shortRecord)) << "a record cut short";
}

} // namespace
