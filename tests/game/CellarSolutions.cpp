/*
 * Builds the mouse clicks that solve each cellar close-up and plays them through a CWorkshopGame.
 * Per-piece helpers turn a piece index into screen coordinates plus a wait after the click. The
 * Play functions string those clicks together for each puzzle. Play chooses a solver by comparing
 * the close-up's block with the room's constants. The shooting gallery is the exception: instead
 * of a fixed list, it is driven frame by frame from the live puzzle state.
 */
#include "tests/game/CellarSolutions.h"

#include "core/PointF.h"
#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "quest/ClipObject.h"
#include "tests/game/CellarPuzzleSearch.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace mvtest::cellar
{

SClick Wire(int piece, uint32_t after)
{
    // Seven pieces per row, 70 apart across and 110 apart down; for example, piece 9 lands at
    // (290, 250).
    return {150 + 70 * (piece % 7), 140 + 110 * (piece / 7), after};
}

SClick Arrow(int group, int index, uint32_t after)
{
    // Groups 0 and 2 are columns of arrows at fixed x with y stepping by index, and groups 1 and 3
    // are rows at fixed y; for example, Arrow(1, 2) is (397, 456).
    const int along = 259 + 69 * index;
    const int x[] = {612, along, 183, along};
    const int y[] = {119 + 69 * index, 456, 119 + 69 * index, 49};
    return {x[group], y[group], after};
}

SClick Block(int block, uint32_t after)
{
    return {200 + 80 * (block % 4), 100 + 80 * (block / 4), after};
}

SClick Valve(int valve, uint32_t after)
{
    // Valves 1 to 6 make the upper row at y 250 and valves 7 and up the lower row at y 370,
    // shifted 50 to the right; for example, Valve(8) is (260, 370).
    return valve <= 6 ? SClick{110 + 100 * (valve - 1), 250, after}
                      : SClick{160 + 100 * (valve - 7), 370, after};
}

SClick WheelButton(int button, uint32_t after)
{
    // Buttons 0 to 2 map to cells 6 to 8 and buttons 3 and up to cells 2, 5 and 8 of a 3 by 3
    // grid; the grid is drawn as a diamond and pushed 62 outward. For example, button 0 gives
    // (486, 312) and button 3 gives (94, 312).
    const int cell = button < 3 ? 6 + button : 3 * (button - 3) + 2;
    const int a = cell / 3;
    const int b = cell % 3;
    const int x = 290 + 67 * (a - 1) - 67 * (b - 1) + (button < 3 ? 62 : -62);
    return {x, 250 + 67 * (a - 1) + 67 * (b - 1) + 62, after};
}

SClick Door(int block, uint32_t after)
{
    return {185 + 90 * (block % 4), 95 + 90 * (block / 4), after};
}

bool Open(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    // Any block other than the gallery opens as an ordinary close-up.
    if (std::string(closeUp.m_Block) != kGallery.m_Block)
        return game.OpenCloseUp(closeUp);
    // The gallery is reached by clicking the booth and waiting 1000, and it counts as open only if
    // the main scene then matches.
    game.Click(1210, 500, 1000);
    return game.MainScene() == closeUp.m_Scene;
}

void PlayJunction(CWorkshopGame& game)
{
    // Quarter turns from each piece's start to its place.
    const int turns[] = {0, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 0, 2, 0, 3, 1, 2, 0, 0, 0};
    SClicks clicks;
    for (int piece = 0; piece < 21; ++piece)
        clicks.insert(clicks.end(), size_t(turns[piece]), Wire(piece));
    game.Play(clicks);
}

void PlayTiles(CWorkshopGame& game)
{
    // Row 2 to the left gives every column one tile of each kind; then columns 0, 2 and 4 go down
    // one cell and columns 1 and 3 up one.
    game.Play({Arrow(2, 2), Arrow(1, 0), Arrow(1, 2), Arrow(1, 4), Arrow(3, 1), Arrow(3, 3)});
}

void PlayBlocks(CWorkshopGame& game)
{
    SClicks clicks;
    for (int block = 0; block < 16; ++block)
        clicks.push_back(Block(block));
    game.Play(clicks);
}

void PlayPipes(CWorkshopGame& game)
{
    game.Play({Valve(1), Valve(2), Valve(8), Valve(10)});
}

void PlayWheel(CWorkshopGame& game)
{
    SClicks clicks;
    for (int button : SolveYakorPresses())
        clicks.push_back(WheelButton(button));
    game.Play(clicks);
}

void PlayCupboard(CWorkshopGame& game)
{
    SClicks clicks;
    for (const auto& [first, second] : kCupboardPairs)
        clicks.insert(clicks.end(), {Door(first), Door(second)});
    game.Play(clicks);
}

int NextTarget(const Gallery& gallery)
{
    // While the run is not going or the shot cooldown is still active, no shot is offered.
    if (gallery.GetState() != Gallery::kRunning || gallery.GetShotCooldown() > 0)
        return -1;
    int next = -1;
    int nextEnd = INT_MAX;
    for (int i = 0; i < Gallery::kAppearances; ++i)
    {
        const Gallery::SAppearance& a = gallery.GetAppearance(i);
        const int elapsed = gallery.GetRunClock() - a.start;
        // A figure counts as up from 10% to 80% of its duration; with a duration of 1000 that is
        // elapsed 100 through 800.
        const bool up = elapsed * 10 >= a.duration && elapsed * 10 <= a.duration * 8;
        // Among the unhit bad figures that are up, the one whose start plus duration is smallest
        // wins, so the figure leaving first is shot first.
        if (!a.good && a.started && !a.finished && a.hitTime < 0 && up && a.start + a.duration < nextEnd)
        {
            next = i;
            nextEnd = a.start + a.duration;
        }
    }
    return next;
}

void StartGallery(CWorkshopGame& game)
{
    game.Click(683, 300, 20);
}

bool IsEveryBadFigureHit(const Gallery& gallery)
{
    for (int i = 0; i < Gallery::kAppearances; ++i)
    {
        const Gallery::SAppearance& a = gallery.GetAppearance(i);
        if (!a.good && a.hitTime < 0)
            return false;
    }
    return true;
}

bool PlayGallery(CWorkshopGame& game)
{
    auto* gallery = game.PuzzleAs<Gallery>();
    if (!gallery)
        return false;
    if (gallery->GetState() == Gallery::kWaiting)
        StartGallery(game);
    // The 5000 steps cap the loop so a run that never finishes cannot hang the test.
    for (int i = 0; i < 5000 && !IsEveryBadFigureHit(*gallery); ++i)
    {
        if (gallery->GetState() == Gallery::kLost)
            return false;
        const int target = NextTarget(*gallery);
        if (target < 0)
        {
            game.Idle(20);
            continue;
        }
        const mv::core::CPointF at = gallery->GetFigure(gallery->GetAppearance(target))->GetPosition();
        // The click lands 15 pixels above the figure's position.
        game.Click(int(at.x), int(at.y) - 15, 20);
    }
    return gallery->GetState() != Gallery::kLost && IsEveryBadFigureHit(*gallery);
}

void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp)
{
    const std::string block = closeUp.m_Block;
    // Any block not matched here is treated as the gallery.
    if (block == kJunction.m_Block)
        PlayJunction(game);
    else if (block == kTiles.m_Block)
        PlayTiles(game);
    else if (block == kBlocks.m_Block)
        PlayBlocks(game);
    else if (block == kPipes.m_Block)
        PlayPipes(game);
    else if (block == kWheel.m_Block)
        PlayWheel(game);
    else if (block == kCupboard.m_Block)
        PlayCupboard(game);
    else
        EXPECT_TRUE(PlayGallery(game)) << "the gallery's run was lost";
}

} // namespace mvtest::cellar
