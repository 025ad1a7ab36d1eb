/*
 * Maps each strongroom lock's pieces to click points in its close-up and lists, for each lock, the
 * clicks that open it from its first state. Each click carries the wait that follows it, and Play
 * hands the list to the workshop game.
 */
#include "tests/game/StrongroomSolutions.h"

#include <cmath>
#include <string>

namespace mvtest::strongroom
{

SClick FishKey(int n, uint32_t after)
{
    return {115 + 70 * (n - 1), 230, after};
}
SClick Dot(uint32_t after)
{
    return {250, 320, after};
}
SClick Dash(uint32_t after)
{
    return {470, 320, after};
}
SClick Hole(int digit, uint32_t after)
{
    // Holes lie 30° apart on a circle of radius 120 round (280, 250), with 0 counted as 10: digit
    // 1 at 30° lands at (384, 310), digit 0 at −240° at (220, 354).
    const double angle = (30.0 - 30.0 * ((digit == 0 ? 10 : digit) - 1)) * 3.14159265358979 / 180.0;
    return {int(std::lround(280 + 120 * std::cos(angle))), int(std::lround(250 + 120 * std::sin(angle))),
            after};
}
SClick DoorWheel(int i, uint32_t after)
{
    return {260 + 100 * i, 250, after};
}
SClick SafeDial(int i, uint32_t after)
{
    return {200 + 160 * i, 370, after};
}
SClick BagButton(int digit, uint32_t after)
{
    // Two rows of five buttons: digit 8 lands in column 3 of row 1, at (440, 290).
    return {200 + 80 * (digit % 5), 200 + 90 * (digit / 5), after};
}
SClick Ruler(int i, uint32_t after)
{
    return {260 + 100 * i, 240, after};
}

SClicks Solution(const CWorkshopGame::SCloseUp& closeUp)
{
    // Blocks are matched by name; any block not listed, the strongbox's among them, gets the ruler
    // clicks.
    const std::string block = closeUp.m_Block;
    if (block == "strongroom_fish")
    {
        SClicks clicks;
        for (int key : {4, 6, 1, 5, 2, 8, 3, 7})
            clicks.push_back(FishKey(key));
        return clicks;
    }
    if (block == "strongroom_telegraph") // E . / N -. / T - / R .-. / Y -.--
        return {Dot(), Dash(), Dot(), Dash(), Dot(), Dash(), Dot(), Dash(), Dot(), Dash(), Dash()};
    if (block == "strongroom_phone")
        return {Hole(5), Hole(1), Hole(7), Hole(3), Hole(3)};
    if (block == "strongroom_door") // from 6 2 3 to 1 3 8
        return Joined({Times(5, DoorWheel(0)), Times(1, DoorWheel(1)), Times(5, DoorWheel(2))});
    if (block == "strongroom_safe") // from 0 0 0 to 2 3 1
        return Joined({Times(2, SafeDial(0)), Times(3, SafeDial(1)), Times(1, SafeDial(2))});
    if (block == "strongroom_bag")
        return {BagButton(2), BagButton(3), BagButton(6), BagButton(8)};
    // The rulers, from 5 1 1 to 3 5 0.
    return Joined({Times(4, Ruler(0)), Times(4, Ruler(1)), Times(5, Ruler(2))});
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    game.Play(Solution(closeUp));
}

} // namespace mvtest::strongroom
