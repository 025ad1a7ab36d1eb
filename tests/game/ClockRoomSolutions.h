#pragma once

#include "tests/game/WorkshopGame.h"

#include <vector>

// The clock room's puzzles as a player clicks them, shared by the room's suite and the tables that
// solve every puzzle of the workshop.
namespace mvtest::clockroom
{

using SClick = CWorkshopGame::SClick;
using SClicks = std::vector<SClick>;

// The room's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kChest{"area_chest", "l3_chest", "animal_lock"};
inline const CWorkshopGame::SCloseUp kTavernSign{"area_tavern_sign", "l3_tavern_sign", "tavern_discs"};
inline const CWorkshopGame::SCloseUp kStoneSlab{"area_stone_slab", "l3_stone_slab", "stone_slab"};
inline const CWorkshopGame::SCloseUp kStarChart{"area_star_chart", "l3_star_chart", "star_chart"};
inline const CWorkshopGame::SCloseUp kBag{"area_bag", "l3_bag", "bag_lock"};
inline const CWorkshopGame::SCloseUp kClock{"area_clock", "l3_clock", "clock_hands"};
inline const CWorkshopGame::SCloseUp kSafe{"area_safe", "l3_safe", "safe_rings"};
inline const CWorkshopGame::SCloseUp kTable{"area_table", "l3_table", "table_circles"};
inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kChest, &kTavernSign, &kStoneSlab, &kStarChart,
                                                           &kBag,   &kClock,      &kSafe,      &kTable};

// The places of the pieces in their close-ups, as quest.xml lays them out, and the time a turn
// takes there.
SClick Wheel(int i);
SClick TavernDisc(int i);
SClick Stone(int i);
SClick StarDisk(int i);
SClick Ruler(int i);
SClick ClockHand(int i);
// Ring 1 is the outermost band: 70 to 90 units from the safe's centre (256, 256).
SClick Ring(int i);
SClick TableCircle(int i);

// Each close-up's solution as a player clicks it, from the puzzle's first state.
SClicks Solution(const CWorkshopGame::SCloseUp& closeUp);
// The solution played in the open close-up.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::clockroom
