#pragma once

#include "tests/game/WorkshopGame.h"

#include <span>

namespace mvtest
{

// A workshop puzzle as the leaving tables play it: its room, its close-up, the player's moves that
// solve it in the open close-up and, where the close-up does not simply open from the room with a
// click, how the player gets there. Solved, the close-up's minigame block is done; the ladder, which
// never finishes by itself, is solved when the action block `m_Solved` (the letter it reaches taken)
// is.
struct SPuzzleMoves
{
    const char* m_Room;
    const CWorkshopGame::SCloseUp* m_CloseUp;
    void (*m_Play)(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);
    bool (*m_Open)(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp) = nullptr;
    const char* m_Solved = nullptr;
};

// Each puzzle solved in a fresh workshop by its moves up to the last press; at the first frame after
// that press, while the last move may still be under way, the player leaves through the in-game
// menu's Main Menu and comes back with Play: the puzzle counts as solved. Which press is the last
// shows when the moves are first played whole, in a workshop of its own, from the same random
// numbers.
// A room's puzzles as the leaving tables play them.
using SRoomMoves = std::span<const SPuzzleMoves>;

// Where the player leaves from at the first frame after the last press.
enum class ELeaveFrom
{
    kTheCloseUp,
    // The player closes the close-up at that frame and leaves from the room.
    kTheRoom,
};

// The player's clicks that leave run frames of `frame` ms.
void ExpectSolvesLeftMidMoveKept(CWorkshopGame& game, SRoomMoves puzzles,
                                 ELeaveFrom from = ELeaveFrom::kTheCloseUp, uint32_t frame = 20);

} // namespace mvtest
