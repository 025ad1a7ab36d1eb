#pragma once

#include "core/Point.h"
#include "tests/game/WorkshopGame.h"

#include <array>
#include <cstdint>

// The conservatory's puzzles as a player solves them, shared by the room's suite and the tables that
// solve every puzzle of the workshop.
namespace mvtest::conservatory
{

// The room's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kFlowerBed{"area_flower_bed", "l3_conservatory_flower", "flower"};
inline const CWorkshopGame::SCloseUp kCardTable{"area_card_table", "l3_conservatory_cards", "cards"};
inline const CWorkshopGame::SCloseUp kBlackboard{"area_blackboard", "l3_conservatory_board", "chalk_board"};
inline const CWorkshopGame::SCloseUp kBandBoard{"area_band_board", "l3_conservatory_bands", "bands"};
inline const CWorkshopGame::SCloseUp kButterflyCase{"area_butterfly_case", "l3_conservatory_case",
                                                    "butterflies"};

// A piece picked up with a click and put down with the next, in the close-up's units.
struct SCarry
{
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
};
void Carry(CWorkshopGame& game, const SCarry& carry);

// The flower bed: each leaf along its own rings to its place.
extern const std::array<SCarry, 6> kFlowerCarries;
// The card grid: the spade to the middle, then hearts to cell 0, clubs to 2, the spade to 8 and the
// diamond to 4.
extern const std::array<SCarry, 5> kCardCarries;
// The chalk board's figure, a line at a time from one point to the other.
void DrawFigure(CWorkshopGame& game);
// The board of bands, from steps 0, 1, 2, 3, 4, 0 to 1, 0, 2, 4, 3, 1.
void SlideBands(CWorkshopGame& game);
// The butterfly case's places: the five round the ring, then the middle.
extern const std::array<mv::core::CPoint, 6> kCasePlaces;
// The butterflies' flights, a click on the place each starts from, then `after` ms of play.
void FlyButterflies(CWorkshopGame& game, uint32_t after);

// The moves that solve the close-up's puzzle, played in its open close-up.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::conservatory
