#pragma once

#include "tests/game/WorkshopGame.h"

// The gear loft's puzzles as a player solves them, shared by the room's suite and the tables that
// solve every puzzle of the workshop.
namespace mvtest::gearloft
{

using SClick = CWorkshopGame::SClick;

// The loft's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kChessboard{"area_chessboard", "l3_gear_loft_chessboard",
                                                 "chessboard_puzzle"};
inline const CWorkshopGame::SCloseUp kTiles{"area_tiles", "l3_gear_loft_tiles", "tiles_puzzle"};
inline const CWorkshopGame::SCloseUp kLetter{"area_letter", "l3_gear_loft_letter", "letter_puzzle"};
inline const CWorkshopGame::SCloseUp kGears{"area_gears", "l3_gear_loft_gears", "gears_puzzle"};
inline const CWorkshopGame::SCloseUp kElements{"area_elements", "l3_gear_loft_elements", "elements_puzzle"};
inline const CWorkshopGame::SCloseUp kDarts{"area_darts", "l3_gear_loft_darts", "darts_puzzle"};
inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kChessboard, &kTiles,    &kLetter,
                                                           &kGears,      &kElements, &kDarts};

SClick Square(int column, int row);
// The gear wall's axles zigzag: axle a stands at (110 + 60a, 310) when a is even, else 210 higher.
SClick Axle(int axle);
// The element rack's slots: four across, two down.
SClick Slot(int slot);
constexpr SClick kLever{610, 225};
// The gear wall's lever, right of the last axle's gear.
constexpr SClick kGearLever{676, 400};

// The dartboard's middle is the bull; the single 11 lies left of it; the board's corner is no segment.
// Each point lies farther inside its area than the sight sways and a throw spreads (8 units each way,
// and as much again).
constexpr SClick kBull{255, 255, 600};
constexpr SClick kSingle11{75, 255, 600};
constexpr SClick kBeside{25, 25, 600};

// Picks up at `from` and puts down at `to`, both points of the close-up.
void Carry(CWorkshopGame& game, const SClick& from, const SClick& to);

// Each puzzle solved by a player's clicks in its open close-up; the last click may leave the puzzle
// waiting for the speed achievement.
void PlayQueens(CWorkshopGame& game);
void PlayTiles(CWorkshopGame& game);
void PlayGears(CWorkshopGame& game);
void PlayLetter(CWorkshopGame& game);
void PlayElements(CWorkshopGame& game);
// 50 and 11, then three darts beside the board: exactly 61 with the fifth.
void PlayDarts(CWorkshopGame& game);
// The close-up's puzzle solved.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::gearloft
