/*
 * Solves the gear loft's puzzles with player clicks. The placement helpers turn a square, axle or
 * slot into a close-up point, Carry plays a pick-up and put-down pair, and each Play function
 * reads its puzzle's current order or positions to choose the next carry. Play dispatches on the
 * close-up's block and plays the darts for any block not matched. Some loops stop short of their
 * last check because the solving move makes the game let go of the puzzle.
 */
#include "tests/game/GearLoftSolutions.h"

#include "core/PointF.h"
#include "game/minigames/puzzles/ElementMoveMinigame.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GrifonMinigame.h"
#include "game/minigames/puzzles/PaperPartsGame.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "tests/game/GearLoftPuzzleTables.h"

#include <gtest/gtest.h>

#include <string>

namespace mvtest::gearloft
{

SClick Square(int column, int row)
{
    // Squares are 55 units apart from (68, 66). Example: column 3, row 7 gives (233, 451).
    return SClick{68 + 55 * column, 66 + 55 * row};
}
SClick Axle(int axle)
{
    // Example: axle 3 is odd, so it stands at (290, 210).
    return SClick{110 + 60 * axle, axle % 2 == 0 ? 310 : 210};
}
SClick Slot(int slot)
{
    // Example: slot 5 is column 1, row 1, so it sits at (230, 345).
    return SClick{110 + 120 * (slot % 4), 185 + 160 * (slot / 4)};
}

void Carry(CWorkshopGame& game, const SClick& from, const SClick& to)
{
    // Both clicks wait 100, whatever delays the passed clicks carry.
    game.Play({{from.x, from.y, 100}, {to.x, to.y, 100}});
}

void PlayQueens(CWorkshopGame& game)
{
    // The queen of column c goes to row rows[c]. Every queen is picked up on row 7, so the column
    // whose target is row 7 needs no move.
    const int rows[] = {0, 4, 7, 5, 2, 6, 1, 3};
    for (int queen = 0; queen < 8; ++queen)
    {
        if (rows[queen] != 7)
            game.Play({Square(queen, 7), Square(queen, rows[queen])});
    }
}

void PlayTiles(CWorkshopGame& game)
{
    // Places run eleven to a row, 60 apart from (42, 150).
    const auto place = [](int p) { return SClick{42 + 60 * (p % 11), 150 + 60 * (p / 11)}; };
    // The last swap solves the puzzle, and the game lets go of it.
    for (int target = 0; target < game::GrifonMinigame::kTiles && !game.IsSolved(kTiles.m_Block); ++target)
    {
        // The pointer is fetched anew each pass, and a null one skips the target.
        auto* tiles = game.PuzzleAs<game::GrifonMinigame>();
        if (!tiles || tiles->IsFixed(target))
            continue;
        int from = 0;
        // This scan has no bound, so the order must hold the target somewhere.
        while (tiles->GetOrder().At(from) != target)
            ++from;
        Carry(game, place(from), place(target));
    }
}

void PlayGears(CWorkshopGame& game)
{
    auto* gears = game.PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    for (int axle = 0; axle < game::GearsMinigame::kGears; ++axle)
    {
        // Read again each pass, since each carry changes the order.
        const auto& order = gears->GetOrder().GetOrder();
        if (game::GearsMinigame::Fits(order[axle], axle))
            continue;
        int from = 0;
        // Takes a gear that fits this axle but does not already fit the axle it stands on, so no
        // carry moves a placed gear.
        while (!game::GearsMinigame::Fits(order[from], axle) || game::GearsMinigame::Fits(order[from], from))
            ++from;
        Carry(game, Axle(from), Axle(axle));
        // After every carry the cursor must be left unlocked.
        EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
    }
    // ASSERT_TRUE returns early, so the lever is pulled only once the train is right.
    ASSERT_TRUE(gears->IsTrainRight());
    game.Click(kGearLever.x, kGearLever.y);
}

void PlayLetter(CWorkshopGame& game)
{
    auto* letter = game.PuzzleAs<game::CPaperPartsGame>();
    ASSERT_NE(letter, nullptr);
    for (int scrap = 0; scrap < game::CPaperPartsGame::kScraps; ++scrap)
    {
        const mv::core::CPointF from = letter->GetScrap(scrap)->GetPosition();
        // The click goes to the truncated target, but the check below compares the scrap with the
        // table's exact point.
        const mv::core::CPointF& to = kLetterTargets[size_t(scrap)];
        Carry(game, {int(from.x), int(from.y)}, {int(to.x), int(to.y)});
        // The last one solves the letter, and the game lets go of it.
        if (scrap == game::CPaperPartsGame::kScraps - 1)
            break;
        EXPECT_TRUE(letter->IsFixed(scrap)) << scrap;
        EXPECT_EQ(letter->GetScrap(scrap)->GetPosition(), to) << scrap;
    }
}

void PlayElements(CWorkshopGame& game)
{
    auto* rack = game.PuzzleAs<game::CElementMoveMinigame>();
    ASSERT_NE(rack, nullptr);
    for (int slot = 0; slot < game::CElementMoveMinigame::kSlots; ++slot)
    {
        // Slots fill from 0 upward. A slot that already holds its own element is left alone;
        // otherwise the element with that number is found and carried in.
        if (rack->GetOrder().At(slot) == slot)
            continue;
        int from = 0;
        while (rack->GetOrder().At(from) != slot)
            ++from;
        Carry(game, Slot(from), Slot(slot));
    }
    game.Click(kLever.x, kLever.y);
}

void PlayDarts(CWorkshopGame& game)
{
    // The bull and the single 11, then three throws at the corner that is no segment.
    game.Play({kBull, kSingle11, kBeside, kBeside, kBeside});
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    const std::string block = closeUp.m_Block;
    if (block == kChessboard.m_Block)
        PlayQueens(game);
    else if (block == kTiles.m_Block)
        PlayTiles(game);
    else if (block == kLetter.m_Block)
        PlayLetter(game);
    else if (block == kGears.m_Block)
        PlayGears(game);
    else if (block == kElements.m_Block)
        PlayElements(game);
    else
        PlayDarts(game);
}

} // namespace mvtest::gearloft
