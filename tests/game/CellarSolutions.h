#pragma once

#include "tests/game/WorkshopGame.h"

#include <cstdint>
#include <vector>

namespace game
{
class CShootingRangeGame;
}

// The cellar's puzzles as a player solves them, shared by the room's suite and the tables that solve
// every puzzle of the workshop.
namespace mvtest::cellar
{

using SClick = CWorkshopGame::SClick;
using SClicks = std::vector<SClick>;
using Gallery = game::CShootingRangeGame;

// The room's close-ups: the object that opens each, its scene and its puzzle's block; the shooting
// gallery is a scene of its own behind the booth, not a close-up.
inline const CWorkshopGame::SCloseUp kJunction{"area_junction_box", "l3_cellar_junction_box",
                                               "cellar_junction_box"};
inline const CWorkshopGame::SCloseUp kTiles{"area_tile_board", "l3_cellar_tile_board", "cellar_tile_board"};
inline const CWorkshopGame::SCloseUp kBlocks{"area_block_wall", "l3_cellar_block_wall", "cellar_block_wall"};
inline const CWorkshopGame::SCloseUp kPipes{"area_pipes", "l3_cellar_pipes", "cellar_pipes"};
inline const CWorkshopGame::SCloseUp kWheel{"area_wheel", "l3_cellar_wheel", "cellar_wheel"};
inline const CWorkshopGame::SCloseUp kCupboard{"area_cupboard", "l3_cellar_cupboard", "cellar_cupboard"};
inline const CWorkshopGame::SCloseUp kGallery{"area_booth", "l3_cellar_gallery", "cellar_gallery"};
inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kJunction, &kTiles, &kBlocks,
                                                           &kPipes,    &kWheel, &kCupboard};

// The places of the pieces in their close-ups, as quest.xml lays them out.
SClick Wire(int piece, uint32_t after = 600);
// Arrows by group (right, down, left, up) and index.
SClick Arrow(int group, int index, uint32_t after = 600);
SClick Block(int block, uint32_t after = 500);
SClick Valve(int valve, uint32_t after = 700);
// The wheel's buttons lie past the far end of their lines: columns (0..2) and rows (3..5).
SClick WheelButton(int button, uint32_t after = 600);
SClick Door(int block, uint32_t after = 450);

// Opens a close-up from the cellar, or the gallery through its booth; true once it is shown.
bool Open(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

// Each puzzle solved by the player's clicks in its open close-up: the junction box's pieces turned to
// their places; the tiles shifted by rows and columns; every block turned; the four valves that
// bring pressure to every gauge; the wheel's shortest way; the cupboard's pairs.
void PlayJunction(CWorkshopGame& game);
void PlayTiles(CWorkshopGame& game);
void PlayBlocks(CWorkshopGame& game);
void PlayPipes(CWorkshopGame& game);
void PlayWheel(CWorkshopGame& game);
void PlayCupboard(CWorkshopGame& game);
// The player's click on the stage that starts the gallery's first run.
void StartGallery(CWorkshopGame& game);
// The bad figure fully up that goes down first, once the last shot's delay has passed; -1 when there
// is none to shoot now.
int NextTarget(const Gallery& gallery);
// Every bad figure of the run has been shot (the last may still be falling: the winning clip follows).
bool IsEveryBadFigureHit(const Gallery& gallery);
// Shoots the bad figures as they come until every one has been hit; false when the run was lost.
bool PlayGallery(CWorkshopGame& game);
// The close-up's puzzle solved.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::cellar
