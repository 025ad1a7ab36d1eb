/*
 * Turns each music-room close-up into the list of clicks that solves its puzzle. Each small helper
 * maps a 1-based piece index or a digit to a point on a fixed grid and carries the delay that
 * follows the click. Solution picks a sequence by the close-up's block name, and Play hands that
 * sequence to the game. Any block name not matched gets the casket's buttons.
 */
#include "tests/game/MusicRoomSolutions.h"

#include <string>

namespace mvtest::musicroom
{

SClick Look(uint32_t after)
{
    return {360, 200, after};
}
SClick Wheel(bool left, uint32_t after)
{
    return {left ? 170 : 550, 390, after};
}
SClick BirdButton(int i, uint32_t after)
{
    // Buttons sit in one row 80 apart from x 80, so BirdButton(2) lands at (160, 320).
    return {80 + 80 * (i - 1), 320, after};
}
SClick Block(int i, uint32_t after)
{
    // A grid of three columns 110 apart; Block(5) is column 1, row 1, so it lands at (270, 230).
    return {160 + 110 * ((i - 1) % 3), 120 + 110 * ((i - 1) / 3), after};
}
SClick Key(int digit, uint32_t after)
{
    // Zero sits alone below the 3 by 3 pad; Key(7) gives column 0, row 2, so it lands at (290,
    // 260).
    if (digit == 0)
        return {370, 340, after};
    return {290 + 80 * ((digit - 1) % 3), 100 + 80 * ((digit - 1) / 3), after};
}
SClick PianoKey(int i, uint32_t after)
{
    return {200 + 80 * (i - 1), 330, after};
}
SClick Switch(int i, uint32_t after)
{
    return {160 + 100 * (i - 1), 240, after};
}
SClick CasketButton(int i, uint32_t after)
{
    return {160 + 80 * (i - 1), 300, after};
}

SClicks TurnAndLook(int first, int second, int toFirst, int toSecond)
{
    SClicks clicks;
    // Each wheel click is counted as one step forward, wrapping through ten. Going from 7 to 1
    // takes (1 - 7 + 10) % 10 = 4 clicks on the first wheel, and going from 2 to 8 takes 6 on the
    // second.
    for (int i = 0; i < (toFirst - first + 10) % 10; ++i)
        clicks.push_back(Wheel(true));
    for (int i = 0; i < (toSecond - second + 10) % 10; ++i)
        clicks.push_back(Wheel(false));
    clicks.push_back(Look());
    return clicks;
}

SClicks Solution(const CWorkshopGame::SCloseUp& closeUp)
{
    const std::string block = closeUp.m_Block;
    if (block == "binoculars")
    {
        // Each TurnAndLook starts where the last one ended, (7,2) to (1,8) to (3,5) to (9,7), so
        // the chain only works in this order.
        SClicks clicks = TurnAndLook(7, 2, 1, 8);
        clicks.push_back(Look());
        for (const auto& more : {TurnAndLook(1, 8, 3, 5), SClicks{Look()}, TurnAndLook(3, 5, 9, 7)})
            clicks.insert(clicks.end(), more.begin(), more.end());
        return clicks;
    }
    if (block == "birdcage")
        return {BirdButton(2), BirdButton(7), BirdButton(8)};
    if (block == "block_wall")
        return {Block(2), Block(5), Block(6), Block(8), Block(9)};
    if (block == "keypad")
        return {Key(3), Key(7), Key(1)};
    if (block == "piano")
        return {PianoKey(3), PianoKey(5), PianoKey(1), PianoKey(2), PianoKey(4)};
    if (block == "switch_box")
        return {Switch(2), Switch(3), Switch(5)};
    return {CasketButton(2), CasketButton(3), CasketButton(6)};
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    game.Play(Solution(closeUp));
}

} // namespace mvtest::musicroom
