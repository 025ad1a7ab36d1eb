/*
 * Gives the click sequence that solves each clock-room close-up and plays it. Per-piece helpers
 * map a 1-based index to screen coordinates and a fixed wait after the click. Solution chooses a
 * sequence by block name, pairing each piece's click with a count, and falls back to the table
 * circles for any name it does not know.
 */
#include "tests/game/ClockRoomSolutions.h"

#include <string>

namespace mvtest::clockroom
{

SClick Wheel(int i)
{
    return {210 + 100 * (i - 1), 220, 300};
}
SClick TavernDisc(int i)
{
    // The four discs sit at the corners: discs 1 and 2 on the right, discs 3 and 4 on the left.
    const int x[] = {580, 580, 130, 130};
    const int y[] = {390, 115, 390, 115};
    return {x[i - 1], y[i - 1], 500};
}
SClick Stone(int i)
{
    return {210 + 100 * (i - 1), 220, 400};
}
SClick StarDisk(int i)
{
    return {180 + 120 * (i - 1), 230, 400};
}
SClick Ruler(int i)
{
    return {240 + 80 * (i - 1), 220, 200};
}
SClick ClockHand(int i)
{
    // The hands form a grid three wide; for example, ClockHand(6) is (460, 295).
    return {260 + 100 * ((i - 1) % 3), 195 + 100 * ((i - 1) / 3), 800};
}
SClick Ring(int i)
{
    // Ring i is clicked 100 - 20i above the centre point (256, 256); for example, ring 1 is at y
    // 176 and ring 3 at y 216.
    return {256, 256 - (100 - 20 * i), 200};
}
SClick TableCircle(int i)
{
    const int x[] = {141, 365, 589};
    const int y[] = {154, 267, 123};
    return {x[i - 1], y[i - 1], 1100};
}

SClicks Solution(const CWorkshopGame::SCloseUp& closeUp)
{
    const std::string block = closeUp.m_Block;
    if (block == "animal_lock")
        return Joined({Times(2, Wheel(1)), Times(3, Wheel(2)), Times(1, Wheel(3)), Times(4, Wheel(4))});
    if (block == "tavern_discs")
        return Joined({Times(3, TavernDisc(1)), Times(4, TavernDisc(2)), Times(3, TavernDisc(3)),
                       Times(2, TavernDisc(4))});
    if (block == "stone_slab")
        return Joined({Times(2, Stone(2)), Times(2, Stone(3)), Times(1, Stone(4))});
    if (block == "star_chart")
        return Joined({Times(3, StarDisk(1)), Times(3, StarDisk(2)), Times(2, StarDisk(3))});
    if (block == "bag_lock")
        return Joined({Times(2, Ruler(1)), Times(2, Ruler(3))});
    if (block == "clock_hands")
        return Joined({Times(1, ClockHand(2)), Times(6, ClockHand(3)), Times(3, ClockHand(6))});
    if (block == "safe_rings")
        return Joined({Times(3, Ring(1)), Times(2, Ring(2)), Times(1, Ring(3))});
    // Any block not named above gets the table circles' sequence.
    return Joined({Times(2, TableCircle(1)), Times(1, TableCircle(2)), Times(2, TableCircle(3))});
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    game.Play(Solution(closeUp));
}

} // namespace mvtest::clockroom
