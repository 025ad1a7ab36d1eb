// Whole-game runs of each puzzle of the workshop's gear loft, storeroom, cellar and strongroom, left
// while the move that solves it may still be under way: its moves played up to the last press, the
// player leaves through the in-game menu's Main Menu at the first frame after it and comes back with
// Play, and the puzzle is solved. The first five rooms' puzzles are WorkshopLeavingMidMoveTest's; one
// demo load serves every case.

#include "tests/game/CellarSolutions.h"
#include "tests/game/GearLoftSolutions.h"
#include "tests/game/MidMoveLeaving.h"
#include "tests/game/StoreroomSolutions.h"
#include "tests/game/StrongroomSolutions.h"
#include "tests/game/WorkshopGame.h"

#include <gtest/gtest.h>

namespace
{

using namespace mvtest;

const SPuzzleMoves kGearLoft[] = {
    {"l3_gear_loft", &gearloft::kChessboard, gearloft::Play},
    {"l3_gear_loft", &gearloft::kTiles, gearloft::Play},
    {"l3_gear_loft", &gearloft::kLetter, gearloft::Play},
    {"l3_gear_loft", &gearloft::kGears, gearloft::Play},
    {"l3_gear_loft", &gearloft::kElements, gearloft::Play},
    {"l3_gear_loft", &gearloft::kDarts, gearloft::Play},
};

const SPuzzleMoves kStoreroom[] = {
    {"l3_storeroom", &storeroom::kWires, storeroom::Play},
    {"l3_storeroom", &storeroom::kCrate, storeroom::Play},
    {"l3_storeroom", &storeroom::kSoldiers, storeroom::Play},
    {"l3_storeroom", &storeroom::kColours, storeroom::Play},
    {"l3_storeroom", &storeroom::kScales, storeroom::Play},
    {"l3_storeroom", &storeroom::kStones, storeroom::Play},
};

const SPuzzleMoves kCellar[] = {
    {"l3_cellar", &cellar::kJunction, cellar::Play},
    {"l3_cellar", &cellar::kTiles, cellar::Play},
    {"l3_cellar", &cellar::kBlocks, cellar::Play},
    {"l3_cellar", &cellar::kPipes, cellar::Play},
    {"l3_cellar", &cellar::kWheel, cellar::Play},
    {"l3_cellar", &cellar::kCupboard, cellar::Play},
    {"l3_cellar", &cellar::kGallery, cellar::Play, cellar::Open},
};

const SPuzzleMoves kStrongroom[] = {
    {"l3_strongroom", &strongroom::kFish, strongroom::Play},
    {"l3_strongroom", &strongroom::kTelegraph, strongroom::Play},
    {"l3_strongroom", &strongroom::kPhone, strongroom::Play},
    {"l3_strongroom", &strongroom::kDoor, strongroom::Play},
    {"l3_strongroom", &strongroom::kSafe, strongroom::Play},
    {"l3_strongroom", &strongroom::kBag, strongroom::Play},
    {"l3_strongroom", &strongroom::kStrongbox, strongroom::Play},
};

class CWorkshopLeavingMidMoveLaterTest : public CWorkshopTest
{
};

TEST_F(CWorkshopLeavingMidMoveLaterTest, TheGearLoftsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kGearLoft);
}

TEST_F(CWorkshopLeavingMidMoveLaterTest, TheStoreroomsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kStoreroom);
}

TEST_F(CWorkshopLeavingMidMoveLaterTest, TheCellarsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kCellar);
}

TEST_F(CWorkshopLeavingMidMoveLaterTest, TheStrongroomsSolvesLeftMidMoveAreKept)
{
    ExpectSolvesLeftMidMoveKept(Workshop(), kStrongroom);
}

// Closed at the first frame after the last press, the close-up's move is not left half done either.
TEST_F(CWorkshopLeavingMidMoveLaterTest, SolvesClosedMidMoveAndLeftFromTheRoomAreKept)
{
    const SRoomMoves rooms[] = {kGearLoft, kStoreroom, kCellar, kStrongroom};
    for (const SRoomMoves room : rooms)
        ExpectSolvesLeftMidMoveKept(Workshop(), room, ELeaveFrom::kTheRoom);
}

// Leaving ends a move in long frames of its own, whatever the frame before it lasted: left in frames
// of 1 ms as the lever's cycle begins (the elements' order counts 0.8 s into it), the solve counts.
TEST_F(CWorkshopLeavingMidMoveLaterTest, ASolveLeftMidMoveInFramesOf1MsIsKept)
{
    const SPuzzleMoves elements[] = {{"l3_gear_loft", &gearloft::kElements, gearloft::Play}};
    ExpectSolvesLeftMidMoveKept(Workshop(), elements, ELeaveFrom::kTheCloseUp, 1);
}

} // namespace
