// The board of bands: a band taken by a press, slid with the mouse and let go by the next press
// onto the nearest step; twelve different symbols in the holes finish it.

#include "game/minigames/puzzles/BoardWithHolesGame.h"
#include "quest/SceneObject.h"
#include "tests/game/ConservatoryPuzzleLevel.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mvtest::CConservatoryPuzzleTest;

// Played once for every band let go.
constexpr const char* kMoveSound = "locations_m19_doc_office_minigame_move";
constexpr const char* kCompletedSound = "gui_mini_game_completed";

// Band i's middle: 63 units wide from x 100.
int BandX(int band)
{
    // Band 0 is centred at 131 (100 + 31, about half its 63 width); each further band is 63 to the
    // right, so band 5 is at 446.
    return 131 + 63 * band;
}

class BoardWithHolesGameTest : public CConservatoryPuzzleTest
{
protected:
    // Six bands at BandX, with the board's left edge 100, top 60, columns 50 and rows 40; the text
    // button says 1203, and hint_here is the hint target while the board is shown.
    void OpenBoard()
    {
        AddTexture("windows_button_minigame", 240, 40, 0xFF808080u);
        AddTexture("band", 60, 400, 0xFF806040u);
        std::string objects = Rectangle("hint_here", 0, 0, 10, 10);
        for (int i = 0; i < 6; ++i)
            objects += Image("band_" + std::to_string(i + 1), "band", float(BandX(i)), 0, 60, 400);
        Open(objects, "m19_board",
             {{"left", "100"},
              {"top", "60"},
              {"offsetX", "50"},
              {"offsetY", "40"},
              {"say_hint", "1203"},
              {"hint_obj", "hint_here"}});
        m_Bands = PuzzleAs<game::CBoardWithHolesGame>();
        ASSERT_NE(m_Bands, nullptr);
    }
    float BandY(int band) const
    {
        return Object(("band_" + std::to_string(band + 1)).c_str())->GetPosition().y;
    }
    // Takes band `band` at y 200, slides it by `dy` and lets it go; what the drop answered.
    bool Slide(int band, int dy)
    {
        EXPECT_FALSE(Click(BandX(band), 200));
        Move(BandX(band), 200 + dy);
        Frames(1);
        return Press(BandX(band), 200 + dy);
    }
    void SolveByPlay()
    {
        // From steps 0, 1, 2, 3, 4, 0 to 1, 0, 2, 4, 3, 1.
        const int slides[][2] = {{0, 40}, {1, -40}, {3, 40}, {4, -40}, {5, 40}};
        for (const auto& slide : slides)
        {
            ASSERT_FALSE(m_Bands->IsSolved());
            ASSERT_TRUE(Slide(slide[0], slide[1]));
            // Skipped after a drop that solves the board, so the caller sees the state as the drop
            // left it.
            if (!m_Bands->IsSolved())
                Frames(1);
        }
    }

    game::CBoardWithHolesGame* m_Bands = nullptr;
};

TEST_F(BoardWithHolesGameTest, BandsStandOnTheirStepsAndAreFoundByTheirWidth)
{
    OpenBoard();
    EXPECT_FLOAT_EQ(BandY(0), 133.0f);
    EXPECT_FLOAT_EQ(BandY(1), 193.0f);
    EXPECT_FLOAT_EQ(BandY(4), 301.0f);
    EXPECT_EQ(Object("band_3")->GetFlags(), qe::kObjectDisabled);
    struct SCase
    {
        CPoint point;
        int band;
    };
    // Bands are offsetY + 23 = 63 wide; the board is offsetX x 8 wide and offsetY x 8 high.
    const SCase cases[] = {{{162, 100}, 0}, {{163, 100}, 1},  {{99, 100}, -1}, {{150, 59}, -1},
                           {{477, 100}, 5}, {{478, 100}, -1}, {{150, 379}, 0}, {{150, 380}, -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_Bands->BandAt(c.point), c.band) << c.point.x << ", " << c.point.y;
}

TEST_F(BoardWithHolesGameTest, ABandFollowsTheMouseAndSnapsToTheNearestStep)
{
    OpenBoard();
    EXPECT_FALSE(Press(80, 200)) << "beside the board";
    EXPECT_FALSE(Click(BandX(1), 200));
    EXPECT_TRUE(m_Bands->IsCarrying());
    EXPECT_FALSE(CursorLocked()) << "a band does not lock the cursor";
    EXPECT_FLOAT_EQ(BandY(1), 193.0f) << "not lifted";
    // The band moves with the mouse, 60 lower gives 193 + 60 = 253, but it stops at its first and
    // last steps.
    Move(BandX(1), 260);
    Frames(1);
    EXPECT_FLOAT_EQ(BandY(1), 253.0f);
    EXPECT_EQ(Cursor(), 101);
    Move(BandX(1), 900);
    Frames(1);
    EXPECT_FLOAT_EQ(BandY(1), 313.0f) << "kept at its last step";
    Move(BandX(1), 200);
    Frames(1);
    EXPECT_FLOAT_EQ(BandY(1), 153.0f) << "kept at step 0";
    EXPECT_TRUE(Press(BandX(1), 200));
    EXPECT_EQ(m_Bands->GetStep(1), 0);
    EXPECT_EQ(Host().CountSound(kMoveSound), 1);

    EXPECT_TRUE(Slide(1, 59));
    EXPECT_EQ(m_Bands->GetStep(1), 1) << "59 below step 0 snaps one step on";
    EXPECT_FLOAT_EQ(BandY(1), 193.0f);
    EXPECT_TRUE(Slide(1, 60));
    EXPECT_EQ(m_Bands->GetStep(1), 3) << "60 below step 1 snaps two steps on";
}

TEST_F(BoardWithHolesGameTest, TheButtonsComeBeforeTheBandsAndLeavingPutsABandBack)
{
    OpenBoard();
    ASSERT_FALSE(Click(BandX(2), 200));
    // The text button takes a press even while a band is held, and the band stays held.
    EXPECT_TRUE(Press(1366 - 75, 768 - 180)) << "the text button";
    EXPECT_EQ(Host().m_Said, std::vector<int>{1203});
    EXPECT_TRUE(m_Bands->IsCarrying());
    Move(BandX(2), 300);
    Frames(1);
    // Leaving drops the held band back onto the step it was taken from; while away the hint points
    // at band_1, and on the board at hint_here.
    m_Level.Show("hall");
    EXPECT_FALSE(m_Bands->IsCarrying());
    EXPECT_FLOAT_EQ(BandY(2), 242.5f) << "back on step 2";
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(m_Bands->GetHintTarget(""), Object("band_1"));
    m_Level.Show("board");
    EXPECT_FALSE(Host().m_HintVisible);
    EXPECT_EQ(m_Bands->GetHintTarget(""), Object("hint_here"));
}

TEST_F(BoardWithHolesGameTest, TwelveDifferentSymbolsFinishWithTheCompletionSound)
{
    OpenBoard();
    // With profile value a7 set and 60 frames passed, the solve finishes at once and counts no
    // speed achievement.
    Host().m_Profile["a7"] = 1;
    Frames(60);
    SolveByPlay();
    EXPECT_TRUE(m_Bands->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 1);
    EXPECT_EQ(Host().m_SpeedAchievements, 0);
    EXPECT_FALSE(Press(BandX(0), 200)) << "solved: not handled";
}

// A solve straight after opening counts one speed achievement and does not finish until the host
// stops showing it and a frame runs; in the meantime presses are neither handled nor used to take
// a band.
TEST_F(BoardWithHolesGameTest, AFirstFastSolveWaitsForTheAchievementIgnoringPresses)
{
    OpenBoard();
    SolveByPlay();
    EXPECT_FALSE(m_Bands->IsSolved());
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(Press(BandX(0), 200)) << "waiting: not handled";
    EXPECT_FALSE(m_Bands->IsCarrying());
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(m_Bands->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 1);
}

} // namespace
