/*
 * Builds the click sequences that solve each study close-up and plays them in a workshop game. The
 * position helpers turn a piece, hand, part, button or slot number into a screen point plus the
 * `after` wait in ms. Solution picks a sequence by comparing the close-up's block name. Play lets
 * the button panel settle before handing the clicks to the game. OpenWithTheLetterPosted chains
 * the ladder's solution, two close-up closes, the letter posting and the mailer's opening,
 * stopping at the first step that fails.
 */
#include "tests/game/StudySolutions.h"

#include "quest/Scene.h"

#include <string>

namespace mvtest::study
{

namespace
{
// The flaps close first (a 600 ms flap runs in 300 ms), then the first one opens.
constexpr uint32_t kPanelReadyTime = 640;
} // namespace

SClick DialPiece(int piece, uint32_t after)
{
    // Pieces count from 1 and sit 100 apart on one row: piece 1 is at (70, 200) and piece 4 is at
    // (370, 200).
    return {70 + 100 * (piece - 1), 200, after};
}
SClick ClockDial(int hand, uint32_t after)
{
    // Hands count from 0: hand 0 is at (120, 260) and hand 2 is at (520, 260).
    return {120 + 200 * hand, 260, after};
}
SClick LockPart(int part, uint32_t after)
{
    // Parts count from 0 on the same row as the dial pieces, so part 0 is at (70, 200) and part 5
    // is at (570, 200).
    return {70 + 100 * part, 200, after};
}
SClick PanelButton(int n, uint32_t after)
{
    // Buttons count from 1, five to a row: button 7 gives (n-1)=6, column 1 and row 1, so it is at
    // (200, 270).
    return {80 + 120 * ((n - 1) % 5), 190 + 80 * ((n - 1) / 5), after};
}
SClick ChartSlot(int n, uint32_t after)
{
    // Slots count from 1, four to a row: slot 10 gives (n-1)=9, column 1 and row 2, so it is at
    // (260, 310).
    return {140 + 120 * ((n - 1) % 4), 110 + 100 * ((n - 1) / 4), after};
}

SClicks Solution(const CWorkshopGame::SCloseUp& closeUp)
{
    // The block is copied into a std::string so that the == tests below compare text.
    const std::string block = closeUp.m_Block;
    SClicks clicks;
    if (block == "sun_dial_puzzle")
    {
        // Piece 1 is clicked four times, and every click waits the default 600 ms.
        for (int piece : {1, 1, 1, 1, 2, 4, 6})
            clicks.push_back(DialPiece(piece));
    }
    else if (block == "wall_clock_puzzle")
        clicks = Joined({Times(3, ClockDial(0)), Times(2, ClockDial(1)), Times(3, ClockDial(2))});
    else if (block == "lock_box_puzzle")
    {
        for (int part : {0, 0, 2, 3, 3, 4, 4, 5})
            clicks.push_back(LockPart(part));
    }
    else if (block == "valves_puzzle") // valve 1 down, 2 up, 3 and 4 down
        clicks = {{80, 220, 200}, {200, 220, 200}, {320, 220, 200}, {440, 220, 300}};
    else if (block == "button_panel_puzzle")
    {
        // One button per open flap, through three passes.
        const int passes[3][5] = {{4, 3, 2, 5, 1}, {10, 6, 11, 8, 7}, {13, 15, 14, 12, 9}};
        // Every button waits 350 ms except the fifth of each pass, which waits 700 ms.
        for (const auto& pass : passes)
            for (int i = 0; i < 5; ++i)
                clicks.push_back(PanelButton(pass[i], i == 4 ? 700 : 350));
    }
    else if (block == "ladder_puzzle") // to the centre, to the left, up the shelf, the letter
        clicks = {{530, 330, 1000}, {320, 330, 1000}, {110, 150, 500}, {240, 160, 1000}};
    else if (block == "mailer_puzzle") // keys 3, 8 and 12, then the handle
        clicks = {{280, 200, 200}, {440, 280, 200}, {120, 280, 200}, {585, 240, 1500}};
    else if (block == "pictures_puzzle")
    {
        const int spots[12][2] = {{380, 100}, {450, 90},  {540, 110}, {590, 170}, {360, 190}, {470, 170},
                                  {530, 240}, {400, 270}, {580, 300}, {350, 330}, {460, 320}, {520, 350}};
        // The twelve spots are clicked in order, 400 ms apart.
        for (const auto& spot : spots)
            clicks.push_back({spot[0], spot[1], 400});
    }
    else // the star chart: two stars moved
        clicks = {ChartSlot(2), ChartSlot(5), ChartSlot(11), ChartSlot(10)};
    // Any block not matched above falls to the star chart's clicks.
    return clicks;
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    // The panel's solution starts only once its flaps have closed and the first has opened, so the
    // game idles for kPanelReadyTime (640 ms) first.
    if (std::string(closeUp.m_Block) == kButtonPanel.m_Block)
        game.Idle(kPanelReadyTime);
    game.Play(Solution(closeUp));
}

bool PostTheLetter(CWorkshopGame& game)
{
    // The click's result is kept before PlayUntilIdle so the slot's reaction plays out before the
    // caller opens anything else.
    const bool posted = game.FindScene("l3_study")
                            ->OnClick(game.ObjectOnTop("area_letter_slot"), "library_shelf_left/letter");
    game.Game().PlayUntilIdle();
    return posted;
}

bool OpenWithTheLetterPosted(CWorkshopGame& game, const CWorkshopGame::SCloseUp& mailer)
{
    // Without the ladder's close-up there is no letter, so this fails at once.
    if (!game.OpenCloseUp(kLadder))
        return false;
    Play(game, kLadder);
    // The shelf's close-up over the ladder's.
    game.CloseCloseUp();
    // The second close leaves the ladder's close-up and returns to the study.
    game.CloseCloseUp();
    // The && makes the mailer open only after the slot has taken the letter.
    return PostTheLetter(game) && game.OpenCloseUp(mailer);
}

} // namespace mvtest::study
