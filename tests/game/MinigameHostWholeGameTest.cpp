// The minigames' host in the running demo game: what a puzzle asks of the HUD and of the game window
// reaches the real ones.

#include "tests/game/DemoGame.h"

#include "game/minigames/MinigameHost.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using mvtest::CDemoGame;

// A point of the speed achievement's badge, below its title and beside its line of text.
constexpr int kBadgeX = 683 - 180;
constexpr int kBadgeY = 384 + 60;

bool IsBadgePurple(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return r >= 0x20 && r <= 0x50 && g >= 0x10 && g <= 0x38 && b >= 0x28 && b <= 0x50;
}

uint32_t BadgePixel(CDemoGame& game)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = game.Capture(width, height);
    return game.PixelAt(pixels, width, kBadgeX, kBadgeY);
}

TEST(MinigameHostWholeGameTest, PuzzlesReachTheHudAndTheSpeedAchievement)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CMinigameHost& host = game::CMinigameHost::Get();
    game::CGameHud& hud = game.Window()->GetHud();

    host.SetInventoryActive(false);
    EXPECT_EQ(hud.GetInventory()->GetState(), uint32_t(game::CInventoryPanel::StateInactive));
    host.SetInventoryActive(true);
    EXPECT_EQ(hud.GetInventory()->GetState(), uint32_t(game::CInventoryPanel::StateClosed));

    const struct
    {
        int x, y;
        bool hovered;
    } points[] = {{600, 300, false}, {110, 740, true}, {1216, 738, true}, {683, 500, false}};
    for (const auto& p : points)
    {
        game.PlayerMove(p.x, p.y);
        game.Step(20);
        EXPECT_EQ(host.IsHudControlHovered(), p.hovered) << p.x << "," << p.y;
    }

    ASSERT_FALSE(IsBadgePurple(BadgePixel(game)));
    host.ShowSpeedAchievement();
    game.StepFor(1000);
    EXPECT_TRUE(host.IsAchievementShowing());
    EXPECT_TRUE(IsBadgePurple(BadgePixel(game))) << std::hex << BadgePixel(game);
    game.StepFor(4200);
    EXPECT_FALSE(host.IsAchievementShowing());
    EXPECT_FALSE(IsBadgePurple(BadgePixel(game)));
}

} // namespace
