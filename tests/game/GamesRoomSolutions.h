#pragma once

#include "core/Point.h"
#include "tests/game/WorkshopGame.h"

#include <cstdint>

// The games room's board puzzles as a player solves them, along ways found by searching their rules,
// shared by the room's suite and the tables that solve every puzzle of the workshop.
namespace mvtest::gamesroom
{

using SClick = CWorkshopGame::SClick;

// The room's close-ups: the object that opens each, its scene and its puzzle's block.
inline const CWorkshopGame::SCloseUp kMaze{"area_star_maze", "l3_star_maze", "star_maze"};
inline const CWorkshopGame::SCloseUp kPanel{"area_lamp_panel", "l3_lamp_panel", "lamp_panel"};
inline const CWorkshopGame::SCloseUp kTray{"area_crystal_tray", "l3_crystal_tray", "crystal_tray"};
inline const CWorkshopGame::SCloseUp kShells{"area_shell_board", "l3_shell_board", "shell_board"};
inline const CWorkshopGame::SCloseUp kPicture{"area_picture", "l3_picture", "picture"};
inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kMaze, &kPanel, &kTray, &kShells, &kPicture};

// The places of the pieces in their close-ups, as quest.xml lays them out.
SClick MazeCell(const mv::core::CPoint& cell, uint32_t after = 100);
SClick Lamp(int lamp, uint32_t after = 300);
SClick TrayCell(const mv::core::CPoint& cell, uint32_t after = 100);
SClick Node(int node, uint32_t after = 100);
SClick TurnButton(int button, uint32_t after = 1100);

// Each puzzle's way from its start played in its open close-up: the maze's steps, each a click on
// the star when it is not selected and one on the cell it goes to; the panel's lamps; the crystals'
// slides; the shells' moves; the picture's turns.
void PlayMaze(CWorkshopGame& game);
void PlayPanel(CWorkshopGame& game);
void PlayTray(CWorkshopGame& game);
void PlayShells(CWorkshopGame& game);
void PlayPicture(CWorkshopGame& game);
// The way of the close-up's puzzle.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::gamesroom
