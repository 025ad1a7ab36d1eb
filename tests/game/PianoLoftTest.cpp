/*
 * Drives the piano minigame through a fake button-puzzle room whose five lit-key images sit 60
 * pixels apart, pressing screen points over them and advancing time in 16 ms frames. The tests
 * check that the five-note melody completes without sound or speech, that a wrong note is judged
 * only when its lit key goes out, that long frames are capped, and how the hint and a return to
 * the room behave. Every test relies on SetUp having registered the minigames and started the room
 * before the piano is looked up.
 */
#include "game/minigames/puzzles/PianoLoft.h"
#include "game/minigames/RegisterMinigames.h"
#include "quest/SceneObject.h"
#include "tests/game/ButtonPuzzleLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using mvtest::CButtonPuzzleLevel;

class PianoLoftTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The minigames are registered before the room starts, so the room can find "m24_piano" by
        // name.
        game::RegisterMinigames();
        std::string keys;
        // Key i's image starts at x = 100 + 60·(i−1), giving 100, 160, 220, 280 and 340 at y 100.
        // PressKey(i) hits x = 60 + 60·i, 20 px past that start; key 3 at 220 is pressed at (240,
        // 120).
        for (int i = 1; i <= 5; ++i)
            keys += CButtonPuzzleLevel::Image("key_on_" + std::to_string(i), 100 + 60 * (i - 1), 100, 40);
        // A fatal assertion in SetUp stops gtest from running the test body, so the body never
        // uses a null m_Piano.
        ASSERT_TRUE(m_Room.Start(keys, "m24_piano", {}));
        m_Piano = m_Room.Puzzle<game::CPianoLoft>();
        ASSERT_NE(m_Piano, nullptr);
    }

    // Key 1 to 5.
    bool PressKey(int key) { return m_Room.Press(60 + 60 * key, 120); }
    // A key counts as lit while its key_on image is not hidden.
    bool Lit(int key) { return !m_Room.Hidden(("key_on_" + std::to_string(key)).c_str()); }
    int LitCount()
    {
        int count = 0;
        for (int key = 1; key <= 5; ++key)
            count += Lit(key) ? 1 : 0;
        return count;
    }
    // The scene object that GetHintTarget is compared against.
    qe::CSceneObject* Key(int key) { return m_Room.Object(("key_on_" + std::to_string(key)).c_str()); }
    // The 16 ms frames a lit key stays lit (501 ms) and the one that puts it out.
    void WaitLit() { m_Room.Frames(32); }

    CButtonPuzzleLevel m_Room;
    game::CPianoLoft* m_Piano = nullptr;
};

// Plays the melody 3, 5, 1, 2, 4, waiting out each lit key before the next press. After the fifth
// note no key is hinted. Completion plays no wrong or completed sound and the host hears nothing;
// the room is gone only after one more frame.
TEST_F(PianoLoftTest, TheMelodyPlaysNoteByNoteAndCompletesSilently)
{
    EXPECT_EQ(LitCount(), 0);
    const int melody[] = {3, 5, 1, 2, 4};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m_Piano->GetHintTarget(""), Key(melody[i])) << "the next note";
        EXPECT_TRUE(PressKey(melody[i]));
        EXPECT_TRUE(Lit(melody[i]));
        EXPECT_EQ(m_Room.Plays("locations_m24_clinic_loft_piano_" + std::to_string(melody[i])), 1);
        if (i == 4)
            EXPECT_EQ(m_Piano->GetHintTarget(""), nullptr) << "five notes played: no key is next";
        WaitLit();
    }
    EXPECT_EQ(m_Room.Plays("locations_m24_clinic_loft_piano_wrong"), 0);
    EXPECT_EQ(m_Room.Plays("gui_mini_game_completed"), 0);
    EXPECT_TRUE(m_Room.Host().m_Said.empty());
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Gone());
}

TEST_F(PianoLoftTest, AWrongFirstNoteIsTold501MsLaterBeforeASecondCanBePlayed)
{
    // Key 1 is a wrong first note. 31 frames are 496 ms, under the 501 ms a key stays lit, so the
    // press on key 3 is swallowed. The 32nd frame (512 ms) lights all keys, plays the wrong sound
    // and tells the host 949 once. Key 3's sound never plays, and after the lights go out the
    // melody restarts at key 3.
    EXPECT_TRUE(PressKey(1));
    m_Room.Frames(31);
    EXPECT_TRUE(PressKey(3)) << "496 ms: the key is still lit and the press is swallowed";
    EXPECT_EQ(LitCount(), 1);
    m_Room.Frame();
    EXPECT_EQ(LitCount(), 5) << "512 ms: every key lights";
    EXPECT_EQ(m_Room.Plays("locations_m24_clinic_loft_piano_wrong"), 1);
    EXPECT_EQ(m_Room.Host().m_Said, std::vector<int>{949});
    EXPECT_EQ(m_Room.Plays("locations_m24_clinic_loft_piano_3"), 0);
    WaitLit();
    EXPECT_EQ(LitCount(), 0);
    EXPECT_EQ(m_Piano->GetNotesPlayed(), 0) << "the melody starts over";
    EXPECT_EQ(m_Piano->GetHintTarget(""), Key(3));
}

TEST_F(PianoLoftTest, LongFramesCountAsOneHundredMs)
{
    PressKey(3);
    // Five 250 ms frames advance the lit time by only 500 ms, so each frame counts at most 100 ms;
    // the sixth frame passes 501 ms and puts the key out.
    m_Room.Frames(5, 250.0);
    EXPECT_TRUE(Lit(3)) << "five frames count 500 ms";
    m_Room.Frame(250.0);
    EXPECT_FALSE(Lit(3));
}

TEST_F(PianoLoftTest, TheHudHintIsNeverLockedAndAReturnRestartsTheMelody)
{
    // The hint is never locked. Showing "hall" leaves the room and unlocks a hint the test locked,
    // and the hint keeps tracking the melody (key 5 after key 3). Showing "room" again puts the
    // lit key out on the next frame. Its later expiry checks no note, so no wrong sound plays, and
    // key 3 counts as a first note again.
    mvtest::CMinigameFakeHost& host = m_Room.Host();
    EXPECT_FALSE(host.m_HintLocked);
    EXPECT_EQ(m_Piano->GetHintTarget(""), Key(3)) << "before any note";
    EXPECT_FALSE(m_Room.Press(1366 - 50, 768 - 50)) << "no corner box";
    EXPECT_TRUE(host.m_Said.empty());
    PressKey(3);
    host.m_HintLocked = true;
    m_Room.Level().Show("hall");
    EXPECT_FALSE(host.m_HintLocked) << "leaving unlocks it";
    EXPECT_EQ(m_Piano->GetHintTarget(""), Key(5)) << "active or not";
    m_Room.Level().Show("room");
    m_Room.Frame();
    EXPECT_EQ(LitCount(), 0);
    // The key lit before the return has no note left to check.
    WaitLit();
    EXPECT_EQ(m_Room.Plays("locations_m24_clinic_loft_piano_wrong"), 0);
    EXPECT_EQ(m_Piano->GetNotesPlayed(), 0);
    EXPECT_TRUE(PressKey(3));
    EXPECT_EQ(m_Piano->GetNotesPlayed(), 1);
}

} // namespace
