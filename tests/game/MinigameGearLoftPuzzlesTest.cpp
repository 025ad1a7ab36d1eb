#include "core/Log.h"
#include "core/Point.h"
#include "core/Random.h"
#include "game/minigames/puzzles/DartsBonusMinigame.h"
#include "game/minigames/puzzles/ElementMoveMinigame.h"
#include "game/minigames/puzzles/FerziBonusMinigame.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GrifonMinigame.h"
#include "game/minigames/puzzles/PaperPartsGame.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"
#include "tests/game/GearLoftPuzzleTables.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/game/PuzzleRoomTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;
using Arguments = std::vector<std::pair<std::string, std::string>>;

constexpr float kPi = 3.1415927f;

int g_Guid = 0;

std::string Guid()
{
    return "o" + std::to_string(++g_Guid);
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An image of the opaque test texture "tile" centred on (x, y), `size` units square.
std::string Image(const std::string& id, float x, float y, int size = 60, int flags = 0)
{
    return "<image id=\"" + id + "\" guid=\"" + Guid() + "\" object_flags=\"" + std::to_string(flags) +
           "\" image_id=\"tile\" offset=\"" + Number(x) + " " + Number(y) + "\" size=\"" +
           std::to_string(size) + " " + std::to_string(size) + "\"/>\n";
}

// A clip object with no clip behind it: it has no length.
std::string Clip(const std::string& id)
{
    return "<clip id=\"" + id + "\" guid=\"" + Guid() +
           "\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>\n";
}

std::string Area(const std::string& id, int x, int y, int size)
{
    return CMinigameQuestLevel::SquareArea(id, Guid(), x, y, size);
}

bool Hidden(const qe::CSceneObject* object)
{
    return object->HasFlags(qe::kObjectHidden);
}

// One puzzle of the gear loft in its room on top, through the minigame manager.
class GearLoftPuzzleTest : public mvtest::CPuzzleRoomTest
{
protected:
    void SetUp() override { StartScreen(60); }

    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(CPoint(x, y)); }
    bool Move(int x, int y)
    {
        mv::gui::CCursorManager::Instance().SetMousePosition(CPoint(x, y));
        return m_Level.Manager().OnMouseMove(CPoint(x, y));
    }
    // The pointer comes, a frame passes, it presses, and the game plays on for `after` ms.
    bool Click(int x, int y, int after = 0, int frame = 50)
    {
        Move(x, y);
        m_Level.Frame(frame);
        const bool handled = Press(x, y);
        Play(after, frame);
        return handled;
    }
    // Picks up at `from` and puts down at `to`: the two presses' results.
    std::pair<bool, bool> Carry(CPoint from, CPoint to)
    {
        const bool picked = Click(from.x, from.y);
        const bool put = Click(to.x, to.y);
        return {picked, put};
    }
    void Play(int ms, int frame = 50)
    {
        for (int t = 0; t < ms; t += frame)
            m_Level.Frame(frame);
    }
    // Picks up at the point and puts down there: the scrap is put down where it was.
    std::pair<bool, bool> PickAndPut(CPoint at)
    {
        const bool picked = Click(at.x, at.y);
        return {picked, Press(at.x, at.y)};
    }
    static bool CursorLocked() { return mv::gui::CCursorManager::Instance().IsLocked(); }
    static CPoint At(const qe::CSceneObject* object)
    {
        return CPoint(int(object->GetPosition().x), int(object->GetPosition().y));
    }
};

// --- Picture tiles ---

CPoint PlaceCentre(int place)
{
    return CPoint(40 + 60 * (place % 11), 60 + 60 * (place / 11));
}

std::string Tiles()
{
    std::string objects = Image("frame", 900, 600) + Image("net", 900, 600);
    for (int tile = 0; tile < game::GrifonMinigame::kTiles; ++tile)
    {
        const CPoint centre = PlaceCentre(tile);
        objects += Image("blue_" + std::to_string(tile + 1), float(centre.x), float(centre.y));
        objects += Image("gray_" + std::to_string(tile + 1), 1000, 600);
    }
    return objects;
}

int PlaceOfTile(const game::GrifonMinigame& puzzle, int tile)
{
    for (int place = 0; place < game::GrifonMinigame::kTiles; ++place)
    {
        if (puzzle.GetOrder().At(place) == tile)
            return place;
    }
    return -1;
}

TEST_F(GearLoftPuzzleTest, TilesStartGreyOffTheirPlacesAndPutBackDropsChangeNothing)
{
    auto* puzzle = Start<game::GrifonMinigame>("b05_grifon", Tiles());
    ASSERT_NE(puzzle, nullptr);
    for (int place = 0; place < game::GrifonMinigame::kTiles; ++place)
    {
        EXPECT_FALSE(puzzle->IsFixed(place)) << place;
        EXPECT_FALSE(Hidden(puzzle->GetGrey(place)));
        // Each grey tile lies on the place the order gives it.
        EXPECT_EQ(At(puzzle->GetGrey(puzzle->GetOrder().At(place))), PlaceCentre(place));
    }
    const std::vector<int> start = puzzle->GetOrder().GetOrder();
    // Dropped on its own place, outside every place, or carried out of the play area: put back.
    const CPoint drops[] = {PlaceCentre(0), CPoint(690, 500)};
    for (const CPoint& drop : drops)
    {
        EXPECT_EQ(Carry(PlaceCentre(0), drop), std::make_pair(true, true));
        EXPECT_EQ(puzzle->GetOrder().GetOrder(), start);
        EXPECT_FALSE(CursorLocked());
    }
    EXPECT_TRUE(Click(PlaceCentre(0).x, PlaceCentre(0).y));
    EXPECT_TRUE(CursorLocked());
    Move(710, 300);
    m_Level.Frame();
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(puzzle->GetOrder().GetOrder(), start);
    EXPECT_EQ(At(puzzle->GetGrey(start[0])), PlaceCentre(0));
    EXPECT_EQ(Host().CountSound("locations_m14_garden_hog_place_fish"), 6);
    EXPECT_FALSE(Click(900, 700));
}

TEST_F(GearLoftPuzzleTest, TilesSwapFixOnTheirPlacesAndSolveByClicks)
{
    auto* puzzle = Start<game::GrifonMinigame>("b05_grifon", Tiles());
    ASSERT_NE(puzzle, nullptr);
    // Place 11 holds tile 0 and place 0 tile 9: one swap fixes place 0 only.
    Carry(PlaceCentre(11), PlaceCentre(0));
    EXPECT_TRUE(puzzle->IsFixed(0));
    EXPECT_FALSE(Hidden(puzzle->GetColoured(0)));
    EXPECT_TRUE(Hidden(puzzle->GetGrey(0)));
    // A fixed place is neither picked up nor a target.
    EXPECT_FALSE(Click(PlaceCentre(0).x, PlaceCentre(0).y));
    Carry(PlaceCentre(1), PlaceCentre(0));
    EXPECT_EQ(puzzle->GetOrder().At(0), 0);
    // A swap that fixes two places: put tile p on place p where place p's tile belongs on the other.
    const int place9 = PlaceOfTile(*puzzle, 9);
    Carry(PlaceCentre(place9), PlaceCentre(9));
    for (int place = 0; place < game::GrifonMinigame::kTiles; ++place)
    {
        if (puzzle->IsFixed(place))
            continue;
        Carry(PlaceCentre(PlaceOfTile(*puzzle, place)), PlaceCentre(place));
    }
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(puzzle->IsSolved());
    Host().m_AchievementShowing = false;
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

TEST_F(GearLoftPuzzleTest, TwoTilesFixedByOneSwapAndASkipShowsAllColoured)
{
    auto* puzzle = Start<game::GrifonMinigame>("b05_grifon", Tiles());
    ASSERT_NE(puzzle, nullptr);
    // Bring tile 11 to place 0 and tile 0 to place 11: one swap then fixes both.
    Carry(PlaceCentre(PlaceOfTile(*puzzle, 11)), PlaceCentre(0));
    ASSERT_EQ(puzzle->GetOrder().At(0), 11);
    ASSERT_EQ(puzzle->GetOrder().At(11), 0);
    Carry(PlaceCentre(0), PlaceCentre(11));
    EXPECT_TRUE(puzzle->IsFixed(0));
    EXPECT_TRUE(puzzle->IsFixed(11));
    Click(PlaceCentre(2).x, PlaceCentre(2).y);
    puzzle->Solve();
    EXPECT_FALSE(CursorLocked());
    for (int tile = 0; tile < game::GrifonMinigame::kTiles; ++tile)
    {
        EXPECT_FALSE(Hidden(puzzle->GetColoured(tile)));
        EXPECT_TRUE(Hidden(puzzle->GetGrey(tile)));
    }
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(Click(PlaceCentre(2).x, PlaceCentre(2).y));
}

// --- Eight queens ---

CPoint SquareCentre(int column, int row)
{
    return CPoint(68 + 55 * column, 66 + 55 * row);
}

std::string Queens()
{
    std::string objects;
    for (int queen = 1; queen <= 8; ++queen)
    {
        const std::string name = "ferz" + std::to_string(queen);
        objects += Image(name, 600, 600, 55) + Image(name + "_shadow", 595, 610, 55) +
                   Image("shine" + std::to_string(queen), 600, 600, 71);
    }
    return objects;
}

TEST_F(GearLoftPuzzleTest, QueensStandOnTheBottomRowAndGlowOnlyUnattacked)
{
    auto* puzzle = Start<game::FerziBonusMinigame>("b15_ferzi", Queens());
    ASSERT_NE(puzzle, nullptr);
    for (int queen = 0; queen < 8; ++queen)
    {
        EXPECT_FLOAT_EQ(puzzle->GetQueen(queen)->GetPosition().x, 68.5f + 55.0f * float(queen));
        EXPECT_FLOAT_EQ(puzzle->GetQueen(queen)->GetPosition().y, 66.5f + 55.0f * 7.0f);
        EXPECT_FLOAT_EQ(puzzle->GetShadow(queen)->GetPosition().x, 68.5f + 55.0f * float(queen) - 5.0f);
        EXPECT_TRUE(Hidden(puzzle->GetShine(queen))) << "every queen shares row 7";
        EXPECT_FALSE(Hidden(puzzle->GetQueen(queen)));
    }
    struct SMove
    {
        CPoint press;
        CPoint drop;
        CPoint square;
    };
    const SMove moves[] = {
        // Dropped over another queen's image: back to its square.
        {SquareCentre(0, 7), SquareCentre(1, 7), {0, 7}},
        // Outside the board: back.
        {SquareCentre(0, 7), {505, 505}, {0, 7}},
        // Grabbed by its left edge and dropped with the pointer in column 0: its centre, and so the
        // queen, lands in column 1.
        {SquareCentre(0, 7) - CPoint(25, 0), {90, 231}, {1, 3}},
    };
    for (const SMove& move : moves)
    {
        EXPECT_EQ(Carry(move.press, move.drop), std::make_pair(true, true));
        EXPECT_EQ(puzzle->GetSquare(0), move.square);
    }
    EXPECT_EQ(Host().CountSound("locations_m14_garden_hog_place_fish"), 3);
    EXPECT_EQ(Host().CountSound("locations_bonus_b15_table_minigame_place"), 3);
    // Picked up and the close-up left: back on its square, the cursor and the HUD as they were.
    Click(SquareCentre(1, 3).x, SquareCentre(1, 3).y);
    Move(300, 300);
    m_Level.Frame();
    EXPECT_TRUE(CursorLocked());
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(Hidden(puzzle->GetShadow(0)));
    EXPECT_FLOAT_EQ(puzzle->GetQueen(0)->GetPosition().x, 68.5f + 55.0f);
    EXPECT_FLOAT_EQ(puzzle->GetQueen(0)->GetPosition().y, 66.5f + 55.0f * 3.0f);
}

TEST_F(GearLoftPuzzleTest, EightQueensSolveByClicks)
{
    auto* puzzle = Start<game::FerziBonusMinigame>("b15_ferzi", Queens());
    ASSERT_NE(puzzle, nullptr);
    const int rows[] = {0, 4, 7, 5, 2, 6, 1, 3};
    // A best time above this solve's: lowered, no achievement.
    Host().m_Profile["a7"] = 10;
    for (int queen = 0; queen < 8; ++queen)
    {
        if (rows[queen] != 7)
            Carry(SquareCentre(queen, 7), SquareCentre(queen, rows[queen]));
    }
    EXPECT_TRUE(puzzle->IsSolved());
    // Every queen glows: the shine a little up and left of its square.
    for (int queen = 0; queen < 8; ++queen)
    {
        EXPECT_FALSE(Hidden(puzzle->GetShine(queen)));
        EXPECT_TRUE(Hidden(puzzle->GetQueen(queen)));
        EXPECT_TRUE(Hidden(puzzle->GetShadow(queen)));
        EXPECT_FLOAT_EQ(puzzle->GetShine(queen)->GetPosition().x,
                        41.0f + 35.5f + 55.0f * float(queen) - 8.0f);
        EXPECT_FLOAT_EQ(puzzle->GetShine(queen)->GetPosition().y,
                        39.0f + 35.5f + 55.0f * float(rows[queen]) - 9.0f);
    }
    EXPECT_EQ(Host().m_SpeedAchievements, 0);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(Click(SquareCentre(0, 0).x, SquareCentre(0, 0).y));
}

// --- Element lever ---

CPoint SlotCentre(int slot)
{
    return CPoint(60 + 80 * slot, 200);
}

std::string Elements()
{
    std::string objects = Image("lever_up", 400, 400) + Image("lever_down", 400, 400, 60, 2);
    for (int slot = 1; slot <= 8; ++slot)
    {
        const CPoint centre = SlotCentre(slot - 1);
        objects += Image("element_" + std::to_string(slot), float(centre.x), float(centre.y), 40);
        objects += Image("but_pressed_" + std::to_string(slot), float(centre.x), 300, 20);
        for (int element = 1; element <= 8; ++element)
            objects += Clip("el_" + std::to_string(slot) + "_" + std::to_string(element));
    }
    return objects;
}

// The element each slot shows by its clips, or -1 when none or several.
std::vector<int> ShownElements(const game::CElementMoveMinigame& puzzle)
{
    std::vector<int> shown;
    for (int slot = 0; slot < 8; ++slot)
    {
        int element = -1;
        for (int e = 0; e < 8; ++e)
        {
            if (!Hidden(puzzle.GetSlotClip(slot, e)))
                element = element == -1 ? e : -2;
        }
        shown.push_back(element);
    }
    return shown;
}

TEST_F(GearLoftPuzzleTest, ElementsArePickedAndDroppedWithinStrictRadii)
{
    auto* puzzle = Start<game::CElementMoveMinigame>("m37_elements_move", Elements());
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(ShownElements(*puzzle), (std::vector<int>{5, 3, 7, 1, 6, 2, 0, 4}));
    struct SReach
    {
        int dx;
        bool picked;
    };
    // 25 units picks nothing; a pick-up is not handled, a drop is.
    for (const SReach& c : {SReach{24, true}, SReach{25, false}})
    {
        const CPoint press = SlotCentre(0) + CPoint(c.dx, 0);
        EXPECT_FALSE(Click(press.x, press.y));
        EXPECT_EQ(puzzle->GetState() == game::CElementMoveMinigame::kDragging, c.picked) << c.dx;
        if (!c.picked)
            continue;
        EXPECT_TRUE(CursorLocked());
        EXPECT_FALSE(Hidden(puzzle->GetElement(5)));
        EXPECT_EQ(ShownElements(*puzzle)[0], -1);
        // Dropped 35 units from slot 2: too far, unchanged.
        EXPECT_TRUE(Click(SlotCentre(1).x, SlotCentre(1).y + 35));
        EXPECT_EQ(puzzle->GetOrder().At(0), 5);
        EXPECT_TRUE(Hidden(puzzle->GetElement(5)));
        EXPECT_FALSE(CursorLocked());
    }
    // Within 35 of slot 2 (34 away): swapped; the element's own slot is never a target.
    EXPECT_EQ(Carry(SlotCentre(0), SlotCentre(1) + CPoint(0, 34)), std::make_pair(false, true));
    EXPECT_EQ(puzzle->GetOrder().At(0), 3);
    EXPECT_EQ(puzzle->GetOrder().At(1), 5);
    Carry(SlotCentre(0), SlotCentre(0));
    EXPECT_EQ(puzzle->GetOrder().At(0), 3);
    EXPECT_EQ(ShownElements(*puzzle), (std::vector<int>{3, 5, 7, 1, 6, 2, 0, 4}));
    EXPECT_EQ(Host().CountSound("locations_m27_experiments_room_minigame_weight_take"), 3);
    EXPECT_EQ(Host().CountSound("locations_m27_experiments_room_minigame_weight_place"), 3);
    // Carried out of the play area: put back on its slot, the cursor free.
    Click(SlotCentre(2).x, SlotCentre(2).y);
    Move(720, 200);
    m_Level.Frame();
    EXPECT_EQ(puzzle->GetState(), game::CElementMoveMinigame::kIdle);
    EXPECT_FALSE(CursorLocked());
    // Picked up and the close-up left: the element back in its slot, the cursor free.
    Click(SlotCentre(2).x, SlotCentre(2).y);
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(ShownElements(*puzzle)[2], 7);
    EXPECT_TRUE(Hidden(puzzle->GetElement(7)));
    EXPECT_EQ(At(puzzle->GetElement(7)), SlotCentre(2));
}

TEST_F(GearLoftPuzzleTest, TheLeverCycleDimsRightSlotsAndTestsTheOrder)
{
    auto* puzzle = Start<game::CElementMoveMinigame>("m37_elements_move", Elements());
    ASSERT_NE(puzzle, nullptr);
    // Slot 1 gets element 1 (it stood in slot 7).
    Carry(SlotCentre(6), SlotCentre(0));
    ASSERT_EQ(puzzle->GetOrder().At(0), 0);
    EXPECT_TRUE(Click(400, 400));
    EXPECT_EQ(puzzle->GetState(), game::CElementMoveMinigame::kLeverCycle);
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_lever"), 1);
    // A press during the cycle is not handled.
    EXPECT_FALSE(Click(SlotCentre(1).x, SlotCentre(1).y));
    Play(400, 100);
    EXPECT_TRUE(Hidden(puzzle->GetIndicator(0))) << "dimmed past 400 ms";
    EXPECT_FALSE(Hidden(puzzle->GetIndicator(1)));
    Play(400, 100);
    EXPECT_FALSE(Hidden(puzzle->GetIndicator(0))) << "lit again once tested";
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_lever"), 2);
    Play(400, 100);
    EXPECT_EQ(puzzle->GetState(), game::CElementMoveMinigame::kIdle);
    // Arranged right, the elements do nothing until the lever's cycle tests them.
    for (int slot = 0; slot < 8; ++slot)
    {
        for (int from = slot + 1; from < 8 && puzzle->GetOrder().At(slot) != slot; ++from)
        {
            if (puzzle->GetOrder().At(from) == slot)
                Carry(SlotCentre(from), SlotCentre(slot));
        }
    }
    EXPECT_TRUE(puzzle->GetOrder().IsAllHome());
    EXPECT_FALSE(puzzle->IsSolved());
    Host().m_Profile["a7"] = 5;
    Click(400, 400, 900, 100);
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

TEST_F(GearLoftPuzzleTest, AShortLeverCycleNeverTestsAndIsWarnedOf)
{
    mvtest::CLogCapture log;
    auto* puzzle = Start<game::CElementMoveMinigame>("m37_elements_move", Elements(), {{"anim_time", "400"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_NE(log.Text().find("anim_time 400"), std::string::npos);
    puzzle->Solve();
    EXPECT_TRUE(puzzle->IsSolved());
}

// --- Gear train ---

constexpr int kGearX[] = {80, 150, 220, 290, 360, 430, 500, 570, 640};

std::string Gears()
{
    std::string objects = Image("gear_static_1", 20, 250) + Image("gear_static_2", 690, 250) +
                          Clip("anim_turning_down") + Clip("anim_turning_up") + Image("frame", 900, 600) +
                          Area("area_lever", 300, 420, 60);
    for (int gear = 1; gear <= 9; ++gear)
    {
        // Odd sizes sit half a unit off the axle.
        objects += Image("gear_" + std::to_string(gear), float(kGearX[gear - 1]), 250, 41 + 2 * (gear % 3));
        if (gear != 9)
            objects += Image("gear_" + std::to_string(gear) + "_shadow", float(kGearX[gear - 1]) - 3, 255);
    }
    return objects;
}

TEST_F(GearLoftPuzzleTest, GearsFitTheirAxleOrAGearOfTheirSize)
{
    const std::vector<int> start = {4, 6, 5, 3, 2, 8, 0, 1, 7};
    std::vector<int> fitting;
    for (int axle = 0; axle < 9; ++axle)
    {
        if (game::GearsMinigame::Fits(start[axle], axle))
            fitting.push_back(axle + 1);
    }
    EXPECT_EQ(fitting, (std::vector<int>{2, 4}));
    for (const auto& pair : {std::make_pair(1, 6), std::make_pair(2, 8), std::make_pair(3, 7)})
    {
        EXPECT_TRUE(game::GearsMinigame::Fits(pair.first, pair.second));
        EXPECT_TRUE(game::GearsMinigame::Fits(pair.second, pair.first));
    }
    EXPECT_FALSE(game::GearsMinigame::Fits(0, 4));
    EXPECT_NEAR(game::GearsMinigame::DrivingAngle(1500, 3000), -3 * kPi / 4, 1e-5);
}

TEST_F(GearLoftPuzzleTest, GearsSwapOnAxlesAndTheTrainTurnsToTheFirstWrongGear)
{
    auto* puzzle = Start<game::GearsMinigame>("m40_gears", Gears());
    ASSERT_NE(puzzle, nullptr);
    // Gear 5 (0-based 4, 45 units) stands on axle 1, half a unit off.
    EXPECT_FLOAT_EQ(puzzle->GetGear(4)->GetPosition().x, float(kGearX[0]) + 0.5f);
    EXPECT_FLOAT_EQ(puzzle->GetGear(0)->GetPosition().x, float(kGearX[6]) + 0.5f);
    // Gear 1 onto axle 1: a swap; onto its own axle or far away: unchanged (the sound plays).
    EXPECT_EQ(Carry(CPoint(kGearX[6], 250), CPoint(kGearX[0] + 30, 250)), std::make_pair(true, true));
    EXPECT_EQ(puzzle->GetOrder().At(0), 0);
    EXPECT_EQ(puzzle->GetOrder().At(6), 4);
    Carry(CPoint(kGearX[0], 250), CPoint(kGearX[0], 250));
    Carry(CPoint(kGearX[0], 250), CPoint(kGearX[0], 350));
    EXPECT_EQ(puzzle->GetOrder().At(0), 0);
    EXPECT_EQ(Host().CountSound("locations_m27_experiments_room_minigame_weight_place"), 3);
    // Axles 1 and 2 fit now: the lever turns them and stops at axle 3.
    EXPECT_TRUE(Click(330, 450));
    Play(1500, 50);
    ASSERT_EQ(puzzle->GetState(), game::GearsMinigame::kTurning);
    EXPECT_FALSE(Click(kGearX[2], 250)) << "no press while the train turns";
    const float a = puzzle->GetDriving()->GetAngle() / -1.5f;
    EXPECT_NEAR(puzzle->GetGear(0)->GetAngle(), 2.0f * a, 1e-4);
    EXPECT_NEAR(puzzle->GetGear(6)->GetAngle(), -1.0f * a, 1e-4);
    EXPECT_FLOAT_EQ(puzzle->GetGear(5)->GetAngle(), 0.0f);
    EXPECT_FLOAT_EQ(puzzle->GetDriven()->GetAngle(), 0.0f);
    Play(2000, 50);
    EXPECT_EQ(puzzle->GetState(), game::GearsMinigame::kIdle);
    EXPECT_FLOAT_EQ(puzzle->GetGear(0)->GetAngle(), 0.0f);
    EXPECT_EQ(Host().CountSound("locations_m17_boiler_room_lever"), 2);
    EXPECT_EQ(Host().CountSound("locations_m40_port_gears_rotate"), 1);
}

TEST_F(GearLoftPuzzleTest, TheLeverSolvesARightTrainOnceItIsDownLoweringOnlyTheBestTime)
{
    auto* puzzle = Start<game::GearsMinigame>("m40_gears", Gears());
    ASSERT_NE(puzzle, nullptr);
    Host().m_Profile["a7"] = 15;
    // Fix every axle except those a gear of the same size already fits.
    for (int axle = 0; axle < 9; ++axle)
    {
        const auto& order = puzzle->GetOrder().GetOrder();
        if (game::GearsMinigame::Fits(order[axle], axle))
            continue;
        for (int from = 0; from < 9; ++from)
        {
            if (from != axle && game::GearsMinigame::Fits(order[from], axle) &&
                !game::GearsMinigame::Fits(order[from], from))
            {
                Carry(CPoint(kGearX[from], 250), CPoint(kGearX[axle], 250));
                break;
            }
        }
    }
    ASSERT_TRUE(puzzle->IsTrainRight());
    EXPECT_TRUE(Click(330, 450));
    EXPECT_FALSE(puzzle->IsSolved()) << "the lever goes down first";
    for (int frame = 0; frame < 100 && !puzzle->IsSolved(); ++frame)
        Play(50);
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().m_SpeedAchievements, 0);
    EXPECT_LT(Host().m_Profile["a7"], 15);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(Click(kGearX[0], 250));
}

TEST_F(GearLoftPuzzleTest, LeavingWithAGearCarriedPutsItBack)
{
    auto* puzzle = Start<game::GearsMinigame>("m40_gears", Gears());
    ASSERT_NE(puzzle, nullptr);
    const mv::core::CPointF home = puzzle->GetGear(4)->GetPosition();
    Click(kGearX[0], 250);
    Move(kGearX[0] + 40, 300);
    m_Level.Frame();
    EXPECT_TRUE(CursorLocked());
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FLOAT_EQ(puzzle->GetGear(4)->GetPosition().x, home.x);
    EXPECT_FLOAT_EQ(puzzle->GetGear(4)->GetPosition().y, home.y);
}

// --- Darts ---

// Segment n's single, double and triple areas lie in three rows; the bulls to the right.
CPoint SegmentCentre(int segment, int factor)
{
    return CPoint(15 + 20 * (segment - 1), 25 + 20 * (factor - 1));
}

std::string Board()
{
    std::string objects = Area("area_50", 440, 20, 10) + Area("area_25", 440, 40, 10) +
                          Image("pricel", 600, 600) + Clip("darts_score") + Clip("dart_left") + Clip("win") +
                          Clip("lose");
    for (int dart = 1; dart <= 5; ++dart)
        objects += Clip("dart_shoot" + std::to_string(dart));
    for (int segment = 1; segment <= 20; ++segment)
    {
        const std::string id = (segment < 10 ? "area_0" : "area_") + std::to_string(segment);
        const std::string suffixes[] = {"", "_x2", "_x3"};
        for (int factor = 1; factor <= 3; ++factor)
        {
            const CPoint centre = SegmentCentre(segment, factor);
            objects += Area(id + suffixes[factor - 1], centre.x - 5, centre.y - 5, 10);
        }
    }
    return objects;
}

TEST_F(GearLoftPuzzleTest, DartSpreadAndScores)
{
    EXPECT_FLOAT_EQ(game::DartsBonusMinigame::Spread(0), -1.0f);
    EXPECT_NEAR(game::DartsBonusMinigame::Spread(32767), 1.000061f, 1e-6);
    auto* puzzle = Start<game::DartsBonusMinigame>("b06_darts", Board());
    ASSERT_NE(puzzle, nullptr);
    struct SScore
    {
        CPoint point;
        int points;
    };
    const SScore cases[] = {
        {SegmentCentre(7, 1), 7}, {SegmentCentre(20, 2), 40}, {SegmentCentre(9, 3), 27},
        {CPoint(445, 25), 50},    {CPoint(445, 45), 25},      {CPoint(300, 300), 0},
    };
    for (const SScore& c : cases)
        EXPECT_EQ(puzzle->ScoreAt(c.point), c.points) << c.point.x << "," << c.point.y;
}

TEST_F(GearLoftPuzzleTest, DartsLandAtThePressWithoutSwayAndASetIsWonExactly)
{
    auto* puzzle = Start<game::DartsBonusMinigame>("b06_darts", Board(), {{"min_points", "61"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(CursorLocked());
    EXPECT_EQ(puzzle->GetThrowLength(), 3000);
    // The test point lies 3 units below the landing point: y 19 lands in the row 20..30.
    const CPoint single20 = SegmentCentre(20, 1) - CPoint(0, 6);
    EXPECT_TRUE(Click(single20.x, single20.y));
    EXPECT_EQ(puzzle->GetState(), game::DartsBonusMinigame::kThrowing);
    EXPECT_FLOAT_EQ(puzzle->GetHit().x, float(single20.x));
    EXPECT_FLOAT_EQ(puzzle->GetHit().y, float(single20.y));
    EXPECT_EQ(puzzle->GetLastPoints(), 20);
    EXPECT_TRUE(Click(300, 300)) << "kept, but a 3 s flight outlasts a player's pace";
    Play(3000);
    EXPECT_EQ(puzzle->GetTotal(), 20);
    EXPECT_EQ(puzzle->GetDartIndex(), 1);
    for (const CPoint& p : {SegmentCentre(20, 1), SegmentCentre(20, 1), SegmentCentre(1, 1)})
        Click(p.x, p.y, 3000);
    EXPECT_EQ(puzzle->GetTotal(), 61);
    // 61 after four darts: the fifth must score nothing.
    Click(300, 300, 3000);
    EXPECT_EQ(Host().CountSound("locations_bonus_b06_poker_cabin_dart"), 5);
    EXPECT_FALSE(puzzle->IsLost());
    Play(100);
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

// The game left mid-set clears the darts with their level: the pointer they hid shows again.
TEST_F(GearLoftPuzzleTest, DartsClearedWithTheirLevelMidSetGiveThePointerBack)
{
    ASSERT_NE(Start<game::DartsBonusMinigame>("b06_darts", Board()), nullptr);
    ASSERT_TRUE(CursorLocked());
    m_Level.Manager().Clear();
    EXPECT_FALSE(CursorLocked());
}

// The sight stands over the whole close-up, and a dart thrown beside the board scores nothing.
TEST_F(GearLoftPuzzleTest, ADartBesideTheBoardIsThrownAndScoresNothing)
{
    auto* puzzle = Start<game::DartsBonusMinigame>("b06_darts", Board());
    ASSERT_NE(puzzle, nullptr);
    int thrown = 0;
    for (const CPoint& beside : {CPoint(600, 600), CPoint(1000, 100)})
    {
        Move(beside.x, beside.y);
        EXPECT_TRUE(CursorLocked()) << beside.x << "," << beside.y;
        EXPECT_TRUE(Click(beside.x, beside.y, 3000)) << beside.x << "," << beside.y;
        EXPECT_EQ(puzzle->GetDartIndex(), ++thrown);
        EXPECT_EQ(puzzle->GetLastPoints(), 0);
    }
    EXPECT_EQ(puzzle->GetTotal(), 0);
    EXPECT_EQ(Host().CountSound("locations_bonus_b06_poker_cabin_dart"), 2);
}

TEST_F(GearLoftPuzzleTest, ADartOverTheTargetLosesTheSetAtOnce)
{
    mv::core::SeedRand(7);
    auto* puzzle = Start<game::DartsBonusMinigame>("b06_darts", Board());
    ASSERT_NE(puzzle, nullptr);
    Click(SegmentCentre(20, 3).x, SegmentCentre(20, 3).y, 3000);
    Click(SegmentCentre(1, 2).x, SegmentCentre(1, 2).y, 3000);
    EXPECT_EQ(puzzle->GetTotal(), 62);
    Play(100);
    EXPECT_TRUE(puzzle->IsLost());
    EXPECT_EQ(puzzle->GetDartIndex(), 0) << "a new set";
    EXPECT_EQ(puzzle->GetState(), game::DartsBonusMinigame::kAiming);
    EXPECT_FALSE(puzzle->IsSolved());
}

TEST_F(GearLoftPuzzleTest, TheSightSwaysAndSpreadsTheThrow)
{
    mv::core::SeedRand(3);
    auto* puzzle = Start<game::DartsBonusMinigame>(
        "b06_darts", Board(), {{"scaleK1", "0.5"}, {"scale_cursor_X1", "0.25"}, {"max_cursor_offset", "40"}});
    ASSERT_NE(puzzle, nullptr);
    Move(200, 200);
    Play(1000, 100);
    // One second in: sin(2π · 0.25) = 1 across, the breathing |sin(π)| + |sin(π/2 · 0)| about 0.
    EXPECT_NEAR(puzzle->GetSway().x, 20.0f, 0.05);
    EXPECT_NEAR(puzzle->GetSway().y, 0.0f, 1e-3);
    const float scale = puzzle->GetSightScale();
    Press(200, 200);
    const mv::core::CPointF hit = puzzle->GetHit();
    EXPECT_NEAR(hit.x, 220.0f, scale * 20.0f + 0.05);
    EXPECT_NEAR(hit.y, 200.0f, scale * 20.0f + 1e-3);
}

// --- Torn paper ---

std::string Scraps(float offsetX)
{
    std::string objects = Area("area_back", 1200, 50, 60);
    for (int scrap = 0; scrap < game::CPaperPartsGame::kScraps; ++scrap)
    {
        const mv::core::CPointF& target = mvtest::kLetterTargets[size_t(scrap)];
        objects += Image("part" + std::to_string(scrap + 1), target.x + offsetX, target.y, 20);
    }
    return objects;
}

// A scrap 10 units right of its place is taken there.
CPoint Near(int scrap)
{
    const mv::core::CPointF& target = mvtest::kLetterTargets[size_t(scrap)];
    return CPoint(int(target.x) + 10, int(target.y));
}

// Each scrap carried from 50 units right of its place onto it snaps there exactly, in full colour.
TEST_F(GearLoftPuzzleTest, EveryScrapCarriedOntoItsPlaceIsFixedThere)
{
    auto* puzzle = Start<game::CPaperPartsGame>("m07_paper", Scraps(50.0f));
    ASSERT_NE(puzzle, nullptr);
    for (int scrap = 0; scrap < game::CPaperPartsGame::kScraps; ++scrap)
    {
        const mv::core::CPointF& target = mvtest::kLetterTargets[size_t(scrap)];
        Carry(CPoint(int(target.x) + 50, int(target.y)), CPoint(int(target.x), int(target.y)));
        EXPECT_TRUE(puzzle->IsFixed(scrap)) << scrap;
        EXPECT_EQ(puzzle->GetScrap(scrap)->GetPosition(), target) << scrap;
        EXPECT_EQ(puzzle->GetScrap(scrap)->GetColor().ToARGB(), 0xFFFFFFFFu) << scrap;
    }
}

TEST_F(GearLoftPuzzleTest, ScrapsSnapWithinTheDistanceOnly)
{
    struct SSnap
    {
        float offset;
        bool fixed;
    };
    for (const SSnap& c : {SSnap{10.0f, true}, SSnap{10.01f, false}})
    {
        auto* puzzle = Start<game::CPaperPartsGame>("m07_paper", Scraps(c.offset));
        ASSERT_NE(puzzle, nullptr);
        EXPECT_FALSE(Host().m_InventoryActive);
        EXPECT_EQ(puzzle->GetScrap(0)->GetColor().ToARGB(), 0xFF808080u);
        EXPECT_EQ(PickAndPut(Near(0)), std::make_pair(true, true));
        EXPECT_EQ(puzzle->IsFixed(0), c.fixed) << c.offset;
        EXPECT_EQ(puzzle->GetScrap(0)->GetColor().ToARGB(), c.fixed ? 0xFFFFFFFFu : 0xFF808080u);
        EXPECT_FLOAT_EQ(puzzle->GetScrap(0)->GetDepth(), c.fixed ? -1.0f : 0.19f);
        // A fixed scrap is never picked up again.
        EXPECT_EQ(Click(Near(0).x, Near(0).y), !c.fixed);
    }
}

TEST_F(GearLoftPuzzleTest, ACarriedScrapFollowsAndIsRefusedAtTheFrame)
{
    auto* puzzle = Start<game::CPaperPartsGame>("m07_paper", Scraps(100.0f));
    ASSERT_NE(puzzle, nullptr);
    const CPoint start = Near(0) + CPoint(90, 0);
    Click(start.x, start.y);
    ASSERT_EQ(puzzle->GetDragged(), 0);
    Move(start.x - 30, start.y + 40);
    m_Level.Frame();
    EXPECT_FLOAT_EQ(puzzle->GetScrap(0)->GetPosition().x, 402.5f + 70.0f);
    EXPECT_FLOAT_EQ(puzzle->GetScrap(0)->GetPosition().y, 167.0f + 40.0f);
    // The back area takes the scrap home, not handled.
    EXPECT_FALSE(Click(1230, 80));
    EXPECT_EQ(puzzle->GetDragged(), -1);
    EXPECT_FLOAT_EQ(puzzle->GetScrap(0)->GetPosition().x, 502.5f);
    // Carried up against the top of the frame: home again, put down there.
    Click(start.x, start.y);
    Move(start.x, 25);
    m_Level.Frame();
    EXPECT_EQ(puzzle->GetDragged(), -1);
    EXPECT_FLOAT_EQ(puzzle->GetScrap(0)->GetPosition().y, 167.0f);
    EXPECT_EQ(Host().CountSound("locations_m07_library_paper_put"), 1);
    struct SAllowed
    {
        mv::core::CPointF position;
        bool allowed;
    };
    const mv::core::CPointF size(40, 40);
    for (const SAllowed& c :
         {SAllowed{{70, 400}, true}, SAllowed{{69, 400}, false}, SAllowed{{1280, 400}, true},
          SAllowed{{1281, 400}, false}, SAllowed{{400, 40}, true}, SAllowed{{400, 39}, false},
          SAllowed{{139, 599}, false}, SAllowed{{140, 599}, true}, SAllowed{{139, 598}, true},
          SAllowed{{1060, 599}, true}, SAllowed{{1061, 599}, false}})
        EXPECT_EQ(game::CPaperPartsGame::IsAllowed(c.position, size, 768), c.allowed)
            << c.position.x << "," << c.position.y;
}

// The letter shown where the game shows its close-up: smaller than the screen, inside its frame, so
// the hint button's lowest rows lie below the scene.
TEST_F(GearLoftPuzzleTest, TheLastScrapDuringTheAchievementAndTheHintButtonCompleteOnce)
{
    auto* puzzle = Start<game::CPaperPartsGame>("m07_paper", Scraps(5.0f));
    ASSERT_NE(puzzle, nullptr);
    m_Level.ShowAsCloseUp("room");
    const auto onScreen = [this](CPoint scenePoint)
    {
        const mv::core::CPointF at = m_Level.CloseUpView().SceneToView(mv::core::CPointF(scenePoint));
        return CPoint(int(at.x), int(at.y));
    };
    Host().m_QuickHint = true;
    for (int scrap = 0; scrap < game::CPaperPartsGame::kScraps; ++scrap)
        PickAndPut(onScreen(Near(scrap) - CPoint(5, 0)));
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 0);
    // The text button still speaks while waiting; the ready hint button finishes at once.
    EXPECT_TRUE(Press(1366 - 75, 768 - 180));
    EXPECT_EQ(Host().m_Said, std::vector<int>{375});
    const CPoint lowestRows(1366 - 20, 768 - 10);
    ASSERT_GE(m_Level.CloseUpView().ViewToScene(mv::core::CPointF(lowestRows)).y, 768.0f)
        << "below the scene";
    EXPECT_TRUE(Press(lowestRows.x, lowestRows.y));
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_TRUE(Host().m_InventoryActive);
    Host().m_AchievementShowing = false;
    Play(200);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(m_Level.Level().IsScriptBusy());
}

// With a scrap in hand the text button still speaks, and the ready hint button solves the letter:
// the scrap in hand is laid on its place with the others, not dropped where it was picked up.
TEST_F(GearLoftPuzzleTest, WithAScrapInHandTheButtonsComeBeforeThePutDown)
{
    auto* puzzle = Start<game::CPaperPartsGame>("m07_paper", Scraps(50.0f));
    ASSERT_NE(puzzle, nullptr);
    const CPoint home = Near(2) + CPoint(40, 0);
    Click(home.x, home.y);
    ASSERT_EQ(puzzle->GetDragged(), 2);
    EXPECT_EQ(puzzle->GetCarried().GetTile(), puzzle->GetScrap(2));
    EXPECT_TRUE(Press(1366 - 75, 768 - 180));
    EXPECT_EQ(Host().m_Said, std::vector<int>{375});
    EXPECT_EQ(puzzle->GetDragged(), 2) << "still in hand";
    Host().m_QuickHint = true;
    Move(300, 300);
    m_Level.Frame();
    EXPECT_TRUE(Press(1366 - 20, 768 - 20));
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(puzzle->GetScrap(2)->GetPosition().x, 671.0f);
    EXPECT_FLOAT_EQ(puzzle->GetScrap(2)->GetPosition().y, 164.5f);
    EXPECT_EQ(Host().CountSound("locations_m07_library_paper_put"), 0);
}

TEST_F(GearLoftPuzzleTest, PaperSolveIsSilentAndLeavingPutsTheScrapBack)
{
    auto* puzzle = Start<game::CPaperPartsGame>("m07_paper", Scraps(50.0f));
    ASSERT_NE(puzzle, nullptr);
    Click(Near(3).x + 40, Near(3).y);
    Move(Near(3).x + 60, Near(3).y + 20);
    m_Level.Frame();
    m_Level.Show("hall");
    EXPECT_TRUE(Host().m_InventoryActive);
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(puzzle->GetScrap(3)->GetPosition().x, 792.5f + 50.0f);
    m_Level.Show("room");
    puzzle->Solve();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 0);
}

} // namespace
