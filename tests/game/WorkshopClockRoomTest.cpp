// The workshop's clock room played as a player plays it: eight close-ups of turning wheels, discs,
// rings and hands, each solved with the player's clicks at a fixed time step and each lighting its
// lamp on the room's board; all eight light the room's lamp in the hall. One demo load serves every
// case.

#include "tests/game/WorkshopGame.h"

#include "tests/game/ClockRoomSolutions.h"
#include "tests/game/DemoPictures.h"

#include "game/minigames/puzzles/AnimalCode.h"
#include "game/minigames/puzzles/BagCode01Game.h"
#include "game/minigames/puzzles/BonusArrrowClockMinigame.h"
#include "game/minigames/puzzles/CircleCode02Game.h"
#include "game/minigames/puzzles/CirclesWithHolesMinigame.h"
#include "game/minigames/puzzles/FourStonesMove.h"
#include "game/minigames/puzzles/MansRotateMinigame.h"
#include "game/minigames/puzzles/MinigameCircles.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;
using mvtest::Joined;
using mvtest::Times;
using namespace mvtest::clockroom;

constexpr int kHand = 101;
const char* const kRoom = "l3_clock_room";

class CWorkshopClockRoomTest : public mvtest::CWorkshopFastSolveTest
{
protected:
    void SetUp() override
    {
        CWorkshopFastSolveTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom(kRoom));
    }

    bool RoomLampLit(int n) { return Shown(kRoom, "lamp_" + std::to_string(n)); }
    static int Brightness(uint32_t colour) { return Red(colour) + Green(colour) + Blue(colour); }
    // The base of the room's lamp n (1 to 8) as the player sees it: grey while dark, yellow when lit.
    uint32_t RoomLampBase(int n) { return Workshop().PixelOnTop(1165, 163 + 55 * (n - 1)); }
    // How far two colours lie apart, channel by channel.
    static int Distance(uint32_t a, uint32_t b)
    {
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        return sum;
    }
    int CursorOver(int x, int y)
    {
        const mv::core::CPoint at = Workshop().OnTop(x, y);
        Workshop().Game().PlayerMove(at.x, at.y);
        Workshop().Idle(40);
        return mv::gui::CCursorManager::Instance().GetCursor();
    }
    // Presses the first click of a move (its answer returned), then plays the rest.
    bool PressThenPlay(const SClicks& clicks)
    {
        const bool handled = Workshop().Press(clicks.front().x, clicks.front().y);
        Workshop().Idle(clicks.front().after);
        Workshop().Play(SClicks(clicks.begin() + 1, clicks.end()));
        return handled;
    }
    bool Solve(const SCloseUp& closeUp) { return Workshop().SolveCloseUp(closeUp, Solution(closeUp)); }
    // How bright the clock's lamp of mark m burns: it stands on a circle of 205 around (360, 245), m
    // twelfths clockwise from the top; the top one stands lower, clear of the title.
    static int ClockLampBrightness(int m)
    {
        const double a = 3.14159265358979 / 6 * m;
        const double radius = m == 0 ? 183 : 205;
        return Brightness(
            Workshop().PixelOnTop(360 + int(radius * std::sin(a)), 245 - int(radius * std::cos(a))));
    }
    // Where the safe's ring (1 outermost) stands in its clip of one full turn, in ms.
    static int RingTime(int ring)
    {
        auto* clip = dynamic_cast<qe::CClipObject*>(
            Workshop().FindScene(kSafe.m_Scene)->FindObject(("circle" + std::to_string(ring)).c_str()));
        return clip ? clip->GetClip().GetObjects().front()->GetLocalTime() : -1;
    }
};

TEST_F(CWorkshopClockRoomTest, TheRoomHasEightCloseUpsEachAPuzzleAndItsLampsAreDark)
{
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(RoomLampLit(n)) << n;
    ExpectEachCloseUpHoldsAPuzzle(kRoom, kCloseUps);
}

// The chest and the bag: plain code locks whose presses on a wheel are handled.
TEST_F(CWorkshopClockRoomTest, TheChestAndTheBagOpenOnTheirCodes)
{
    ASSERT_TRUE(Open(kChest));
    auto* chest = Workshop().PuzzleAs<game::AnimalCode>();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(Hud().GetHintButton()->IsLocked());
    EXPECT_EQ(CursorOver(310, 220), kHand);
    EXPECT_FALSE(Workshop().Press(360, 400)) << "a press on no wheel";
    EXPECT_TRUE(PressThenPlay(Solution(kChest)));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kChest.m_Block));
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(1));

    ASSERT_TRUE(Open(kBag));
    auto* bag = Workshop().PuzzleAs<game::CBagCode01Game>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetCode(), (std::vector<int>{3, 2, 5, 4}));
    EXPECT_EQ(bag->GetPosition(2), 3);
    EXPECT_TRUE(PressThenPlay(Solution(kBag)));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kBag.m_Block));
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(5));
}

// The tavern sign and the star chart turn their discs by angle; neither reports a turning press.
TEST_F(CWorkshopClockRoomTest, TheTavernDiscsAndTheStarDisksTurnByAngle)
{
    ASSERT_TRUE(Open(kTavernSign));
    auto* tavern = Workshop().PuzzleAs<game::CirclesWithHolesMinigame>();
    ASSERT_NE(tavern, nullptr);
    EXPECT_FALSE(Hud().GetHintButton()->IsVisible()) << "the full frame hides the HUD's hint";
    EXPECT_FLOAT_EQ(Workshop().FindScene(kTavernSign.m_Scene)->FindObject("circle_2")->GetAngle(),
                    1.2666371f);
    EXPECT_FALSE(PressThenPlay(Solution(kTavernSign)));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kTavernSign.m_Block));
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(2));

    ASSERT_TRUE(Open(kStarChart));
    EXPECT_FALSE(PressThenPlay(Times(1, StarDisk(1))));
    EXPECT_FLOAT_EQ(Workshop().FindScene(kStarChart.m_Scene)->FindObject("1")->GetAngle(), 1.5707964f);
    Workshop().Play(Joined({Times(2, StarDisk(1)), Times(3, StarDisk(2)), Times(2, StarDisk(3))}));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kStarChart.m_Block));
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(4));
}

TEST_F(CWorkshopClockRoomTest, TheStonesSlideBackAndForthAndTheTableCirclesTurn)
{
    ASSERT_TRUE(Open(kStoneSlab));
    auto* stones = Workshop().PuzzleAs<game::FourStonesMove>();
    ASSERT_NE(stones, nullptr);
    EXPECT_TRUE(PressThenPlay(Times(6, Stone(1))));
    EXPECT_EQ(stones->GetStop(0), 0) << "0, 1, 2, 3, 2, 1, 0";
    EXPECT_EQ(stones->GetDirection(0), 1);
    Workshop().Play(Solution(kStoneSlab));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kStoneSlab.m_Block));
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(3));

    ASSERT_TRUE(Open(kTable));
    EXPECT_FALSE(Workshop().Press(141 + 92, 154)) << "exactly on the radius";
    EXPECT_FALSE(PressThenPlay(Solution(kTable)));
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kTable.m_Block));
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(8));
}

// The table's circles turned at a player's pace: a circle pressed while another still turns is turned
// once that turn has ended, at every frame of the turn.
TEST_F(CWorkshopClockRoomTest, ACirclePressedWhileAnotherTurnsTurnsAfterIt)
{
    ASSERT_TRUE(Open(kTable));
    auto* table = Workshop().PuzzleAs<game::CMinigameCircles>();
    ASSERT_NE(table, nullptr);
    const auto pressNow = [](int circle)
    {
        const mv::core::CPoint at = Workshop().OnTop(TableCircle(circle).x, TableCircle(circle).y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    const auto waitForRest = [table] { return Workshop().IdleWhile([table] { return table->IsTurning(); }); };
    pressNow(1);
    const int turn = waitForRest();
    ASSERT_GT(turn, 10) << "a circle's turn";
    // The third circle stays off its mark: the table is never solved here.
    for (int frame = 0; frame <= turn; ++frame)
    {
        const int first = (table->GetPosition(0) + 1) % 3;
        const int second = (table->GetPosition(1) + 1) % 3;
        pressNow(1);
        Workshop().Idle(20 * uint32_t(frame));
        pressNow(2);
        Workshop().Idle(20 * uint32_t(turn - frame + 1));
        waitForRest();
        EXPECT_EQ(table->GetPosition(0), first) << "frame " << frame;
        EXPECT_EQ(table->GetPosition(1), second) << "frame " << frame << ": circle 2 turns after circle 1";
    }
    EXPECT_FALSE(Workshop().IsSolved(kTable.m_Block));
    Workshop().CloseCloseUp();
}

// The clock's lamps burn where exactly one hand end points; the player sees them lit.
TEST_F(CWorkshopClockRoomTest, TheClockLightsItsLampsAndOpensWhenAllTwelveBurn)
{
    ASSERT_TRUE(Open(kClock));
    Workshop().Idle(400);
    std::vector<int> lit;
    for (int m = 0; m < 12; ++m)
        lit.push_back(ClockLampBrightness(m));
    for (int m : {1, 4, 7, 10, 11})
        EXPECT_GT(lit[size_t(m)], lit[0] + 150) << "mark " << m << " burns";
    EXPECT_FALSE(PressThenPlay(Solution(kClock)));
    for (int m = 0; m < 12; ++m)
        EXPECT_GT(ClockLampBrightness(m), lit[0] + 150) << m;
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kClock.m_Block));
    Workshop().CloseCloseUp();
    EXPECT_TRUE(RoomLampLit(6));
}

// Hubs pressed at a player's pace: a press while the hand before still turns, or while its lamps
// still fade, turns its own hand once that move has ended, at every frame of the move.
TEST_F(CWorkshopClockRoomTest, APressOnAHubWhileAHandStillMovesTurnsItsHandAfterwards)
{
    ASSERT_TRUE(Open(kClock));
    Workshop().Idle(400);
    auto* clock = Workshop().PuzzleAs<game::CBonusArrrowClockMinigame>();
    ASSERT_NE(clock, nullptr);
    const auto moving = [clock] { return clock->IsTurning() || clock->IsFading(); };
    const auto press = [](int hub)
    {
        const mv::core::CPoint at = Workshop().OnTop(ClockHand(hub).x, ClockHand(hub).y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    press(1);
    int frames = 0;
    for (; moving() && frames < 200; ++frames)
        Workshop().Idle(20);
    ASSERT_GT(frames, 10) << "a hand's turn and its lamps' fade";
    for (int frame = 0; frame < frames; ++frame)
    {
        const int first = clock->GetTurn(0);
        const int second = clock->GetTurn(3);
        press(1);
        Workshop().Idle(20 * uint32_t(frame));
        press(4);
        Workshop().Idle(20 * uint32_t(frames - frame + 1));
        EXPECT_TRUE(clock->IsTurning()) << "frame " << frame << ": hub 4 turns once hub 1 has";
        clock->Settle();
        EXPECT_EQ(clock->GetTurn(0), (first + 1) % game::CBonusArrrowClockMinigame::kMarks) << frame;
        EXPECT_EQ(clock->GetTurn(3), (second + 1) % game::CBonusArrrowClockMinigame::kMarks) << frame;
    }
    EXPECT_FALSE(Workshop().IsSolved(kClock.m_Block));
}

// The guide's card of the clock shows its six hubs as the close-up lays them out and writes under a
// hub how often to press it: pressing them so lights all twelve lamps.
TEST_F(CWorkshopClockRoomTest, TheGuidesClockCardSaysHowOftenToPressEachHub)
{
    SClicks clicks;
    int hub = 0;
    for (const mvtest::CDemoPictures::SThing& thing : GuideCard(2, 2).things)
    {
        if (thing.shape != "coin")
            continue;
        ++hub;
        int presses = 0;
        if (std::sscanf(thing.caption.text.c_str(), "x %d", &presses) == 1)
            clicks = Joined({clicks, Times(presses, ClockHand(hub))});
    }
    EXPECT_EQ(hub, 6);
    ASSERT_FALSE(clicks.empty()) << "the card says no presses";
    ASSERT_TRUE(Open(kClock));
    Workshop().Play(clicks);
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved(kClock.m_Block));
    Workshop().CloseCloseUp();
}

// Each hand is drawn pointing at the two marks whose lamps it works, before the player turns it, after
// each turn of the solution and solved: the dark needle lies 20 and 30 units out from the hand's
// middle towards each of its two marks and towards no other.
TEST_F(CWorkshopClockRoomTest, EachClockHandIsDrawnPointingAtTheMarksItsEndsLight)
{
    ASSERT_TRUE(Open(kClock));
    auto* clock = Workshop().PuzzleAs<game::CBonusArrrowClockMinigame>();
    ASSERT_NE(clock, nullptr);
    // The needles' dark steel, not the brown wall nor the clock's ink.
    const auto needle = [](uint32_t colour) { return Red(colour) < 75 && Blue(colour) >= Red(colour); };
    // The clock face's middle, and its rim, four fifths of its half width out, as its picture paints it.
    const mvtest::CDemoPictures pictures;
    mv::core::CRect face;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        for (const mvtest::CDemoPictures::SThing& thing : scene.things)
            if (scene.path == "textures/scenes/l3_clock.jpg" && thing.shape == "clock_face")
                face = thing.box;
    ASSERT_GT(face.width, 0);
    const mv::core::CPoint kFace(face.x + face.width / 2, face.y + face.height / 2);
    const double rim = 0.4 * face.width;
    // The turns as the player's presses leave them: a solved clock's puzzle is gone.
    std::vector<int> turns;
    for (int hand = 0; hand < game::CBonusArrrowClockMinigame::kHands; ++hand)
        turns.push_back(clock->GetTurn(hand));
    const auto expectHandsDrawnAtTheirEnds = [&](const std::string& when)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
        const auto drawnAt = [&](int x, int y)
        {
            const mv::core::CPoint at = Workshop().OnTop(x, y);
            return Workshop().Game().PixelAt(screen, width, at.x, at.y);
        };
        // No hand reaches out over the clock's rim: just outside it, all round, no needle is drawn.
        int outside = 0;
        for (int degree = 0; degree < 360; ++degree)
            for (const double radius : {rim + 3.0, rim + 8.0})
            {
                const double a = 3.14159265358979 / 180 * degree;
                outside += needle(drawnAt(kFace.x + int(std::lround(radius * std::sin(a))),
                                          kFace.y - int(std::lround(radius * std::cos(a)))));
            }
        EXPECT_EQ(outside, 0) << when << ": a hand sticks out past the clock's rim";
        for (int hand = 0; hand < game::CBonusArrrowClockMinigame::kHands; ++hand)
        {
            const SClick middle = ClockHand(hand + 1);
            const std::array<int, 2> ends = game::CBonusArrrowClockMinigame::Ends(hand, turns[size_t(hand)]);
            for (int mark = 0; mark < game::CBonusArrrowClockMinigame::kMarks; ++mark)
            {
                const double a = 3.14159265358979 / 6 * mark;
                bool drawn = true;
                for (const double radius : {20.0, 30.0})
                    drawn = drawn && needle(drawnAt(middle.x + int(std::lround(radius * std::sin(a))),
                                                    middle.y - int(std::lround(radius * std::cos(a)))));
                EXPECT_EQ(drawn, mark == ends[0] || mark == ends[1])
                    << when << ": hand " << hand + 1 << " towards mark " << mark;
            }
        }
    };
    Workshop().Idle(400);
    expectHandsDrawnAtTheirEnds("unturned");
    const SClicks solution = Solution(kClock);
    for (size_t turn = 0; turn < solution.size(); ++turn)
    {
        Workshop().Play({solution[turn]});
        for (int hand = 0; hand < game::CBonusArrrowClockMinigame::kHands; ++hand)
            if (solution[turn].x == ClockHand(hand + 1).x && solution[turn].y == ClockHand(hand + 1).y)
                turns[size_t(hand)] = (turns[size_t(hand)] + 1) % game::CBonusArrrowClockMinigame::kMarks;
        expectHandsDrawnAtTheirEnds("after turn " + std::to_string(turn + 1));
    }
    EXPECT_TRUE(Workshop().IsSolved(kClock.m_Block));
}

// The clock's twelve lamps stand clear of the close-up's title.
TEST_F(CWorkshopClockRoomTest, TheClocksLampsLieClearOfItsTitle)
{
    const mvtest::CDemoPictures pictures;
    mv::core::CRect title;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == "textures/scenes/l3_clock.jpg")
            title = pictures.CaptionBox(scene.title);
    ASSERT_GT(title.width, 0);
    const qe::CScene* clock = Workshop().FindScene(kClock.m_Scene);
    for (int lamp = 1; lamp <= 12; ++lamp)
    {
        const std::string id = std::to_string(lamp) + "_block";
        const qe::CSceneObject* object = clock->FindObject(id.c_str());
        ASSERT_NE(object, nullptr) << id;
        const mv::core::CPointF at = object->GetPosition();
        const mv::core::CPointF size = object->GetSize();
        const bool apart = at.x + size.x / 2 <= float(title.x) ||
                           at.x - size.x / 2 >= float(title.x + title.width) ||
                           at.y - size.y / 2 >= float(title.y + title.height);
        EXPECT_TRUE(apart) << id;
    }
}

TEST_F(CWorkshopClockRoomTest, TheSafeOpensOnABrassKeyAndAFastFirstSolveShowsTheAchievement)
{
    Workshop().SetBestTime(0);
    ASSERT_TRUE(Open(kSafe));
    EXPECT_FALSE(PressThenPlay(Solution(kSafe)));
    EXPECT_TRUE(Window().IsAchievementShowing());
    EXPECT_FALSE(Workshop().IsSolved(kSafe.m_Block)) << "it waits for the achievement";
    EXPECT_EQ(Workshop().BestTime(), 1);
    Workshop().Idle(6000);
    EXPECT_TRUE(Workshop().IsSolved(kSafe.m_Block));
    EXPECT_TRUE(Shown(kSafe.m_Scene, "brass_key"));
    EXPECT_EQ(Said(), Text(4202));
    const size_t items = Hud().GetInventory()->GetCount();
    Workshop().Play({{560, 250, 1500}});
    EXPECT_EQ(Hud().GetInventory()->GetCount(), items + 1) << "the key is taken";
}

// A press on the safe turns the ring drawn under it. Each band is pressed in its middle, left of the
// hub, right of it, below and above (in this order each ring's yellow mark has turned clear of the
// point pressed), and just outside the outer ring's rim, where no ring is drawn and none turns.
TEST_F(CWorkshopClockRoomTest, APressOnTheSafeTurnsTheRingDrawnUnderIt)
{
    ASSERT_TRUE(Open(kSafe));
    auto* safe = Workshop().PuzzleAs<game::CCircleCode02Game>();
    ASSERT_NE(safe, nullptr);
    // The rings' colours: red outermost (ring 1), green, blue innermost; 0 for none of them.
    const auto drawnRing = [](uint32_t colour)
    {
        const int r = Red(colour), g = Green(colour), b = Blue(colour);
        if (r > g + 60 && r > b + 60)
            return 1;
        if (g > r + 40 && g > b + 40)
            return 2;
        return b > r + 50 && b > g + 40 ? 3 : 0;
    };
    struct SSide
    {
        int dx;
        int dy;
        const char* name;
    };
    const SSide sides[] = {{-1, 0, "left"}, {1, 0, "right"}, {0, 1, "below"}, {0, -1, "above"}};
    for (const SSide& side : sides)
    {
        for (int ring = 0; ring <= game::CCircleCode02Game::kRings; ++ring)
        {
            const int radius = ring == 0 ? 96 : 100 - 20 * ring;
            const int x = 256 + side.dx * radius, y = 256 + side.dy * radius;
            EXPECT_EQ(drawnRing(Workshop().PixelOnTop(x, y)), ring) << side.name << ", " << radius << " out";
            int before[game::CCircleCode02Game::kRings];
            for (int n = 0; n < game::CCircleCode02Game::kRings; ++n)
                before[n] = safe->GetPosition(n);
            Workshop().Click(x, y, 300);
            for (int n = 0; n < game::CCircleCode02Game::kRings; ++n)
                EXPECT_EQ(safe->GetPosition(n), before[n] + (n == ring - 1 ? 1 : 0))
                    << side.name << ", " << radius << " out: ring " << n + 1;
        }
    }
}

// A press on the table turns the disc drawn under it. Each disc is pressed on its face, just inside
// its rim and just outside it, on three sides that lie between the places its arrow points to (so the
// arrow never covers the point pressed); the discs never all reach the solution meanwhile.
TEST_F(CWorkshopClockRoomTest, APressOnTheTableTurnsTheDiscDrawnUnderIt)
{
    ASSERT_TRUE(Open(kTable));
    auto* table = Workshop().PuzzleAs<game::CMinigameCircles>();
    ASSERT_NE(table, nullptr);
    // The discs' wood, not the table behind them, nor their yellow dots.
    const auto drawnDisc = [](uint32_t colour)
    { return Red(colour) > 130 && Green(colour) < 160 && Red(colour) > Blue(colour) + 50; };
    const struct
    {
        float dx;
        float dy;
        const char* name;
    } sides[] = {{0.866f, -0.5f, "upper right"}, {0.0f, 1.0f, "below"}, {-0.866f, -0.5f, "upper left"}};
    for (const auto& side : sides)
    {
        for (int circle = 0; circle < game::CMinigameCircles::kCircles; ++circle)
        {
            const SClick centre = TableCircle(circle + 1);
            // A press nearer than 92 from a disc's centre turns it.
            for (const int radius : {40, 84, 96})
            {
                const int x = centre.x + int(std::lround(side.dx * float(radius)));
                const int y = centre.y + int(std::lround(side.dy * float(radius)));
                const bool turns = radius < 92;
                const std::string where = "disc " + std::to_string(circle + 1) + ", " + side.name + ", " +
                                          std::to_string(radius) + " out";
                EXPECT_EQ(drawnDisc(Workshop().PixelOnTop(x, y)), turns) << where;
                int before[game::CMinigameCircles::kCircles];
                for (int n = 0; n < game::CMinigameCircles::kCircles; ++n)
                    before[n] = table->GetPosition(n);
                Workshop().Click(x, y, 1100);
                for (int n = 0; n < game::CMinigameCircles::kCircles; ++n)
                    EXPECT_EQ(table->GetPosition(n), (before[n] + (n == circle && turns ? 1 : 0)) % 3)
                        << where << ": disc " << n + 1;
            }
        }
    }
    EXPECT_FALSE(Workshop().IsSolved(kTable.m_Block));
}

// The player leaves through the hall in the middle of a turn.
TEST_F(CWorkshopClockRoomTest, LeavingMidTurnLeavesTheCursorAndHudAsTheyWere)
{
    for (const SCloseUp* closeUp : {&kStarChart, &kTavernSign})
    {
        ASSERT_TRUE(Open(*closeUp));
        EXPECT_EQ(CursorOver(Solution(*closeUp).front().x, Solution(*closeUp).front().y), kHand);
        Workshop().Press(Solution(*closeUp).front().x, Solution(*closeUp).front().y);
        Workshop().Idle(40);
        Window().OpenScene(CWorkshopGame::kHall, false, false);
        Workshop().Idle(40);
        ASSERT_EQ(Workshop().TopScene(), CWorkshopGame::kHall);
        EXPECT_FALSE(Hud().GetHintButton()->IsLocked()) << closeUp->m_Scene;
        EXPECT_TRUE(Hud().GetHintButton()->IsVisible()) << closeUp->m_Scene;
        EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
        EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), kHand) << closeUp->m_Scene;
        ASSERT_TRUE(Workshop().OpenRoom(kRoom));
    }
}

TEST_F(CWorkshopClockRoomTest, AllEightPuzzlesLightTheRoomsLampInTheHallAndTheGuideHasItsPage)
{
    std::vector<uint32_t> dark;
    for (int n = 1; n <= 8; ++n)
        dark.push_back(RoomLampBase(n));
    for (const SCloseUp* closeUp : kCloseUps)
    {
        EXPECT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
        Workshop().CloseCloseUp();
    }
    for (int n = 1; n <= 8; ++n)
    {
        EXPECT_TRUE(RoomLampLit(n)) << n;
        EXPECT_GT(Distance(RoomLampBase(n), dark[size_t(n - 1)]), 90) << "lamp " << n << " burns";
    }
    EXPECT_TRUE(Workshop().IsLampLit(kRoom));

    ExpectGuidePageOfRoom(2);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopClockRoomTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(2);
    // The cards draw the room's things as the room does: the tavern sign, the star chart and the
    // bag, the wall safe.
    ExpectGuideCardDraws(2, 0, "tavern_sign", 1, "painting");
    ExpectGuideCardDraws(2, 1, "star_chart", 1, "map");
    ExpectGuideCardDraws(2, 1, "bag", 1, "vase");
    ExpectGuideCardDraws(2, 3, "wall_safe", 1, "cabinet");
}

// Skipped with the hint lamp in the middle of a turn, each puzzle ends the turn and shows its pieces
// solved while its answer plays: the tavern's discs at rest with their holes under the stars, the
// clock's hands lighting all twelve lamps, the safe's rings at the code.
TEST_F(CWorkshopClockRoomTest, ASkippedPuzzleShowsItsSolvedState)
{
    ASSERT_TRUE(Open(kTavernSign));
    auto* tavern = Workshop().PuzzleAs<game::CirclesWithHolesMinigame>();
    ASSERT_NE(tavern, nullptr);
    Workshop().Press(TavernDisc(1).x, TavernDisc(1).y);
    Workshop().Idle(100);
    ASSERT_TRUE(tavern->IsTurning());
    tavern->Solve();
    EXPECT_FALSE(tavern->IsTurning());
    const qe::CScene* sign = Workshop().FindScene(kTavernSign.m_Scene);
    for (int disc = 0; disc < game::CirclesWithHolesMinigame::kDiscs; ++disc)
    {
        EXPECT_EQ(tavern->GetPosition(disc), 0) << disc;
        const std::string id = "circle_" + std::to_string(disc + 1);
        EXPECT_FLOAT_EQ(sign->FindObject(id.c_str())->GetAngle(), 0.01f) << id << " at rest, hole up";
    }
    Workshop().Idle(100);
    EXPECT_NE(Said().find(u"hole sits under its star"), std::u16string::npos) << "the line says what shows";
    Workshop().CloseCloseUp();

    ASSERT_TRUE(Open(kClock));
    Workshop().Idle(400);
    const int dark = ClockLampBrightness(0);
    auto* clock = Workshop().PuzzleAs<game::CBonusArrrowClockMinigame>();
    ASSERT_NE(clock, nullptr);
    Workshop().Press(ClockHand(1).x, ClockHand(1).y);
    Workshop().Idle(100);
    ASSERT_TRUE(clock->IsTurning());
    clock->Solve();
    EXPECT_FALSE(clock->IsTurning());
    EXPECT_FALSE(clock->IsFading());
    std::vector<int> turns;
    const qe::CScene* face = Workshop().FindScene(kClock.m_Scene);
    for (int hand = 0; hand < game::CBonusArrrowClockMinigame::kHands; ++hand)
    {
        turns.push_back(clock->GetTurn(hand));
        const std::string id = std::to_string(hand + 1) + "_hands";
        EXPECT_FLOAT_EQ(face->FindObject(id.c_str())->GetAngle(), 0.5235988f * float(turns.back())) << id;
    }
    for (int ends : game::CBonusArrrowClockMinigame::CountEnds(turns))
        EXPECT_EQ(ends, 1);
    // The answer blinks three of the lamps before the close-up closes.
    Workshop().Idle(1200);
    for (int m = 0; m < 12; ++m)
        EXPECT_GT(ClockLampBrightness(m), dark + 150) << "mark " << m << " burns";
    Workshop().CloseCloseUp();

    ASSERT_TRUE(Open(kSafe));
    auto* safe = Workshop().PuzzleAs<game::CCircleCode02Game>();
    ASSERT_NE(safe, nullptr);
    Workshop().Press(Ring(1).x, Ring(1).y);
    Workshop().Idle(40);
    ASSERT_TRUE(safe->IsTurning());
    safe->Solve();
    EXPECT_FALSE(safe->IsTurning());
    for (int ring = 0; ring < game::CCircleCode02Game::kRings; ++ring)
    {
        EXPECT_EQ(safe->GetPosition(ring), safe->GetCode()[size_t(ring)]) << ring;
        EXPECT_EQ(RingTime(ring + 1), 100 * safe->GetCode()[size_t(ring)]) << "ring " << ring + 1;
    }
    Workshop().Idle(500);
    EXPECT_NE(Said().find(u"rings point at their dots"), std::u16string::npos) << "the line says what shows";
    EXPECT_EQ(Said().find(u"swings"), std::u16string::npos) << "no door of the close-up swings";
}

// Solved by the player's own clicks, the pieces stay as the last click left them: the safe's inner
// ring half a turn from its code, the clock's hands where they were turned.
TEST_F(CWorkshopClockRoomTest, APuzzleSolvedByThePlayerKeepsItsPieces)
{
    ASSERT_TRUE(
        Workshop().SolveCloseUp(kSafe, Joined({Times(4, Ring(3)), Times(3, Ring(1)), Times(2, Ring(2))})));
    const int clickedRings[] = {3, 2, 4};
    for (int ring = 1; ring <= 3; ++ring)
        EXPECT_EQ(RingTime(ring), 100 * clickedRings[ring - 1]) << ring;
    Workshop().CloseCloseUp();

    ASSERT_TRUE(Solve(kClock));
    const qe::CScene* face = Workshop().FindScene(kClock.m_Scene);
    const int clicked[] = {3, 2, 1, 5, 10, 9};
    for (int hand = 1; hand <= 6; ++hand)
        EXPECT_FLOAT_EQ(face->FindObject((std::to_string(hand) + "_hands").c_str())->GetAngle(),
                        0.5235988f * float(clicked[hand - 1]))
            << hand;
}

} // namespace
