// The helpers the carrying, sliding and flying puzzles share, and the pure rules of those puzzles.

#include "game/minigames/puzzles/BoardDrawGame.h"
#include "game/minigames/puzzles/BoardWithHolesGame.h"
#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/LinearMover.h"
#include "game/minigames/puzzles/MastyProektor.h"
#include "game/minigames/puzzles/PlaceSnap.h"
#include "game/minigames/puzzles/VerticalDrag.h"
#include "quest/ImageObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using mv::core::CPointF;

// A scene object with a position and a size, in no scene.
class CStubObject : public qe::CImageObject
{
public:
    // Passes nullptr as the owner, so the object belongs to no scene, then sets the position and
    // size that the snap, mover and drag helpers read and write in the tests below.
    CStubObject(float x, float y, float w = 0.0f, float h = 0.0f) : qe::CImageObject(nullptr)
    {
        SetPosition(x, y);
        SetSize(w, h);
    }
};

TEST(PuzzleDistancePick, TakesTheFirstAcceptedPositionWithinTheRadiusAndHonoursTheEdge)
{
    const std::vector<CPointF> positions = {{0, 0}, {100, 0}, {100, 40}};
    struct SCase
    {
        CPointF point;
        game::ERadiusEdge edge;
        int expected;
    };
    // (40,0) and (-24,32) lie exactly 40 from (0,0): kInside counts the edge as inside and returns
    // 0, while kOutside returns -1. (100,20) lies 20 from both later places, and the lower index,
    // 1, is returned.
    const SCase cases[] = {
        {{40, 0}, game::ERadiusEdge::kInside, 0},     {{40, 0}, game::ERadiusEdge::kOutside, -1},
        {{39.9f, 0}, game::ERadiusEdge::kOutside, 0}, {{100, 20}, game::ERadiusEdge::kInside, 1},
        {{-24, 32}, game::ERadiusEdge::kInside, 0},   {{300, 300}, game::ERadiusEdge::kInside, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(game::PickByDistance(positions, c.point, 40.0f, c.edge), c.expected)
            << c.point.x << ", " << c.point.y;
    // Index order, not the nearest: the refused first place leaves the second.
    EXPECT_EQ(game::PickByDistance(positions, {100, 20}, 40.0f, game::ERadiusEdge::kInside,
                                   [](int i) { return i != 1; }),
              2);
}

// Pieces are numbered in the order they are added: a is piece 0 on place 0, and b is piece 1 on
// place 2.
TEST(PuzzlePlaceSnap, FindsFreePlacesAndPlacesEveryPieceAgain)
{
    CStubObject a(0, 0, 60, 60);
    CStubObject b(0, 0, 60, 60);
    game::CPlaceSnap snap({{10, 10}, {100, 10}, {200, 10}});
    snap.AddPiece(&a, 0);
    snap.AddPiece(&b, 2);
    snap.PlaceAll(0.05f);
    // With the default anchor, the piece's position lands on the place itself: a ends at (10,10).
    EXPECT_EQ(a.GetPosition(), CPointF(10, 10));
    EXPECT_FLOAT_EQ(b.GetDepth(), 0.05f);
    // With the third argument true, a place that holds a piece is skipped. With it false, place 0
    // is found even though a holds it.
    EXPECT_EQ(snap.FindPlace({10, 10}, 40.0f, true), -1) << "a piece's own place is held";
    EXPECT_EQ(snap.FindPlace({10, 10}, 40.0f, false), 0);
    // (140,10) is exactly 40 from place 1, so the edge of the radius counts as a hit here too.
    EXPECT_EQ(snap.FindPlace({140, 10}, 40.0f, true), 1);
    EXPECT_EQ(snap.GetOccupant(2), 1);
    // The second argument leaves piece 1 out of the lookup, so place 2 reads as empty.
    EXPECT_EQ(snap.GetOccupant(2, 1), -1);
    EXPECT_EQ(snap.FindPiece(&b), 1);
    const int held[] = {0, 2};
    EXPECT_TRUE(snap.HoldsAll(held));
    // A piece moved off its place by hand goes back on it.
    a.SetPosition(300, 300);
    // Reassigning piece 0 to place 1 is enough: the next PlaceAll moves a there from wherever it
    // was dragged, and place 0 becomes empty, so HoldsAll fails.
    snap.SetPlace(0, 1);
    snap.PlaceAll(0.05f);
    EXPECT_EQ(a.GetPosition(), CPointF(100, 10));
    EXPECT_FALSE(snap.HoldsAll(held));

    // Grid cells: the top-left corner on the place.
    game::CPlaceSnap cells({{196, 196}}, game::CPlaceSnap::kTopLeft);
    CStubObject tile(0, 0, 120, 120);
    cells.AddPiece(&tile, 0);
    cells.PlaceAll(0.1f);
    // kTopLeft puts the corner on the place: a 120 by 120 tile at place (196,196) ends with its
    // position at 196 + 60 = 256 on each axis.
    EXPECT_EQ(tile.GetPosition(), CPointF(256, 256));
}

TEST(PuzzleLinearMover, MovesEvenlyAndEndsOnTheTarget)
{
    CStubObject butterfly(0, 0);
    game::CLinearMover mover;
    // The last argument is the total time: after 100 of 400 the object is a quarter of the way, at
    // (25,12.5).
    mover.Start(&butterfly, {0, 0}, {100, 50}, 400.0f);
    EXPECT_FALSE(mover.Advance(100.0f));
    EXPECT_EQ(butterfly.GetPosition(), CPointF(25, 12.5f));
    // 100 + 299 = 399 leaves the move unfinished. The next 1 reaches 400, so Advance returns true
    // once and snaps exactly onto the target.
    EXPECT_FALSE(mover.Advance(299.0f));
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_TRUE(mover.Advance(1.0f));
    EXPECT_EQ(butterfly.GetPosition(), CPointF(100, 50));
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_FALSE(mover.Advance(20.0f)) << "ended once";
}

TEST(PuzzleVerticalDrag, FollowsWithinItsRangeAndSnapsToTheNearestStep)
{
    const game::CVerticalDrag::SRange range{100.0f, 40.0f, 4};
    struct SCase
    {
        float y;
        int step;
    };
    // 60 below a step snaps two steps on, 59 one; ties go on; beyond the range, its ends.
    const SCase cases[] = {{160, 2}, {159, 1}, {120, 1}, {119.9f, 0}, {100, 0}, {400, 4}, {20, 0}};
    for (const SCase& c : cases)
        EXPECT_EQ(game::CVerticalDrag::SnapStep(c.y, range), c.step) << c.y;
    EXPECT_EQ(game::CVerticalDrag::SnapStep(170.0f, {100.0f, 0.0f, 4}), 0) << "no step height, no steps";

    CStubObject band(50, 140);
    game::CVerticalDrag drag;
    drag.Begin(&band, 3, 1, range, 300);
    EXPECT_EQ(drag.GetIndex(), 3);
    // While following, y is held between 100 (step 0) and 260 (100 + 4·40), and x never changes.
    drag.Follow(259);
    EXPECT_FLOAT_EQ(band.GetPosition().y, 100.0f) << "kept at step 0";
    drag.Follow(600);
    EXPECT_FLOAT_EQ(band.GetPosition().y, 260.0f) << "kept at the last step";
    EXPECT_FLOAT_EQ(band.GetPosition().x, 50.0f);
    drag.Follow(559);
    // Drop returns the index given to Begin (3), not a step, and leaves the band on the step it
    // snapped to, 220 = 100 + 3·40.
    EXPECT_EQ(drag.Drop(), 3);
    EXPECT_FLOAT_EQ(band.GetPosition().y, 220.0f);
    EXPECT_FALSE(drag.IsDragging());

    drag.Begin(&band, 3, 3, range, 0);
    drag.Follow(-90);
    // Cancel sets the band back on the step passed to Begin, here step 3, wherever the pointer had
    // taken it.
    drag.Cancel();
    EXPECT_FLOAT_EQ(band.GetPosition().y, 220.0f) << "cancelled: back on its step";
}

TEST(PuzzleCardGrid, CellsCountPointsUpToACellBeforeTheGridAsTheFirst)
{
    struct SCase
    {
        CPointF point;
        int cell;
    };
    // Cells are numbered row by row, three across: (200,200) is the middle cell 4 and (100,455) is
    // cell 6. Coordinates from -64 up to but not including 456 hit; -64 and 456 miss.
    const SCase cases[] = {
        {{-63.9f, 100}, 0}, {{-64, 100}, -1},   {{456, 100}, -1}, {{455.9f, 100}, 2},
        {{200, 200}, 4},    {{100, -63.9f}, 0}, {{100, 455}, 6},  {{455, 455}, 8},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(game::MastyProektor::CellAt(c.point), c.cell) << c.point.x << ", " << c.point.y;
}

TEST(PuzzleChalkBoard, LinesAreNumberedRowByRowAndTurnedOntoTheirPoints)
{
    // The figure's lines, as the scene names them from 1.
    EXPECT_EQ(game::CBoardDrawGame::LineIndex(0, 4) + 1, 4);
    EXPECT_EQ(game::CBoardDrawGame::LineIndex(1, 3) + 1, 8);
    EXPECT_EQ(game::CBoardDrawGame::LineIndex(2, 3) + 1, 12);
    EXPECT_EQ(game::CBoardDrawGame::LineIndex(4, 6) + 1, 20);
    EXPECT_EQ(game::CBoardDrawGame::LineIndex(6, 5) + 1, 21);
    EXPECT_EQ(game::CBoardDrawGame::LineIndex(0, 1), 0);

    struct SCase
    {
        CPointF to;
        float angle;
    };
    const float pi = 3.1415927f;
    // Angles run clockwise from straight up with y growing downward: (0,-10) gives 0, (10,0) gives
    // π/2 and (0,10) gives π. Up-left gives -π/4 and down-left gives 5π/4, not a wrapped
    // equivalent.
    const SCase cases[] = {
        {{10, 0}, pi / 2}, {{0, 10}, pi}, {{0, -10}, 0.0f}, {{-10, -10}, -pi / 4}, {{-10, 10}, 5 * pi / 4},
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(game::CBoardDrawGame::LineAngle({0, 0}, c.to), c.angle, 1e-6f)
            << c.to.x << ", " << c.to.y;
    // The exact comparison holds because the result is a single-precision float equal to the
    // literal 3.1415927f.
    EXPECT_EQ(game::CBoardDrawGame::LineAngle({0, 0}, {0, 10}), 3.1415927f) << "single precision";
}

TEST(PuzzleBands, ShowTwoSymbolsEachAndCountThemDifferentOnlyOnce)
{
    EXPECT_EQ(game::CBoardWithHolesGame::ShownSymbols(0, 0), (std::array<int, 2>{0, 2}));
    EXPECT_EQ(game::CBoardWithHolesGame::ShownSymbols(1, 1), (std::array<int, 2>{6, 8}));
    EXPECT_EQ(game::CBoardWithHolesGame::ShownSymbols(4, 5), (std::array<int, 2>{9, 8}));
    EXPECT_FALSE(game::CBoardWithHolesGame::AllDifferent({0, 1, 2, 3, 4, 0}));
    EXPECT_TRUE(game::CBoardWithHolesGame::AllDifferent({1, 0, 2, 4, 3, 1}));
}

} // namespace
