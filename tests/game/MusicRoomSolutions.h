#pragma once

#include "tests/game/WorkshopGame.h"

#include <cstdint>
#include <vector>

// The music room's puzzles as a player clicks them, shared by the room's suite and the tables that
// solve every puzzle of the workshop.
namespace mvtest::musicroom
{

using SClick = CWorkshopGame::SClick;
using SClicks = std::vector<SClick>;

// The room's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kBinoculars{"area_binoculars", "l3_binoculars", "binoculars"};
inline const CWorkshopGame::SCloseUp kBirdcage{"area_birdcage", "l3_birdcage", "birdcage"};
inline const CWorkshopGame::SCloseUp kBlockWall{"area_block_wall", "l3_block_wall", "block_wall"};
inline const CWorkshopGame::SCloseUp kKeypad{"area_keypad", "l3_keypad", "keypad"};
inline const CWorkshopGame::SCloseUp kPiano{"area_piano", "l3_piano", "piano"};
inline const CWorkshopGame::SCloseUp kSwitchBox{"area_switch_box", "l3_switch_box", "switch_box"};
inline const CWorkshopGame::SCloseUp kCasket{"area_casket", "l3_casket", "casket"};

inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kBinoculars, &kBirdcage,  &kBlockWall, &kKeypad,
                                                           &kPiano,      &kSwitchBox, &kCasket};

// The places of the pieces in their close-ups, as quest.xml lays them out.
SClick Look(uint32_t after = 100);
SClick Wheel(bool left, uint32_t after = 800);
SClick BirdButton(int i, uint32_t after = 300);
SClick Block(int i, uint32_t after = 100);
SClick Key(int digit, uint32_t after = 100);
SClick PianoKey(int i, uint32_t after = 600);
SClick Switch(int i, uint32_t after = 300);
SClick CasketButton(int i, uint32_t after = 200);

// Clicks that roll the binoculars from (first, second) to (toFirst, toSecond) and look.
SClicks TurnAndLook(int first, int second, int toFirst, int toSecond);

// Each close-up's solution as a player clicks it, from the puzzle's first state.
SClicks Solution(const CWorkshopGame::SCloseUp& closeUp);
// The solution played in the open close-up.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::musicroom
