#include "tests/game/MidMoveLeaving.h"

#include "core/Random.h"

#include <gtest/gtest.h>

namespace mvtest
{

namespace
{

// Both plays of a puzzle start from the same random numbers (the darts' sway, the gallery's
// figures), so that the second meets what the first did.
constexpr unsigned kSeed = 7;

// Into the puzzle's close-up in a fresh workshop. A best time is kept, so that a fast solve finishes
// without waiting for the speed achievement.
bool OpenInFreshWorkshop(CWorkshopGame& game, const SPuzzleMoves& puzzle)
{
    mv::core::SeedRand(kSeed);
    if (!game.EnterWorkshop())
        return false;
    game.SetBestTime(1);
    if (!game.OpenRoom(puzzle.m_Room))
        return false;
    return puzzle.m_Open ? puzzle.m_Open(game, *puzzle.m_CloseUp) : game.OpenCloseUp(*puzzle.m_CloseUp);
}

bool IsSolved(const CWorkshopGame& game, const SPuzzleMoves& puzzle)
{
    return game.IsSolved(puzzle.m_Solved ? puzzle.m_Solved : puzzle.m_CloseUp->m_Block);
}

// The player's clicks the moves take when played whole; 0 when they do not solve the puzzle (within
// ten seconds, the longest a last move takes).
int ClicksThatSolve(CWorkshopGame& game, const SPuzzleMoves& puzzle)
{
    const int before = game.Game().Releases();
    puzzle.m_Play(game, *puzzle.m_CloseUp);
    const int clicks = game.Game().Releases() - before;
    for (int i = 0; i < 100 && !IsSolved(game, puzzle); ++i)
        game.Idle(100);
    return IsSolved(game, puzzle) ? clicks : 0;
}

void ExpectKept(CWorkshopGame& game, const SPuzzleMoves& puzzle, ELeaveFrom from, uint32_t frame)
{
    ASSERT_TRUE(OpenInFreshWorkshop(game, puzzle));
    const int clicks = ClicksThatSolve(game, puzzle);
    ASSERT_GT(clicks, 0) << "the moves solve the puzzle";

    ASSERT_TRUE(OpenInFreshWorkshop(game, puzzle));
    CDemoGame& demo = game.Game();
    demo.FreezeAfterRelease(demo.Releases() + clicks);
    puzzle.m_Play(game, *puzzle.m_CloseUp);
    const bool stoodStill = demo.IsFrozen();
    const int movesLater = demo.InputWhileFrozen();
    demo.Thaw();
    ASSERT_TRUE(stoodStill) << "the last press came";
    ASSERT_EQ(movesLater, 0) << "the moves went on past their last press";
    if (from == ELeaveFrom::kTheRoom)
        game.CloseCloseUp();
    ASSERT_TRUE(game.LeaveThroughTheMenuAndPlay(frame));
    EXPECT_TRUE(IsSolved(game, puzzle));
}

} // namespace

void ExpectSolvesLeftMidMoveKept(CWorkshopGame& game, SRoomMoves puzzles, ELeaveFrom from, uint32_t frame)
{
    for (const SPuzzleMoves& puzzle : puzzles)
    {
        SCOPED_TRACE(puzzle.m_CloseUp->m_Scene);
        ExpectKept(game, puzzle, from, frame);
    }
}

} // namespace mvtest
