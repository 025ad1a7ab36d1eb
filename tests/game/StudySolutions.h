#pragma once

#include "tests/game/WorkshopGame.h"

#include <cstdint>
#include <vector>

// The study's puzzles as a player clicks them, shared by the room's suite and the tables that solve
// every puzzle of the workshop.
namespace mvtest::study
{

using SClick = CWorkshopGame::SClick;
using SClicks = std::vector<SClick>;

// The room's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kSunDial{"area_sun_dial", "l3_study_sun_dial", "sun_dial_puzzle"};
inline const CWorkshopGame::SCloseUp kWallClock{"area_wall_clock", "l3_study_wall_clock",
                                                "wall_clock_puzzle"};
inline const CWorkshopGame::SCloseUp kLockBox{"area_lock_box", "l3_study_lock_box", "lock_box_puzzle"};
inline const CWorkshopGame::SCloseUp kValves{"area_valves", "l3_study_valves", "valves_puzzle"};
inline const CWorkshopGame::SCloseUp kButtonPanel{"area_button_panel", "l3_study_button_panel",
                                                  "button_panel_puzzle"};
inline const CWorkshopGame::SCloseUp kLadder{"area_ladder", "l3_study_ladder", "ladder_puzzle"};
inline const CWorkshopGame::SCloseUp kMailer{"area_mailer", "l3_study_mailer", "mailer_puzzle"};
inline const CWorkshopGame::SCloseUp kPictures{"area_pictures", "l3_study_pictures", "pictures_puzzle"};
inline const CWorkshopGame::SCloseUp kStarChart{"area_star_chart", "l3_study_star_chart",
                                                "star_chart_puzzle"};

// The places of the pieces in their close-ups, as quest.xml lays them out.
SClick DialPiece(int piece, uint32_t after = 600);
SClick ClockDial(int hand, uint32_t after = 500);
SClick LockPart(int part, uint32_t after = 200);
SClick PanelButton(int n, uint32_t after);
SClick ChartSlot(int n, uint32_t after = 200);

// Each close-up's solution as a player clicks it, from the puzzle's first state; the button panel's
// once its flaps have closed and the first has opened. The ladder's ends with the letter taken from
// the left shelf, the mail machine's needs the letter posted first.
SClicks Solution(const CWorkshopGame::SCloseUp& closeUp);
// The solution played in the open close-up.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

// The ladder's letter, taken from the study, goes into the slot beside the mail machine: true once
// the slot has taken it.
bool PostTheLetter(CWorkshopGame& game);
// From the study, the mail machine opened as it solves: once the letter has been fetched with the
// ladder and posted. True once the machine's close-up is shown.
bool OpenWithTheLetterPosted(CWorkshopGame& game, const CWorkshopGame::SCloseUp& mailer);

} // namespace mvtest::study
