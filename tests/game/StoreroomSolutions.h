#pragma once

#include "core/Point.h"
#include "tests/game/WorkshopGame.h"

#include <cstdint>

namespace mv::core
{
class CPointF;
}
namespace game
{
class CProvodaGame;
class CWeightsMinigames;
} // namespace game

// The storeroom's puzzles as a player solves them, carrying pieces along ways found by searching their
// rules, shared by the room's suite and the tables that solve every puzzle of the workshop.
namespace mvtest::storeroom
{

using mv::core::CPoint;

// The room's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kWires{"area_wires", "l3_storeroom_wires", "wires_puzzle"};
inline const CWorkshopGame::SCloseUp kCrate{"area_crate", "l3_storeroom_crate", "crate_puzzle"};
inline const CWorkshopGame::SCloseUp kSoldiers{"area_soldiers", "l3_storeroom_soldiers", "soldiers_puzzle"};
inline const CWorkshopGame::SCloseUp kColours{"area_colours", "l3_storeroom_colours", "colours_puzzle"};
inline const CWorkshopGame::SCloseUp kScales{"area_scales", "l3_storeroom_scales", "scales_puzzle"};
inline const CWorkshopGame::SCloseUp kStones{"area_stones", "l3_storeroom_stones", "stones_puzzle"};
inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kWires,   &kCrate,  &kSoldiers,
                                                           &kColours, &kScales, &kStones};

// A scene point rounded to whole units.
CPoint At(const mv::core::CPointF& point);
// Picks up at `from` and puts down at `to`, both points of the close-up.
void Carry(CWorkshopGame& game, const CPoint& from, const CPoint& to, uint32_t after = 100);

// The middle of wire `wire` lying from `cell`.
CPoint WireCentre(const game::CProvodaGame& rack, int wire, const CPoint& cell);
// The crate's cells are 66 units wide from the centre of cell (0, 0) at (91, 97).
CPoint CrateCell(int column, int row);
// Takes the plank at a cell, slides it by whole cells with the mouse in moves of 11 units, and lets go.
void Slide(CWorkshopGame& game, const CPoint& cell, const CPoint& cells);
// The soldiers' places, by their foot points; a soldier is taken above its feet.
CPoint Place(int place);
// The colour board's cells are 80 units wide from (113, 19).
CPoint BoardCell(int row, int column);
// The weight standing on place `place`.
CPoint WeightOn(const game::CWeightsMinigames& scales, int place);

// Each puzzle solved in its open close-up: the wires laid, each once, in an order that meets no other
// wire; the planks along a shortest way; the soldiers swapped into line; each colour cell given the
// number a searched board gives it, from a later cell of its colour; the weights swapped to the pans a
// search over the masses gives (the pans move for a second after each swap); every loose stone onto
// its own place.
void PlayWires(CWorkshopGame& game);
void PlayCrate(CWorkshopGame& game);
void PlaySoldiers(CWorkshopGame& game);
void PlayColours(CWorkshopGame& game);
void PlayScales(CWorkshopGame& game);
void PlayStones(CWorkshopGame& game);
// The close-up's puzzle solved.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::storeroom
