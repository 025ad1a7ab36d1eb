/*
 * Plays the cellar minigames through the turning-room harness. Each fixture builds its scene
 * objects as text and starts the named minigame with arguments. It then presses screen points,
 * advances frames, and reads clip times, positions, flags and sound counts. Rule tests call the
 * minigames' static helpers directly with hand-worked tables. The fixture tests check timing
 * against clip lengths, that input is ignored while an animation runs, and that solving plays the
 * completion sound once before the close-up goes. The wheel and cupboard checks compare against
 * CellarPuzzleSearch's separate model of the rules.
 */
#include "game/minigames/puzzles/OpenPairsMinigame.h"
#include "game/minigames/puzzles/ProvodaBonusMinigame.h"
#include "game/minigames/puzzles/PuzzleBonusMinigame.h"
#include "game/minigames/puzzles/RotateBlocksMinigame.h"
#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "game/minigames/puzzles/SteamMinigame.h"
#include "game/minigames/puzzles/YakorMinigame.h"
#include "tests/game/CellarPuzzleSearch.h"
#include "tests/game/TurningPuzzleRoom.h"
#include "tests/game/TurningRoomTest.h"

#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

#include <string>
#include <vector>

namespace
{

using mvtest::CTurningPuzzleRoom;
using mvtest::kCompletedSound;
using mvtest::Numbered;
using Arguments = std::vector<std::pair<std::string, std::string>>;

using CellarPuzzlesTest = mvtest::CTurningRoomTest;

// Sixteen clips "block_1".."block_16" in a 4 x 4 grid, row-major.
class BlockGridTest : public CellarPuzzlesTest
{
protected:
    // Every block uses the same clip, and block k (0-based) is named "block_" k+1 and placed at
    // X(k), Y(k). Returns whether the room started the minigame.
    bool StartGrid(const char* clip, const char* name, const Arguments& arguments)
    {
        std::string objects;
        for (int k = 0; k < 16; ++k)
            objects += CTurningPuzzleRoom::ClipObject(Numbered("block_", k + 1), clip, X(k), Y(k));
        return m_Room.Start(objects, name, arguments);
    }
    // The grid has a 60-pixel pitch from 100. Block 5 is column 1 of row 1, so it lies at (160,
    // 160). Blocks are 0-based here and 1-based in their names.
    static int X(int block) { return 100 + 60 * (block % 4); }
    static int Y(int block) { return 100 + 60 * (block / 4); }
    // The press lands 5 pixels in from the point the block was placed at, so it falls inside that
    // block and no neighbour.
    bool Press(int block) { return m_Room.Press(X(block) + 5, Y(block) + 5); }
    int Time(int block) const { return m_Room.ClipTime(Numbered("block_", block + 1).c_str()); }
};

// --- The block wall: a press turns the block's row and column ---

class RotateBlocksTest : public BlockGridTest
{
protected:
    void SetUp() override
    {
        BlockGridTest::SetUp();
        game::CRotateBlocksMinigame::ResetSharedValues();
        // A 1000 ms clip gives the 1000 that GetClipLength reports and the 333/666 clip times
        // below.
        m_Room.AddClip("face", 1000);
    }
    void TearDown() override { game::CRotateBlocksMinigame::ResetSharedValues(); }

    void Start(const Arguments& arguments = {{"anim_len", "300"}})
    {
        ASSERT_TRUE(StartGrid("face", "m14_blocks", arguments));
        m_Wall = m_Room.Puzzle<game::CRotateBlocksMinigame>();
        ASSERT_NE(m_Wall, nullptr);
    }
    void Turn(int block)
    {
        EXPECT_TRUE(Press(block));
        m_Room.Frames(20);
    }
    // Collects the 0-based indices in ascending order, so the result compares directly with the
    // expected vectors.
    std::vector<int> Turned() const
    {
        std::vector<int> turned;
        for (int k = 0; k < 16; ++k)
        {
            if (m_Wall->IsTurned(k))
                turned.push_back(k);
        }
        return turned;
    }

    game::CRotateBlocksMinigame* m_Wall = nullptr;
};

// Block 5 sits on row 1 (blocks 4-7) and column 1 (blocks 1, 5, 9, 13), so seven blocks turn. It
// is counted once even though it lies on both lines.
TEST_F(RotateBlocksTest, ATurnRunsTheRowAndColumnForwardOrBackInProportionToItsTime)
{
    Start();
    EXPECT_EQ(game::CRotateBlocksMinigame::GetClipLength(), 1000) << "block_1's clip";
    EXPECT_TRUE(Press(5));
    EXPECT_EQ(m_Room.Plays("locations_m14_garden_fountain_minigame"), 1);
    m_Room.Frame(100.0);
    // After 100 of 300 ms, each clip is at 1000 * 100 / 300, which truncates to 333.
    for (int k : {1, 4, 5, 6, 7, 9, 13})
        EXPECT_EQ(Time(k), 333) << "block " << k << " turning to its second face";
    EXPECT_EQ(Time(0), 0) << "outside the turn";
    EXPECT_FALSE(Press(0)) << "a press while turning";
    m_Room.Frame(200.0);
    EXPECT_FALSE(m_Wall->IsTurning());
    EXPECT_EQ(Turned(), (std::vector<int>{1, 4, 5, 6, 7, 9, 13}));
    EXPECT_EQ(Time(5), 1000);

    // Block 1 turns row 0 and column 1. Blocks 1, 5, 9 and 13 turn back, blocks 0, 2 and 3 turn,
    // and blocks 4, 6 and 7 keep their earlier turn.
    EXPECT_TRUE(Press(1));
    m_Room.Frame(100.0);
    // Running back from 1000, 100 of 300 ms leaves 1000 * 200 / 300, which truncates to 666.
    EXPECT_EQ(Time(5), 666) << "a turned block runs back";
    EXPECT_EQ(Time(0), 333);
    // 350 ms in all is past the 300 ms turn, so every clip has settled on 0 or 1000.
    m_Room.Frame(250.0);
    EXPECT_EQ(Turned(), (std::vector<int>{0, 2, 3, 4, 6, 7})) << "block 13 went back";
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Time(k), m_Wall->IsTurned(k) ? 1000 : 0) << "every block rests on a face, block " << k;
}

TEST_F(RotateBlocksTest, ABlockPressedTwiceChangesNothingAndMissesAreNotHandled)
{
    Start();
    // (20, 20) lies above and left of every block, whose grid starts at 100. A false return leaves
    // the press for the close-up.
    EXPECT_FALSE(m_Room.Press(20, 20)) << "no block: the close-up may take it";
    Turn(10);
    Turn(10);
    EXPECT_TRUE(Turned().empty());
    EXPECT_EQ(Time(10), 0);
}

// A block turns once for each press in its row or column. If it is pressed itself, that press
// counts once. With all 16 blocks pressed, each block gets 4 + 4 - 1 = 7 turns, which is odd, so
// every block ends turned.
TEST_F(RotateBlocksTest, PressingEveryBlockOnceSolvesItOnceAndTheTurnLengthOutlivesTheWall)
{
    Start({{"anim_len", "120"}});
    // Leaving out block 15 takes one turn from every block in row 3 or column 3. Those blocks end
    // even, so only rows 0-2 by columns 0-2 stay turned.
    for (int k = 0; k < 15; ++k)
        Turn(k);
    EXPECT_EQ(Turned(), (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    Turn(15);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
    // The close-up is expected to be gone two default frames after the completion sound.
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(game::CRotateBlocksMinigame::GetTurnDuration(), 120) << "shared by every wall";
}

TEST_F(RotateBlocksTest, AFirstFastSolveWaitsForTheSpeedAchievement)
{
    // With the profile's "a7" entry at 0, the solve is expected to raise one speed achievement.
    // The wall then holds back both presses and the solved state.
    m_Room.Host().m_Profile["a7"] = 0;
    Start();
    for (int k = 0; k < 16; ++k)
        Turn(k);
    EXPECT_EQ(m_Room.Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(Press(0)) << "presses wait with the achievement";
    EXPECT_FALSE(m_Wall->IsSolved());
}

// --- The cupboard: eight fixed pairs behind sixteen doors ---

class OpenPairsTest : public BlockGridTest
{
protected:
    void SetUp() override
    {
        BlockGridTest::SetUp();
        // Each door clip is 1000 ms long. Its time runs from 1000 when shut down to 0 when open.
        m_Room.AddClip("door", 1000);
    }
    void Start(const Arguments& arguments = {})
    {
        ASSERT_TRUE(StartGrid("door", "m30_open_pairs", arguments));
        m_Pairs = m_Room.Puzzle<game::COpenPairsMinigame>();
        ASSERT_NE(m_Pairs, nullptr);
    }
    // Opens a block and waits until input returns.
    void Open(int block)
    {
        EXPECT_FALSE(Press(block)) << "presses are never reported as handled";
        for (int i = 0; i < 100 && m_Pairs->IsAnimating(); ++i)
            m_Room.Frame();
    }

    game::COpenPairsMinigame* m_Pairs = nullptr;
};

TEST_F(OpenPairsTest, EveryDoorIsShutOnTheFirstFrameAndOpensInProportionToTheTime)
{
    // The default opening time works out to 500 ms here: 250 ms moves the clip halfway, and the
    // animation only ends after 501 ms.
    Start();
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Time(k), 1000) << "block " << k << " shut, not shown open by the scene's first update";
    EXPECT_FALSE(Press(0));
    EXPECT_EQ(m_Room.Plays("locations_m14_garden_fountain_minigame"), 1);
    // Halfway through the opening, the clip has run from 1000 to 500.
    m_Room.Frame(250.0);
    EXPECT_EQ(Time(0), 500);
    EXPECT_FALSE(Press(1)) << "a press while opening";
    m_Room.Frame(250.0);
    EXPECT_TRUE(m_Pairs->IsAnimating()) << "the end is past the length, not at it";
    m_Room.Frame(1.0);
    EXPECT_FALSE(m_Pairs->IsAnimating());
    EXPECT_TRUE(m_Pairs->IsOpen(0));
    EXPECT_FALSE(m_Pairs->IsOpen(1)) << "the press during the opening did nothing";
    EXPECT_EQ(Time(0), 0);
    // Pressing an open door starts nothing, so no animation begins.
    EXPECT_FALSE(Press(0));
    EXPECT_FALSE(m_Pairs->IsAnimating()) << "an open door is not picked again";
    // Block 7 is block_8, the pair of block_1 in kCupboardPairs.
    Open(7);
    EXPECT_TRUE(m_Pairs->IsOpen(0));
    EXPECT_TRUE(m_Pairs->IsOpen(7)) << "block_1 and block_8 are a pair";
}

TEST_F(OpenPairsTest, AMismatchShowsBothThenShutsThemWithOneSound)
{
    // With 250 ms per door, the mismatch shows door 1 for 251 ms. Both doors then close over
    // another 251 ms.
    Start({{"anim_time", "250"}});
    Open(0);
    EXPECT_FALSE(Press(1));
    m_Room.Frame(251.0);
    EXPECT_EQ(Time(1), 0) << "the second door fully shown";
    EXPECT_TRUE(m_Pairs->IsAnimating()) << "closing at once";
    // 125 of the 250 closing ms bring both clips back from 0 to 500.
    m_Room.Frame(125.0);
    EXPECT_EQ(Time(0), 500);
    EXPECT_EQ(Time(1), 500);
    // 501 ms after the second press, both doors are shut at 1000 and only one mismatch sound has
    // played.
    m_Room.Frame(126.0);
    EXPECT_FALSE(m_Pairs->IsAnimating()) << "input back 500 ms after the second press";
    EXPECT_EQ(Time(0), 1000);
    EXPECT_FALSE(m_Pairs->IsOpen(0));
    EXPECT_FALSE(m_Pairs->IsOpen(1));
    EXPECT_EQ(m_Room.Plays("locations_m05_corridor_picture_return"), 1);
}

// The eight pairs, each opened in turn: both doors stay open, and the last pair solves it once.
TEST_F(OpenPairsTest, EachPairStaysOpenAndTheLastSolvesItOnceAndAZeroLengthIsOneMillisecond)
{
    // An anim_time of 0 is read as 1 ms, so every animation ends on the next frame and Open needs
    // only a frame or two per door.
    Start({{"anim_time", "0"}});
    EXPECT_EQ(m_Pairs->GetAnimationTime(), 1);
    EXPECT_FALSE(m_Room.Press(20, 20)) << "no door";
    // The pairs are opened in table order. The last pair, blocks 8 and 14, is expected to play the
    // completion sound.
    for (const auto& [first, second] : mvtest::kCupboardPairs)
    {
        Open(first);
        Open(second);
        EXPECT_TRUE(m_Pairs->IsOpen(first) && m_Pairs->IsOpen(second)) << first << " and " << second;
    }
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_EQ(m_Room.Plays("locations_m05_corridor_picture_return"), 0);
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

// --- The pipe wall: eleven valves, four gauges ---

TEST(SteamFlowTest, TheGaugesFollowTheOpenValves)
{
    // A case is a list of open valves and the gauges expected to show pressure. Both lists are
    // 1-based, as the valves and gauges are numbered in the scene.
    struct SCase
    {
        std::vector<int> valves;
        std::vector<int> gauges;
    };
    const SCase cases[] = {
        {{1, 2}, {1}},
        {{1}, {}},
        {{6}, {3}},
        {{2, 8}, {2, 3}},
        {{1, 2, 8, 10}, {1, 2, 3, 4}},
        {{4, 5, 9, 11}, {2, 3}},
        {{6, 7, 10}, {2, 3, 4}},
        {{3, 6, 7}, {1, 2, 3}},
        {{1, 2, 3, 7}, {1, 2, 3}},
        {{10}, {}},
    };
    // Each case starts from all valves closed. The Valves value is initialised empty and then
    // opened from the 1-based list.
    for (const SCase& c : cases)
    {
        game::CSteamMinigame::Valves open{};
        for (int v : c.valves)
            open[size_t(v - 1)] = true;
        const game::CSteamMinigame::Gauges pressure = game::CSteamMinigame::Flow(open);
        std::vector<int> gauges;
        // Turns the gauge flags back into a 1-based list, so an empty list means no gauge has
        // pressure.
        for (int g = 0; g < 4; ++g)
        {
            if (pressure[size_t(g)])
                gauges.push_back(g + 1);
        }
        EXPECT_EQ(gauges, c.gauges) << "valves " << ::testing::PrintToString(c.valves);
    }
}

class SteamTest : public CellarPuzzlesTest
{
protected:
    // The minigame starts here in SetUp, so each SteamTest body begins on a running wall with all
    // valves closed and every needle at 0.
    void SetUp() override
    {
        CellarPuzzlesTest::SetUp();
        // The needle clip lasts 600 ms. A rising needle runs from 0 to 600 and a falling one runs
        // back.
        m_Room.AddClip("needle", 600);
        std::string objects;
        for (int n = 1; n <= 11; ++n)
        {
            // Both images of a valve lie on the same spot, 60 pixels apart per valve along y =
            // 300.
            objects += CTurningPuzzleRoom::Image(Numbered("switch_opened_", n), X(n), 300, 40);
            objects += CTurningPuzzleRoom::Image(Numbered("switch_closed_", n), X(n), 300, 40);
        }
        for (int n = 1; n <= 4; ++n)
            objects += CTurningPuzzleRoom::ClipObject(Numbered("anim_pointer_", n), "needle", 100 * n, 500);
        ASSERT_TRUE(m_Room.Start(objects, "m32_steam", {{"say_4_open", "3205"}}));
        m_Steam = m_Room.Puzzle<game::CSteamMinigame>();
        ASSERT_NE(m_Steam, nullptr);
    }
    static int X(int valve) { return 60 * valve; }
    bool Press(int valve) { return m_Room.Press(X(valve) + 5, 305); }
    void Turn(int valve)
    {
        EXPECT_FALSE(Press(valve)) << "valve presses are not reported as handled";
        // 40 default frames let any needle swing started by the valve finish before the next
        // press.
        m_Room.Frames(40);
    }
    int Needle(int gauge) const { return m_Room.ClipTime(Numbered("anim_pointer_", gauge).c_str()); }

    game::CSteamMinigame* m_Steam = nullptr;
};

TEST_F(SteamTest, AChangedGaugeSwingsUpOrDownOverItsTime)
{
    // Valve 1 alone feeds no gauge, according to the flow table, so nothing swings.
    Turn(1);
    EXPECT_FALSE(m_Steam->IsSwinging()) << "no gauge changed";
    EXPECT_TRUE(m_Steam->IsOpen(0));
    // Adding valve 2 gives {1, 2}, which raises gauge 1. After 250 of 600 ms, its needle reads
    // 250.
    EXPECT_FALSE(Press(2));
    m_Room.Frame(250.0);
    EXPECT_EQ(Needle(1), 250) << "rising";
    EXPECT_FALSE(Press(3)) << "a press while swinging";
    EXPECT_FALSE(m_Steam->IsOpen(2)) << "waits for the needle";
    m_Room.Frame(350.0);
    EXPECT_FALSE(m_Steam->IsSwinging()) << "valve 3 changes no gauge";
    EXPECT_EQ(Needle(1), 600);
    EXPECT_TRUE(m_Steam->IsOpen(2)) << "the press made during the swing, once the needle rests";
    // Closing valve 1 leaves {2, 3}, which drops gauge 1. After 250 ms, the needle falls to 600 -
    // 250 = 350.
    Press(1);
    m_Room.Frame(250.0);
    EXPECT_EQ(Needle(1), 350) << "falling";
    m_Room.Frame(350.0);
    EXPECT_EQ(Needle(1), 0);
    // Four valve sounds play: valves 1, 2 and 3, then valve 1 again.
    EXPECT_EQ(m_Room.Plays("locations_m10_sewage_turning_switch"), 4);
}

TEST_F(SteamTest, AFifthValveOnlySoundsAndSaysSo)
{
    // Four valves are open, which is the most allowed. A fifth press plays the valve sound and the
    // spoken line but opens nothing.
    for (int valve : {1, 3, 4, 9})
        Turn(valve);
    EXPECT_FALSE(Press(5));
    EXPECT_FALSE(m_Steam->IsOpen(4));
    EXPECT_EQ(m_Room.Plays("locations_m10_sewage_turning_switch"), 5);
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{3205}));
    Turn(9);
    Turn(5);
    EXPECT_TRUE(m_Steam->IsOpen(4)) << "closing one makes room";
}

TEST_F(SteamTest, ValvesOneTwoEightAndTenSolveItOnceTheNeedlesHaveSwung)
{
    EXPECT_FALSE(m_Room.Press(20, 20)) << "no valve";
    // {1, 2, 8} raises gauges 1 to 3. Valve 10 then raises gauge 4 as well, according to the flow
    // table.
    for (int valve : {1, 2, 8})
        Turn(valve);
    EXPECT_FALSE(Press(10));
    // Completion waits for gauge 4's 600 ms swing. At 599 ms nothing has played; the sound comes
    // at 600 ms.
    m_Room.Frame(599.0);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    m_Room.Frame(1.0);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    for (int g = 1; g <= 4; ++g)
        EXPECT_EQ(Needle(g), 600);
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

// --- The junction box: 21 wire pieces turned a quarter at a time ---

TEST(ProvodaRulesTest, OnlyTheCarryingPiecesMatterAndTheStraightOnesTakeEitherWay)
{
    using game::ProvodaBonusMinigame;
    // This set of orientations solves the box. Each case below changes one piece from it.
    const ProvodaBonusMinigame::Orientations solved = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 1, 0, 3, 0, 3, 0, 2, 3, 0};
    EXPECT_TRUE(ProvodaBonusMinigame::IsSolution(solved));
    struct SCase
    {
        int piece;
        int orientation;
        bool solves;
    };
    // Pieces 12, 16, 18 and 19 still solve when turned half a turn, and pieces 0 and 20 when
    // turned by a quarter. A quarter turn of 12, 14 or 16, or a half turn of 1, breaks the
    // solution.
    const SCase cases[] = {{0, 2, true},  {18, 0, true},  {19, 1, true},  {20, 3, true},  {12, 3, true},
                           {16, 1, true}, {12, 0, false}, {16, 2, false}, {14, 0, false}, {1, 2, false}};
    for (const SCase& c : cases)
    {
        ProvodaBonusMinigame::Orientations changed = solved;
        changed[size_t(c.piece)] = c.orientation;
        EXPECT_EQ(ProvodaBonusMinigame::IsSolution(changed), c.solves) << "piece " << c.piece + 1;
    }
    // An orientation counts quarter turns, so 1.5 quarters is 1.5 * pi / 2, about 2.356 radians.
    EXPECT_FLOAT_EQ(ProvodaBonusMinigame::AngleOf(1.5f), 2.3561945f);
}

class ProvodaTest : public CellarPuzzlesTest
{
protected:
    void SetUp() override
    {
        CellarPuzzlesTest::SetUp();
        m_Room.AddClip("wire", 1000);
        std::string objects;
        // The 21 pieces lie in three rows of seven, 60 pixels apart across and 80 down.
        for (int n = 1; n <= 21; ++n)
            objects += CTurningPuzzleRoom::ClipObject(Id(n - 1), "wire", 40 + 60 * ((n - 1) % 7),
                                                      200 + 80 * ((n - 1) / 7));
        ASSERT_TRUE(m_Room.Start(objects, "b13_provoda", {{"anim_len", "500"}, {"col_radius", "30.0"}}));
        m_Wires = m_Room.Puzzle<game::ProvodaBonusMinigame>();
        ASSERT_NE(m_Wires, nullptr);
    }
    static std::string Id(int piece)
    {
        char id[16];
        // The name is zero-padded to two digits, wire_01 to wire_21, and fits in the 16-byte
        // buffer.
        std::snprintf(id, sizeof(id), "wire_%02d", piece + 1);
        return id;
    }
    mv::core::CPoint Centre(int piece) const
    {
        // The object's float position is rounded, so the press lands on the nearest whole pixel to
        // the centre.
        const mv::core::CPointF p = m_Room.Object(Id(piece).c_str())->GetPosition();
        return mv::core::CPoint(int(std::lround(p.x)), int(std::lround(p.y)));
    }
    bool Press(int piece, int dx = 0)
    {
        const mv::core::CPoint c = Centre(piece);
        return m_Room.Press(c.x + dx, c.y);
    }
    void Turn(int piece)
    {
        EXPECT_FALSE(Press(piece)) << "presses are not reported as handled";
        // 33 default frames let the 500 ms quarter turn finish before the next press.
        m_Room.Frames(33);
    }
    float Angle(int piece) const { return m_Room.Angle(Id(piece).c_str()); }

    game::ProvodaBonusMinigame* m_Wires = nullptr;
};

TEST_F(ProvodaTest, APieceTurnsAQuarterInProportionToTheTimeAndFourTurnsComeBack)
{
    // Piece 2 starts at orientation 2, which is pi radians.
    EXPECT_FLOAT_EQ(Angle(1), 3.1415927f) << "piece 2 starts at 2";
    EXPECT_FALSE(Press(0));
    EXPECT_EQ(m_Room.Plays("locations_bonus_b13_tram_minigame_wire"), 1);
    // Piece 1 starts at orientation 1. Halfway through its 500 ms turn, it reads 1.5 quarters,
    // about 2.356 radians.
    m_Room.Frame(250.0);
    EXPECT_FLOAT_EQ(Angle(0), 2.3561945f);
    EXPECT_FALSE(Press(1)) << "a press while turning";
    m_Room.Frame(250.0);
    EXPECT_FALSE(m_Wires->IsTurning());
    EXPECT_EQ(m_Wires->GetOrientation(0), 2);
    EXPECT_EQ(m_Wires->GetOrientation(1), 2) << "the press during the turn did nothing";
    // Three more turns take piece 1 from 2 to 3, then 0, then 1. Four quarter turns come back, so
    // the fourth press wraps from 3 to 0.
    for (int i = 0; i < 3; ++i)
        Turn(0);
    EXPECT_EQ(m_Wires->GetOrientation(0), 1);
    EXPECT_FLOAT_EQ(Angle(0), 1.5707964f);
}

TEST_F(ProvodaTest, APressExactlyAtTheRadiusMisses)
{
    // The press 30 pixels right of the centre, exactly the radius, is a miss. At 29 pixels it
    // hits.
    EXPECT_FALSE(Press(3, 30));
    EXPECT_FALSE(m_Wires->IsTurning());
    EXPECT_FALSE(Press(3, 29));
    EXPECT_TRUE(m_Wires->IsTurning());
}

TEST_F(ProvodaTest, TurningEachPieceToItsPlaceSolvesItOnce)
{
    // These are quarter turns per piece from each start. The sequence ends on a solving set and
    // plays the completion sound once.
    const int turns[21] = {0, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 0, 2, 0, 3, 1, 2, 0, 0, 0};
    for (int piece = 0; piece < 21; ++piece)
    {
        for (int i = 0; i < turns[piece]; ++i)
            Turn(piece);
    }
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

// --- The wheel picture: six buttons shift its rows and columns ---

class YakorTest : public CellarPuzzlesTest
{
protected:
    void Start(const Arguments& arguments = {})
    {
        // Each cell gets its part image and a "_copy1" twin on the same spot. The twin is what
        // slides in at a line's far end.
        std::string objects;
        for (int cell = 0; cell < 9; ++cell)
        {
            const std::string id = Numbered("part_", cell + 1);
            objects += CTurningPuzzleRoom::Image(id, CellX(cell), CellY(cell), 60);
            objects += CTurningPuzzleRoom::Image(id + "_copy1", CellX(cell), CellY(cell), 60);
        }
        for (int i = 1; i <= 6; ++i)
            objects += CTurningPuzzleRoom::Image(Numbered("button_", i), 60 * i, 650, 40);
        ASSERT_TRUE(m_Room.Start(objects, "m40_shturval", arguments));
        m_Picture = m_Room.Puzzle<game::CYakorMinigame>();
        ASSERT_NE(m_Picture, nullptr);
    }
    // Cell 3a + b lies at (600 + 67a - 67b, 200 + 67a + 67b). A column (fixed b) runs down-right
    // and a row (fixed a) runs down-left. For example, cell 3 is at (667, 267) and cell 1 is at
    // (533, 267).
    static int CellX(int cell) { return 600 + 67 * (cell / 3) - 67 * (cell % 3); }
    static int CellY(int cell) { return 200 + 67 * (cell / 3) + 67 * (cell % 3); }
    // Button index 0 to 5 maps to button_1 to button_6. The press lands 5 pixels inside its image.
    bool Press(int button) { return m_Room.Press(60 * (button + 1) + 5, 655); }
    void Shift(int button)
    {
        EXPECT_FALSE(Press(button)) << "button presses are not reported as handled";
        // 33 default frames let the slide finish before the next press.
        m_Room.Frames(33);
    }
    mv::core::CPointF Position(const std::string& id) const
    {
        return m_Room.Object(id.c_str())->GetPosition();
    }
    mv::core::CPointF PartPosition(int part) const { return Position(Numbered("part_", part + 1)); }
    // Each cell's home is read from its copy, which rests on the cell until a slide moves it.
    mv::core::CPointF CellPosition(int cell) const
    {
        return Position(Numbered("part_", cell + 1) + "_copy1");
    }

    game::CYakorMinigame* m_Picture = nullptr;
};

// Every part is shown on the cell the start gives it, and after each of the six buttons in turn on the
// cell the shift rule gives it.
TEST_F(YakorTest, ThePartsStartOnTheirCellsAndEachButtonShiftsItsLine)
{
    // A 0 anim_time becomes 1 ms, so each Shift finishes within its frames.
    Start({{"anim_time", "0"}});
    // The copies lie on the cells until a slide moves them.
    std::array<mv::core::CPointF, 9> homes;
    // The homes are read once, before any slide, while every copy still rests on its own cell.
    for (int cell = 0; cell < 9; ++cell)
        homes[size_t(cell)] = CellPosition(cell);
    mvtest::SWheelPicture expected = mvtest::kWheelStart;
    // Button -1 checks the start picture with no press. Each later pass shifts the room and the
    // model by the same button.
    for (int button = -1; button < 6; ++button)
    {
        if (button >= 0)
        {
            Shift(button);
            expected = mvtest::ShiftWheel(expected, button);
        }
        EXPECT_EQ(m_Picture->GetArrangement(), expected) << "after button " << button;
        // Part expected[cell] must stand exactly on that cell's home. The points are compared
        // exactly, not with a float tolerance.
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_EQ(PartPosition(expected[size_t(cell)]), homes[size_t(cell)])
                << "cell " << cell << " after button " << button;
    }
}

TEST_F(YakorTest, TheLineSlidesTowardItsFirstCellAndThePartLeavingComesBackAsItsCopy)
{
    Start();
    // With no anim_time argument, the slide takes 500 ms.
    EXPECT_EQ(m_Picture->GetSlideDuration(), 500);
    EXPECT_EQ(PartPosition(3).x, CellPosition(0).x) << "part_4 starts in cell (0, 0)";
    EXPECT_EQ(PartPosition(3).y, CellPosition(0).y);
    EXPECT_FALSE(Press(0));
    EXPECT_EQ(m_Room.Plays("locations_m08_driver_button_right"), 1);
    EXPECT_EQ(m_Room.Plays("locations_m40_port_minigame_move_parts"), 1);
    EXPECT_TRUE(m_Room.Object("button_1")->HasFlags(2)) << "the pressed button hides while its line slides";
    // Column 0 moves toward cell 0, against the step from cell 0 to cell 3, which is (+67, +67).
    // Halfway, each part has gone 33.5 pixels up-left.
    m_Room.Frame(250.0);
    EXPECT_FLOAT_EQ(PartPosition(3).x, CellPosition(0).x - 33.5f);
    EXPECT_FLOAT_EQ(PartPosition(3).y, CellPosition(0).y - 33.5f);
    // The copy of the leaving part starts half a cell beyond cell 6. It arrives on cell 6 as
    // part_4 wraps there.
    EXPECT_FLOAT_EQ(Position("part_4_copy1").x, CellPosition(6).x + 33.5f)
        << "the copy comes in at the far end";
    EXPECT_FLOAT_EQ(Position("part_4_copy1").y, CellPosition(6).y + 33.5f);
    EXPECT_FALSE(Press(3)) << "a press while sliding";
    m_Room.Frame(250.0);
    // At exactly 500 ms the slide still runs; it ends 1 ms later.
    EXPECT_TRUE(m_Picture->IsSliding()) << "a slide ends only past its length";
    m_Room.Frame(1.0);
    EXPECT_FALSE(m_Picture->IsSliding());
    const mvtest::SWheelPicture once = mvtest::ShiftWheel(mvtest::kWheelStart, 0);
    EXPECT_EQ(m_Picture->GetArrangement(), once) << "the press during the slide did nothing";
    EXPECT_EQ(once[0], 5);
    EXPECT_EQ(once[6], 3) << "part_4 went round to the column's last cell";
    EXPECT_EQ(PartPosition(3).x, CellPosition(6).x);
    // After the slide, the copy is hidden again (flag 2) and the button is shown again.
    EXPECT_TRUE(m_Room.Object("part_4_copy1")->HasFlags(2));
    EXPECT_FALSE(m_Room.Object("button_1")->HasFlags(2));
    // A column has three cells, so three shifts of it bring the start picture back.
    Shift(0);
    Shift(0);
    EXPECT_EQ(m_Picture->GetArrangement(), mvtest::kWheelStart) << "three shifts come back";
}

TEST_F(YakorTest, ARowSlidesTheOtherWayAndALongerTimeIsKept)
{
    // A 1000 ms anim_time is used as given, unlike 0, which becomes 1.
    Start({{"anim_time", "1000"}});
    EXPECT_FALSE(Press(3));
    m_Room.Frame(500.0);
    const int first = mvtest::kWheelStart[0];
    // Row 0's step from cell 0 to cell 1 is (-67, +67). Sliding toward cell 0 moves the part half
    // a cell the other way, to (+33.5, -33.5), after 500 of 1000 ms.
    EXPECT_FLOAT_EQ(PartPosition(first).x, CellPosition(0).x + 33.5f);
    EXPECT_FLOAT_EQ(PartPosition(first).y, CellPosition(0).y - 33.5f);
    m_Room.Frame(500.0);
    EXPECT_TRUE(m_Picture->IsSliding());
    m_Room.Frame(1.0);
    EXPECT_EQ(m_Picture->GetArrangement(), mvtest::ShiftWheel(mvtest::kWheelStart, 3));
}

TEST_F(YakorTest, TheSearchedPressesSolveItOnceAndAZeroTimeIsOneMillisecond)
{
    Start({{"anim_time", "0"}});
    EXPECT_EQ(m_Picture->GetSlideDuration(), 1);
    EXPECT_FALSE(m_Room.Press(20, 20)) << "no button";
    // The presses come from the breadth-first search, so they are the fewest that solve the wheel
    // model.
    const std::vector<int> presses = mvtest::SolveYakorPresses();
    ASSERT_FALSE(presses.empty()) << "the start can reach the picture";
    for (int button : presses)
        Shift(button);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

// --- The tile board: twenty arrows shift its rows and columns ---

// Arrows by group (right, down, left, up) and index.
int Arrow(int group, int index)
{
    // Arrows 0-4 point right, 5-9 down, 10-14 left and 15-19 up. The index picks the row or
    // column.
    return 5 * group + index;
}

TEST(PuzzleBonusRulesTest, AShiftWrapsAndOnlyTheRowsMatter)
{
    using game::PuzzleBonusMinigame;
    EXPECT_FALSE(PuzzleBonusMinigame::IsSolution(PuzzleBonusMinigame::Start()));
    // A row or column holds five cells, so five shifts by any arrow must bring the start back.
    for (int arrow = 0; arrow < PuzzleBonusMinigame::kArrows; ++arrow)
    {
        PuzzleBonusMinigame::Cells cells = PuzzleBonusMinigame::Start();
        for (int i = 0; i < 5; ++i)
            cells = PuzzleBonusMinigame::Moved(cells, arrow);
        EXPECT_EQ(cells, PuzzleBonusMinigame::Start()) << "five shifts by arrow " << arrow;
    }
    const PuzzleBonusMinigame::Cells right =
        PuzzleBonusMinigame::Moved(PuzzleBonusMinigame::Start(), Arrow(0, 0));
    // Cells are stored kind by kind, five copies each, so index 9 is kind 2's copy 5 and index 5
    // its copy 1. The start puts kind 2's copies across row 0.
    EXPECT_EQ(right[9], mv::core::CPoint(0, 0)) << "kind 2's fifth copy wraps from (4, 0)";
    EXPECT_EQ(right[5], mv::core::CPoint(1, 0));
    EXPECT_EQ(right[1], mv::core::CPoint(1, 1)) << "other rows stay";
    const PuzzleBonusMinigame::Cells up =
        PuzzleBonusMinigame::Moved(PuzzleBonusMinigame::Start(), Arrow(3, 0));
    EXPECT_EQ(up[5], mv::core::CPoint(0, 4)) << "up from row 0 wraps to row 4";
    // Cell (0, 0) is centred at the board's corner (225, 85) plus half a 69-pixel tile.
    const mv::core::CPointF home = PuzzleBonusMinigame::CellPosition({0, 0}, {69.0f, 69.0f});
    EXPECT_FLOAT_EQ(home.x, 259.5f);
    EXPECT_FLOAT_EQ(home.y, 119.5f);
}

class PuzzleBonusTest : public CellarPuzzlesTest
{
protected:
    void SetUp() override
    {
        CellarPuzzlesTest::SetUp();
        std::string objects;
        for (int k = 1; k <= 5; ++k)
        {
            for (int j = 1; j <= 5; ++j)
                objects += CTurningPuzzleRoom::Image(Tile(k, j), 0, 0, 69);
            objects += CTurningPuzzleRoom::Image(Numbered("img_", k), 0, 0, 69);
        }
        const char* groups[] = {"button_right_copy", "button_down_copy", "button_left_copy",
                                "button_up_copy"};
        for (int group = 0; group < 4; ++group)
        {
            for (int i = 0; i < 5; ++i)
                objects += CTurningPuzzleRoom::Image(Numbered(groups[group], i + 1), ArrowX(Arrow(group, i)),
                                                     ArrowY(Arrow(group, i)), 30);
        }
        ASSERT_TRUE(m_Room.Start(objects, "b11_puzzle", {{"anim_len", "500"}}));
        m_Board = m_Room.Puzzle<game::PuzzleBonusMinigame>();
        ASSERT_NE(m_Board, nullptr);
    }
    static std::string Tile(int kind, int copy)
    {
        return "pict_" + std::to_string(kind) + "_copy" + std::to_string(copy);
    }
    // Arrows lie off the board (225..570 by 85..430): right of it, below, left and above.
    static int ArrowX(int arrow)
    {
        const int group = arrow / 5;
        const int along = 245 + 69 * (arrow % 5);
        return group == 0 ? 590 : group == 2 ? 180 : along;
    }
    static int ArrowY(int arrow)
    {
        const int group = arrow / 5;
        const int along = 105 + 69 * (arrow % 5);
        return group == 1 ? 445 : group == 3 ? 45 : along;
    }
    bool Press(int arrow) { return m_Room.Press(ArrowX(arrow) + 5, ArrowY(arrow) + 5); }
    void Shift(int arrow)
    {
        EXPECT_FALSE(Press(arrow)) << "arrow presses are not reported as handled";
        // 33 default frames let the 500 ms move end before the next arrow.
        m_Room.Frames(33);
    }
    mv::core::CPointF Position(const std::string& id) const
    {
        return m_Room.Object(id.c_str())->GetPosition();
    }
    // Flag 2 is read as hidden here and in the other fixtures.
    bool Hidden(const std::string& id) const { return m_Room.Object(id.c_str())->HasFlags(2); }

    game::PuzzleBonusMinigame* m_Board = nullptr;
};

TEST_F(PuzzleBonusTest, ARowSlidesOneCellWhileTheLeavingKindsCopyComesInFromOffTheBoard)
{
    EXPECT_FLOAT_EQ(Position(Tile(2, 1)).x, 259.5f) << "on (0, 0)";
    EXPECT_FLOAT_EQ(Position(Tile(2, 1)).y, 119.5f);
    EXPECT_TRUE(Hidden("img_2"));
    EXPECT_FALSE(Press(Arrow(0, 0)));
    EXPECT_EQ(m_Room.Plays("locations_m08_driver_button_right"), 1);
    EXPECT_EQ(m_Room.Plays("locations_m40_port_minigame_move_parts"), 1);
    EXPECT_TRUE(Hidden("button_right_copy1")) << "the pressed arrow hides while its move runs";
    EXPECT_FALSE(Hidden("button_right_copy2"));
    EXPECT_FALSE(Hidden("img_2"));
    // The copy starts on the centre of column -1, at 225 - 69 + 34.5 = 190.5. Over the move it
    // slides onto the board as kind 2's fifth copy leaves at the right.
    EXPECT_FLOAT_EQ(Position("img_2").x, 225.0f - 69.0f + 34.5f) << "the copy starts at x = -1";
    m_Room.Frame(250.0);
    // At 250 of 500 ms, every tile of row 0 has moved half a cell, 34.5 pixels.
    EXPECT_FLOAT_EQ(Position(Tile(2, 1)).x, 259.5f + 34.5f) << "half a move";
    EXPECT_FLOAT_EQ(Position("img_2").x, 225.0f);
    EXPECT_FALSE(Press(Arrow(0, 1))) << "a press while moving";
    m_Room.Frame(250.0);
    EXPECT_FALSE(m_Board->IsMoving());
    EXPECT_EQ(m_Board->GetCells(),
              game::PuzzleBonusMinigame::Moved(game::PuzzleBonusMinigame::Start(), Arrow(0, 0)))
        << "the press during the move did nothing";
    EXPECT_TRUE(Hidden("img_2"));
    EXPECT_FALSE(Hidden("button_right_copy1"));
    // Copy 5 left at column 4 and now rests on (0, 0).
    EXPECT_FLOAT_EQ(Position(Tile(2, 5)).x, 259.5f) << "the leaving tile wrapped to (0, 0)";
    // These four moves plus the first make five, which returns the board to its start.
    for (int i = 0; i < 4; ++i)
        Shift(Arrow(0, 0));
    EXPECT_EQ(m_Board->GetCells(), game::PuzzleBonusMinigame::Start());
}

TEST_F(PuzzleBonusTest, RowTwoLeftThenTheColumnsIntoPlaceSolveItOnce)
{
    EXPECT_FALSE(m_Room.Press(20, 20)) << "no arrow";
    // Row 2 to the left gives every column one tile of each kind; then columns 0, 2 and 4 go down one
    // cell and columns 1 and 3 up one.
    const int presses[] = {Arrow(2, 2), Arrow(1, 0), Arrow(1, 2), Arrow(1, 4), Arrow(3, 1), Arrow(3, 3)};
    for (int arrow : presses)
        Shift(arrow);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
}

// --- The gallery: bad figures to shoot, good ones to spare ---

class ShootingRangeTest : public CellarPuzzlesTest
{
protected:
    using Gallery = game::CShootingRangeGame;

    void SetUp() override
    {
        CellarPuzzlesTest::SetUp();
        // Figure clips are 10000 ms long. The other clips' lengths set how long countdown, hit
        // marks, losing and winning run.
        m_Room.AddClip("figure", 10000);
        m_Room.AddClip("countdown", 3000);
        m_Room.AddClip("right", 500);
        m_Room.AddClip("wrong", 500);
        m_Room.AddClip("lose", 1000);
        m_Room.AddClip("win", 1000);
    }
    // Opens the gallery and starts its first run with a click on the stage.
    void Start(const Arguments& arguments = {})
    {
        Open(arguments);
        // The run starts on a click anywhere on the stage, not on a figure. That click is taken
        // and fires no shot.
        EXPECT_TRUE(m_Room.Press(700, 100)) << "the click that starts the run";
        ASSERT_EQ(m_Gallery->GetState(), Gallery::kCounting);
        // One more frame is played after the click, so each test starts one frame into the
        // countdown.
        m_Room.Frame();
    }
    void Open(const Arguments& arguments = {})
    {
        std::string objects;
        // There are four rows of three places, each with a good and a bad figure on the same spot.
        // Row 0 is lowest, at y 560, and row 3 highest, at y 110.
        for (int row = 0; row < 4; ++row)
        {
            for (int place = 0; place < 3; ++place)
            {
                const std::string suffix = std::to_string(row) + "_" + std::to_string(place + 1);
                for (const char* kind : {"good_line_", "bad_line_"})
                    objects += CTurningPuzzleRoom::ClipObject(kind + suffix, "figure", X(place), Y(row));
            }
        }
        // The first rail and a tree cover parts of the first figure (row 1, place 1); the second rail
        // covers the bottom of row 2's middle figure and the third rail lies over it too.
        objects += CTurningPuzzleRoom::Image("line_1", 600, 425, 10);
        objects += CTurningPuzzleRoom::Image("line_2", 600, 275, 10);
        objects += CTurningPuzzleRoom::Image("line_3", 612, 255, 6);
        objects += CTurningPuzzleRoom::Image("tree_1", 590, 400, 6);
        objects += CTurningPuzzleRoom::Image("tree_2", 1300, 50, 10);
        for (const char* image : {"cursor_aim", "boom", "boom_red", "boom_grey"})
            objects += CTurningPuzzleRoom::Image(image, 0, 0, 10);
        const char* const clips[][2] = {{"anim_counting", "countdown"},
                                        {"anim_right", "right"},
                                        {"anim_wrong", "wrong"},
                                        {"anim_lose", "lose"},
                                        {"anim_win", "win"}};
        for (const auto& clip : clips)
            objects += CTurningPuzzleRoom::ClipObject(clip[0], clip[1], 683, 80);
        objects += CTurningPuzzleRoom::Area("area_back", 0, 300, 60);
        ASSERT_TRUE(m_Room.Start(objects, "m16_shooting", arguments));
        m_Gallery = m_Room.Puzzle<Gallery>();
        ASSERT_NE(m_Gallery, nullptr);
        // The pointer rests on the stage, as a player's does after clicking the booth; the gallery
        // takes the pointer's place when it opens, and this room's pointer starts in the menu corner.
        m_Room.Move(700, 100);
    }
    static int X(int place) { return 200 + 400 * place; }
    static int Y(int row) { return 560 - 150 * row; }

    // Plays on in frames of at most 100 ms until the run clock shows `ms`.
    void RunTo(int ms)
    {
        while (m_Gallery->GetRunClock() < ms)
            m_Room.Frame(std::min(100.0, double(ms - m_Gallery->GetRunClock())));
    }
    bool Visible(const char* id) const { return !m_Room.Object(id)->HasFlags(2); }
    mv::core::CPointF Position(const char* id) const { return m_Room.Object(id)->GetPosition(); }
    mv::core::CPoint FigureAt(int appearance) const
    {
        const mv::core::CPointF p = m_Gallery->GetFigure(m_Gallery->GetAppearance(appearance))->GetPosition();
        // Truncates, not rounds, so the shot offsets below are from the whole-pixel floor of the
        // figure's position.
        return mv::core::CPoint(int(p.x), int(p.y));
    }
    // A point of the figure clear of the rails and trees.
    bool ShootAt(int appearance)
    {
        const mv::core::CPoint p = FigureAt(appearance);
        // The point 5 pixels right of and 10 above the figure's position keeps clear of the rails
        // and trees placed in Open.
        return m_Room.Press(p.x + 5, p.y - 10);
    }
    int Shots() { return m_Room.Plays("locations_m16_clinic_cellar_minigame_shot"); }
    // Once the last shot's delay has passed, shoots the bad figure up that goes down first.
    void ShootNextBad()
    {
        // Does nothing outside a running round or while the last shot's delay lasts, so one call
        // per frame never has a shot swallowed.
        if (m_Gallery->GetState() != Gallery::kRunning || m_Gallery->GetShotCooldown() > 0)
            return;
        int next = -1;
        int nextEnd = INT_MAX;
        for (int i = 0; i < Gallery::kAppearances; ++i)
        {
            const Gallery::SAppearance& a = m_Gallery->GetAppearance(i);
            // Only bad figures that are up, not yet down and unhit are candidates. The strict
            // less-than keeps the lowest index when two end at the same time.
            if (!a.good && a.started && !a.finished && a.hitTime < 0 && a.start + a.duration < nextEnd)
            {
                next = i;
                nextEnd = a.start + a.duration;
            }
        }
        if (next >= 0)
            EXPECT_TRUE(ShootAt(next)) << "appearance " << next;
    }
    // Shoots bad figures until the run clock shows `ms`.
    void ShootUntil(int ms)
    {
        // The loop stops at a win, at the clock target, or after 5000 frames, so a stalled run
        // cannot loop forever.
        for (int i = 0;
             i < 5000 && m_Gallery->GetState() != Gallery::kWinning && m_Gallery->GetRunClock() < ms; ++i)
        {
            ShootNextBad();
            m_Room.Frame();
        }
    }

    Gallery* m_Gallery = nullptr;
};

TEST_F(ShootingRangeTest, TheCountdownRunsFirstThenTheFiguresComeUpAndTravelByTheSchedule)
{
    Open();
    // Sixty frames of 50 ms, 3 s in all, pass without a click. The gallery keeps waiting and its
    // run clock stays at 0.
    m_Room.Frames(60, 50.0);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kWaiting) << "nothing comes up before the player's click";
    EXPECT_EQ(m_Gallery->GetRunClock(), 0);
    EXPECT_FALSE(Visible("anim_counting"));
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_start"), 0);
    EXPECT_TRUE(m_Room.Press(700, 100));
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kCounting) << "started by the click";
    EXPECT_EQ(Shots(), 0) << "the starting click is no shot";
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_start"), 1);
    EXPECT_TRUE(Visible("anim_counting"));
    EXPECT_FALSE(Visible("anim_lose"));
    EXPECT_FALSE(Visible("anim_win"));
    EXPECT_FALSE(m_Room.Host().m_InventoryActive) << "the inventory is frozen";
    EXPECT_FALSE(m_Room.Host().m_HintVisible);
    // The reticle image replaces the system pointer, so the cursor manager stays locked while the
    // run is on.
    EXPECT_TRUE(mv::gui::CCursorManager::Instance().IsLocked()) << "the reticle stands for the pointer";
    EXPECT_FALSE(m_Room.Press(700, 500)) << "no shot during the countdown";
    EXPECT_EQ(Shots(), 0);
    RunTo(3000);
    // The countdown clip is 3000 ms. At exactly 3000 the state is still counting; 1 ms more starts
    // the run.
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kCounting) << "the countdown ends past its length";
    m_Room.Frame(1.0);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kRunning);
    EXPECT_FALSE(Visible("anim_counting"));
    EXPECT_FALSE(m_Gallery->GetAppearance(3).started) << "the schedule runs from the next frame";
    m_Room.Frame(1.0);
    EXPECT_TRUE(m_Gallery->GetAppearance(3).started);
    EXPECT_TRUE(Visible("good_line_0_3"));
    // Appearance 3 is the good figure at place 3 of row 0. From home x 1000 it travels left, so
    // its direction is -1.
    EXPECT_EQ(m_Gallery->GetAppearance(3).direction, -1) << "home x 1000 travels left";

    struct SCase
    {
        int clock;
        const char* figure;
        int time;
        float x;
    };
    const SCase cases[] = {
        {3350, "good_line_0_3", 1000, 955.0f}, // p 0.05: half way in, 45 of 900 units on
        {4100, "bad_line_1_2", 5000, 600.0f},  // rows 1-3 at p 0.05 ...
        {5000, "bad_line_1_2", 6000, 600.0f},  // ... up ...
        {5100, "good_line_0_3", 0, 730.0f},    {5900, "bad_line_1_2", 5000, 600.0f}, // ... and at p 0.95
    };
    for (const SCase& c : cases)
    {
        RunTo(c.clock);
        EXPECT_EQ(m_Room.ClipTime(c.figure), c.time) << c.figure << " at " << c.clock;
        EXPECT_FLOAT_EQ(Position(c.figure).x, c.x) << c.figure << " at " << c.clock;
    }
}

TEST_F(ShootingRangeTest, AnEscapedBadFigureLosesTheRunWhichLowersTheStageAndStartsAgain)
{
    Start();
    // 5984 + 16 = 6000 ms, the moment appearance 0 goes down unshot. Reaching that moment loses
    // the run.
    RunTo(5984);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kRunning);
    m_Room.Frame(16.0);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kLost) << "appearance 0 went down unshot at 6000";
    EXPECT_EQ(m_Gallery->GetRunClock(), 0);
    EXPECT_TRUE(Visible("anim_lose"));
    EXPECT_FALSE(m_Gallery->GetAppearance(2).started) << "the schedule stopped at the loss";
    // While lost, a press is taken, which returns true, but fires no shot.
    EXPECT_TRUE(m_Room.Press(700, 500)) << "a press while lost does nothing";
    EXPECT_EQ(Shots(), 0);
    m_Room.Frame(500.0);
    // The 500 ms frame advances the losing clip by only 100 ms.
    EXPECT_EQ(m_Room.ClipTime("anim_lose"), 100) << "a frame counts 100 ms at most";
    m_Room.Frames(8, 100.0);
    EXPECT_TRUE(Visible("anim_lose"));
    EXPECT_EQ(m_Gallery->GetRunClock(), 0) << "nothing else runs during the losing clip";
    // The tenth 100 ms reaches the losing clip's 1000 ms, and the stage starts lowering. 100 ms
    // later, good_line_0_3 has run 1000 of its clip back.
    m_Room.Frame(100.0);
    EXPECT_FALSE(Visible("anim_lose"));
    EXPECT_EQ(m_Room.ClipTime("good_line_0_3"), 1000) << "half way down after 100 of 200 ms";
    // After another 100 ms, the stage is down and a new countdown starts with a second start
    // sound.
    m_Room.Frame(100.0);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kCounting) << "a new run";
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_start"), 2);
    EXPECT_FALSE(m_Gallery->GetAppearance(3).started);
    EXPECT_FALSE(Visible("good_line_0_3"));
    EXPECT_TRUE(Visible("anim_counting"));
}

TEST_F(ShootingRangeTest, AShotWaitsOutItsDelayAndTreesAndTheFirstRailStopIt)
{
    Start();
    RunTo(4100);
    struct SCase
    {
        int x;
        int y;
    };
    // Each a grey mark: nothing there, the tree and the first rail in front of appearance 0.
    const SCase misses[] = {{400, 410}, {590, 400}, {600, 425}};
    for (const SCase& c : misses)
    {
        EXPECT_FALSE(m_Room.Press(c.x, c.y)) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(Position("boom_grey").x, float(c.x));
        // A shot, hit or miss, starts a 500 ms delay, during which further presses are taken but
        // do nothing.
        EXPECT_EQ(m_Gallery->GetShotCooldown(), 500);
        EXPECT_TRUE(ShootAt(0)) << "swallowed within the delay";
        EXPECT_EQ(m_Gallery->GetAppearance(0).hitTime, -1);
        m_Room.Frame(100.0);
        EXPECT_FLOAT_EQ(Position("boom_grey").x, float(c.x)) << "the mark stays while the delay runs";
        // 100 ms plus four more frames of 100 ms ends the delay. The grey mark is moved off-screen
        // to x -1000, and the next case starts clear.
        m_Room.Frames(4, 100.0);
        EXPECT_FLOAT_EQ(Position("boom_grey").x, -1000.0f) << "and vanishes after";
    }
    // Each miss counts as a shot for the sound. The three presses swallowed during the delays do
    // not.
    EXPECT_EQ(Shots(), 3);
    const int clock = m_Gallery->GetRunClock();
    EXPECT_TRUE(ShootAt(0));
    // The hit records the run clock at the moment of the shot.
    EXPECT_EQ(m_Gallery->GetAppearance(0).hitTime, clock);
    EXPECT_FLOAT_EQ(Position("boom").x, float(FigureAt(0).x + 5));
    EXPECT_TRUE(Visible("anim_right"));
    m_Room.Frame(100.0);
    // 100 ms after the hit, the figure clip reads 9000 as it runs down from the end.
    EXPECT_EQ(m_Room.ClipTime("bad_line_1_2"), 9000) << "falling";
    m_Room.Frame(100.0);
    EXPECT_TRUE(m_Gallery->GetAppearance(0).finished);
    EXPECT_FALSE(Visible("bad_line_1_2"));
    // The right clip (500 ms) is gone 600 ms after the hit, and so is the boom mark.
    m_Room.Frames(4, 100.0);
    EXPECT_FALSE(Visible("anim_right"));
    EXPECT_FLOAT_EQ(Position("boom").x, -1000.0f);
}

TEST_F(ShootingRangeTest, TheFrontRowAndThenABadFigureTakeTheShotAndTheSecondRailCoversRowTwo)
{
    Start();
    RunTo(4100);
    // This clears appearance 0, so the run is still going at 10100 ms.
    EXPECT_TRUE(ShootAt(0));
    RunTo(10100);
    ASSERT_EQ(m_Gallery->GetState(), Gallery::kRunning);
    EXPECT_EQ(m_Gallery->GetAppearance(2).direction, 1) << "home x 200 travels right";
    // The expected x assumes appearance 2 has gone 4100 ms into an 8000 ms, 900-unit crossing from
    // x 200. That gives 200 + 461 = 661.
    EXPECT_EQ(FigureAt(2).x, 200 + 900 * 4100 / 8000);
    // The second rail stands before row 2; the third does not.
    EXPECT_FALSE(m_Room.Press(600, 275));
    RunTo(10600);
    // (614, 256) lies inside line_3. The press still hits appearance 4, so the third rail does not
    // block shots.
    EXPECT_TRUE(m_Room.Press(614, 256));
    EXPECT_GE(m_Gallery->GetAppearance(4).hitTime, 0) << "row 2's middle bad figure";
    RunTo(11100);
    // The good figure of row 2 (appearance 1) over the travelling bad figure of row 0 (appearance 2).
    const mv::core::CPoint front = FigureAt(2);
    // good_line_2_1 is moved onto appearance 2's point. The press then falls on a row 0 figure and
    // a row 2 figure together.
    m_Room.Object("good_line_2_1")->SetPosition(float(front.x), float(front.y));
    EXPECT_TRUE(m_Room.Press(front.x, front.y));
    EXPECT_GE(m_Gallery->GetAppearance(2).hitTime, 0) << "row 0 before row 2";
    RunTo(11600);
    // A bad figure of row 2 over the good one takes the shot.
    m_Room.Object("bad_line_2_3")->SetPosition(float(front.x), float(front.y));
    EXPECT_TRUE(m_Room.Press(front.x, front.y));
    EXPECT_GE(m_Gallery->GetAppearance(5).hitTime, 0);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kRunning);
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_bad_shot"), 0);
}

TEST_F(ShootingRangeTest, ShootingAGoodFigureLosesTheRunWithTheWrongClip)
{
    Start();
    // At 3100 ms, only appearance 3, the good figure of row 0, is up to shoot.
    RunTo(3100);
    EXPECT_TRUE(ShootAt(3));
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kLost);
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_bad_shot"), 1);
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_shot"), 1);
    EXPECT_FLOAT_EQ(Position("boom_red").x, float(FigureAt(3).x + 5));
    EXPECT_TRUE(Visible("anim_wrong"));
    EXPECT_TRUE(Visible("anim_lose"));
    // The wrong clip is 500 ms and the lose clip 1000 ms. After 500 ms only the lose clip still
    // shows.
    m_Room.Frames(5, 100.0);
    EXPECT_FALSE(Visible("anim_wrong")) << "the wrong clip plays out over the losing one";
    EXPECT_TRUE(Visible("anim_lose"));
    // 1300 ms in all covers the 1000 ms losing clip and the stage's 200 ms lowering. A new
    // countdown is then running.
    m_Room.Frames(8, 100.0);
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kCounting);
}

TEST_F(ShootingRangeTest, ShootingEveryBadFigureWinsAndTheWinningClipEndsItOnce)
{
    // sound_id replaces the start sound. shoot_delay shortens the delay between shots to 400 ms.
    Start({{"shoot_delay", "400"}, {"sound_id", "locations_own_start"}});
    EXPECT_EQ(m_Gallery->GetShotDelay(), 400);
    EXPECT_EQ(m_Room.Plays("locations_own_start"), 1);
    ShootUntil(60000);
    ASSERT_EQ(m_Gallery->GetState(), Gallery::kWinning);
    EXPECT_EQ(m_Room.Plays("locations_own_start"), 1) << "won in one run";
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_bad_shot"), 0);
    // ShootNextBad hits only bad figures, so the 32 shots are all hits and no wrong-shot sound
    // plays.
    EXPECT_EQ(Shots(), 32);
    EXPECT_TRUE(Visible("anim_win"));
    // While the winning clip runs, presses are taken without firing.
    EXPECT_TRUE(m_Room.Press(700, 500)) << "presses are taken while the winning clip runs";
    EXPECT_EQ(Shots(), 32);
    m_Room.Frames(9, 100.0);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0);
    // The tenth 100 ms reaches the 1000 ms winning clip's end. That completes the gallery and
    // gives back the inventory, hint and pointer.
    m_Room.Frame(100.0);
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
    EXPECT_TRUE(m_Room.Host().m_InventoryActive);
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    m_Room.Frames(2);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 1);
}

TEST_F(ShootingRangeTest, AReadyHintStartsTheWinningClipAndASkipThenEndsItSilentlyOnce)
{
    Start();
    // (1300, 700) is the hint button's point. It takes the press even when the hint is not ready,
    // and the state stays on counting.
    EXPECT_TRUE(m_Room.Press(1300, 700)) << "the hint button, not ready, takes the press";
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kCounting);
    m_Room.Host().m_QuickHint = true;
    EXPECT_TRUE(m_Room.Press(1300, 700));
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kWinning);
    EXPECT_TRUE(Visible("anim_win"));
    m_Room.Frames(3, 100.0);
    EXPECT_EQ(m_Room.ClipTime("anim_win"), 300);
    // The second Solve must not complete again. The test checks that no completion sound plays and
    // that the level's script is no longer busy.
    m_Gallery->Solve();
    m_Gallery->Solve();
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kDone);
    EXPECT_TRUE(m_Room.Host().m_InventoryActive);
    // The winning clip's end never fires the completion sound after a skip; only the close-up
    // goes.
    m_Room.Frames(12, 100.0);
    EXPECT_TRUE(m_Room.Gone());
    EXPECT_EQ(m_Room.Plays(kCompletedSound), 0) << "a skip is silent, and the clip's end never came";
    EXPECT_FALSE(m_Room.Level().Level().IsScriptBusy()) << "completed once: the level is free again";
}

// A ready hint in the middle of a run wins it as the last hit would: the bad figure up (appearance 0)
// is down at once, under the winning clip, while the good one up (appearance 3) stays.
TEST_F(ShootingRangeTest, AReadyHintMidRunTakesTheBadFiguresUpDownAndLeavesTheGoodOnes)
{
    Start();
    RunTo(4500);
    ASSERT_TRUE(Visible("bad_line_1_2"));
    ASSERT_TRUE(Visible("good_line_0_3"));
    m_Room.Host().m_QuickHint = true;
    // The ready hint takes appearance 0 down under the winning clip. Appearance 3, the good
    // figure, stays up.
    EXPECT_TRUE(m_Room.Press(1300, 700));
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kWinning);
    m_Room.Frames(3, 100.0);
    EXPECT_FALSE(Visible("bad_line_1_2"));
    EXPECT_TRUE(Visible("good_line_0_3"));
    EXPECT_TRUE(Visible("anim_win"));
}

TEST_F(ShootingRangeTest, TheReticleFollowsThePointerAndStandsAsideForButtonsCornersAndTheWayOut)
{
    Start();
    // (1291, 588) is the text button. It makes the host say kHintText.
    EXPECT_TRUE(m_Room.Press(1291, 588)) << "the text button";
    EXPECT_EQ(m_Room.Host().m_Said, (std::vector<int>{Gallery::kHintText}));
    struct SCase
    {
        int x;
        int y;
        bool hudHovered;
        float aimX;
        bool locked;
    };
    // Over the stage, the reticle follows the pointer and the cursor stays locked. Over the
    // corners, the hint button or a hovered HUD control, the reticle is parked at x 10000. Over
    // the way out it is parked at -1000. In every parked case the cursor unlocks.
    const SCase cases[] = {
        {700, 300, false, 700.0f, true},   {50, 20, false, 10000.0f, false},
        {60, 700, false, 10000.0f, false}, {1300, 700, false, 10000.0f, false},
        {700, 300, true, 10000.0f, false}, {30, 330, false, -1000.0f, false},
        {120, 620, false, 120.0f, true},
    };
    for (const SCase& c : cases)
    {
        m_Room.Host().m_HudControlHovered = c.hudHovered;
        m_Room.Move(c.x, c.y);
        m_Room.Frame();
        EXPECT_FLOAT_EQ(Position("cursor_aim").x, c.aimX) << c.x << "," << c.y;
        EXPECT_EQ(mv::gui::CCursorManager::Instance().IsLocked(), c.locked) << c.x << "," << c.y;
    }
    RunTo(3100);
    // Once the run is on, a press in the way out is still left to the close-up. It returns false
    // and fires no shot.
    EXPECT_FALSE(m_Room.Press(30, 330)) << "the way out is the close-up's";
    EXPECT_EQ(Shots(), 0);
}

TEST_F(ShootingRangeTest, LeavingGivesTheHudAndPointerBackAndComingBackStartsAnew)
{
    Start();
    RunTo(3100);
    // Showing another scene counts as leaving the gallery and hands the HUD and pointer back.
    m_Room.Level().Show("hall");
    m_Room.Frame();
    EXPECT_TRUE(m_Room.Host().m_InventoryActive);
    EXPECT_TRUE(m_Room.Host().m_HintVisible);
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    m_Room.Level().Show("room");
    m_Room.Frame();
    // Coming back resets the gallery to waiting. A new click then starts a fresh run with a second
    // start sound.
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kWaiting);
    EXPECT_TRUE(m_Room.Press(700, 100));
    EXPECT_EQ(m_Gallery->GetState(), Gallery::kCounting);
    EXPECT_EQ(m_Room.Plays("locations_m16_clinic_cellar_minigame_start"), 2);
    EXPECT_FALSE(m_Room.Host().m_InventoryActive);
}

} // namespace
