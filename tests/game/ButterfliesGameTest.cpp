// The butterflies: one flies into the empty place at a press, and the shines mark those home.

#include "game/minigames/puzzles/ButterfliesGame.h"
#include "quest/SceneObject.h"
#include "tests/game/ConservatoryPuzzleLevel.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using mvtest::CConservatoryPuzzleTest;

// Centres of the six places, indexed 0 to 5 as PressPlace and the puzzle take them. The tests
// treat 0 to 4 as a ring and 5 as its centre, and place 1 starts empty.
const CPoint kPlaces[] = {{256, 79}, {441, 215}, {370, 440}, {142, 434}, {71, 212}, {256, 260}};
constexpr const char* kFlySound = "locations_m06_cabinet_butterfly_move";
constexpr const char* kCompletedSound = "gui_mini_game_completed";

class ButterfliesGameTest : public CConservatoryPuzzleTest
{
protected:
    // Builds five pairs of shine and butterfly images on one texture and opens the puzzle with a
    // flight time of 400. In these tests one flight lasts twenty frames. Afterwards m_Case points
    // at the live puzzle.
    void OpenCase()
    {
        AddTexture("windows_button_minigame", 240, 40, 0xFF808080u);
        AddTexture("wings", 80, 60, 0xFF4060C0u);
        std::string objects;
        for (int i = 1; i <= 5; ++i)
            objects += Image("shine_" + std::to_string(i), "wings", 0, 0, 90, 70) +
                       Image("butterfly" + std::to_string(i), "wings", 0, 0, 80, 60);
        Open(objects, "minigame_m06_butterfies", {{"moveTime", "400"}, {"say_hint", "1203"}});
        m_Case = PuzzleAs<game::CButterfliesGame>();
        ASSERT_NE(m_Case, nullptr);
    }
    CPointF Butterfly(int n) const
    {
        return Object(("butterfly" + std::to_string(n)).c_str())->GetPosition();
    }
    bool Shines(int n) const
    {
        return !Object(("shine_" + std::to_string(n)).c_str())->HasFlags(qe::kObjectHidden);
    }
    // Presses the centre of a place and returns whether the puzzle swallowed the press; a press
    // that starts a flight is not swallowed.
    bool PressPlace(int place) { return Press(kPlaces[place].x, kPlaces[place].y); }
    // Plays the start layout to the solution in ten flights. Each of the first nine gets twenty
    // frames to land. The last is stepped one frame at a time, only until it lands, so the caller
    // sees the state right after the landing.
    void SolveByPlay()
    {
        for (int place : {0, 4, 5, 1, 2, 3, 5, 0, 1})
        {
            ASSERT_FALSE(PressPlace(place));
            Frames(20);
        }
        ASSERT_FALSE(PressPlace(5));
        for (int frame = 0; frame < 20 && m_Case->IsFlying(); ++frame)
            Frames(1);
    }

    // Set by OpenCase; null before it.
    game::CButterfliesGame* m_Case = nullptr;
};

TEST_F(ButterfliesGameTest, ActivatedBeforeInitTheButterfliesStillStartOnTheirPlaces)
{
    OpenCase();
    // Places hold butterflies 4, -, 1, 3, 2, 5.
    EXPECT_EQ(Butterfly(4), CPointF(256, 79));
    EXPECT_EQ(Butterfly(1), CPointF(370, 440));
    EXPECT_EQ(Butterfly(5), CPointF(256, 260));
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(Shines(n)) << n;
    struct SCase
    {
        int place;
        bool movable;
    };
    // With place 1 empty, its ring neighbours 0 and 2 and the centre 5 may fly, while 3 and 4 may
    // not.
    const SCase cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}, {5, true}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_Case->IsMovable(c.place), c.movable) << c.place;
    EXPECT_FALSE(Host().m_HintVisible);
}

TEST_F(ButterfliesGameTest, APressFliesAButterflyIntoTheEmptyPlaceAndWaitsForIt)
{
    OpenCase();
    // A press hits a place only when it lies less than 55 units from the centre: 55 misses, 54
    // hits.
    EXPECT_FALSE(Press(256 + 55, 79)) << "exactly 55 away misses";
    EXPECT_FALSE(m_Case->IsFlying());
    EXPECT_FALSE(Press(441, 215)) << "the empty place";
    EXPECT_FALSE(m_Case->IsFlying());
    EXPECT_FALSE(Press(256 + 54, 79)) << "a press on a place goes on to the scene";
    EXPECT_TRUE(m_Case->IsFlying());
    EXPECT_EQ(Host().CountSound(kFlySound), 1);
    Frames(5);
    // Place 0 (256, 79) to place 1 (441, 215) is a step of (185, 136). Five of the twenty frames
    // put the butterfly a quarter of the way along it.
    EXPECT_EQ(Butterfly(4), CPointF(256 + 185 * 0.25f, 79 + 136 * 0.25f));
    EXPECT_TRUE(PressPlace(2)) << "flying: handled, nothing else";
    Frames(15);
    EXPECT_FALSE(m_Case->IsFlying());
    EXPECT_EQ(Butterfly(4), CPointF(441, 215));
    // Occupants are 0-based butterfly indices: butterfly 4 reads 3, and the place it left reads
    // -1.
    EXPECT_EQ(m_Case->GetOccupant(1), 3);
    EXPECT_EQ(m_Case->GetOccupant(0), -1);
    // Only ring neighbours of the empty place, and the centre, may fly now.
    EXPECT_TRUE(m_Case->IsMovable(1));
    EXPECT_TRUE(m_Case->IsMovable(4));
    EXPECT_FALSE(m_Case->IsMovable(2));
}

TEST_F(ButterfliesGameTest, ShinesMarkButterfliesAtHomeAndGoWhenOneFliesOff)
{
    OpenCase();
    // Butterfly 5 comes home to place 4 on the third flight.
    for (int place : {0, 4})
    {
        ASSERT_FALSE(PressPlace(place));
        Frames(20);
    }
    // Place 0 to 1 moved butterfly 4, and place 4 to 0 moved butterfly 2. This press flies
    // butterfly 5 from the centre to place 4, its home, which reads as occupant 4.
    ASSERT_FALSE(PressPlace(5));
    Frames(19);
    EXPECT_FALSE(Shines(5)) << "not before the end of the flight";
    Frames(1);
    EXPECT_TRUE(Shines(5));
    EXPECT_EQ(m_Case->GetOccupant(4), 4);
    // Flying it off again clears the shine at the press itself, not at the landing.
    ASSERT_FALSE(PressPlace(4));
    EXPECT_FALSE(Shines(5)) << "gone as it leaves";
}

TEST_F(ButterfliesGameTest, LeavingMidFlightGivesTheHudBackAndTheFlightEndsOnReturn)
{
    OpenCase();
    ASSERT_FALSE(PressPlace(0));
    Frames(5);
    m_Level.Show("hall");
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(m_Case->GetHintTarget(""), Object("butterfly1"));
    m_Level.Show("board");
    EXPECT_FALSE(Host().m_HintVisible);
    // Five frames ran before leaving, and twenty more run here, so the flight has surely ended by
    // the check.
    Frames(20);
    EXPECT_EQ(Butterfly(4), CPointF(441, 215));
}

TEST_F(ButterfliesGameTest, HomeButterfliesFinishAfterTheAchievementWithTheCompletionSound)
{
    OpenCase();
    SolveByPlay();
    // The solve counts one speed achievement and then waits. Only clearing the host's
    // m_AchievementShowing and running one frame completes it, with one completion sound.
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(m_Case->IsSolved());
    EXPECT_TRUE(PressPlace(4)) << "waiting: handled, nothing else";
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(Shines(n)) << n;
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(m_Case->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 1);
}

} // namespace
