/*
 * Renders CHogRewardPanel on an offscreen GL screen at design widths 1366 and 1024, over a white
 * clear. It checks the dimmed backdrop, the window's placement, the button's rect and its hover.
 * OnMouseMove takes a scene point together with a done flag. It reports a hover only for a scene
 * point moved right by the scene shift, and with done set; at the unmoved right edge it reports
 * none.
 */
#include "core/Point.h"
#include "game/minigames/HogRewardPanel.h"
#include "tests/game/MinigameGlScreen.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint32_t kClear = 0xFFFFFFFFu;
constexpr uint32_t kWindow = 0xFF2060A0u;
const std::vector<uint32_t> kButton = {0xFF808080u, 0xFFE0E000u, 0xFF000080u, 0xFF800000u};

class HogRewardPanelGl : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_Screen.AddTexture("windows_window_standart", 64, 64, {kWindow});
        m_Screen.AddTexture("windows_button", 400, 50, kButton);
        ASSERT_TRUE(m_Screen.Start(uint32_t(GetParam())));
    }

    mvtest::CMinigameGlScreen m_Screen;
};

TEST_P(HogRewardPanelGl, DarkensTheScreenAndCentresItsWindowAndButton)
{
    const int width = GetParam();
    // Layout's y is (768 - 64) / 3 + 40 = 234 + 40 = 274.
    game::CHogRewardPanel panel;
    // Reward items are laid out from the window art's size: (W - 64) / 2, (768 - 64) / 3 + 40.
    EXPECT_EQ(panel.Layout(), mv::core::CPoint((width - 64) / 2, 274));
    const mv::core::CRect button = panel.GetButtonRect();
    // 100 x 50 is one frame of the four-frame, 400-wide strip; y is (768 - 50) / 2 + 90 = 359 + 90
    // = 449.
    EXPECT_EQ(button, mv::core::CRect((width - 100) / 2, 449, 100, 50));

    m_Screen.Draw([&](mv::graphics::CRenderer& renderer) { panel.Render(renderer, 255); }, kClear);
    // White under black at 180 / 255 outside the window.
    const uint32_t dimmed = m_Screen.Pixel(5, 5);
    // 255 - 180 = 75, within a rounding margin of 2.
    EXPECT_NEAR(int(dimmed & 0xFF), 255 - 180, 2);
    // The window: 450 x 410 at ((W - 450) / 2, (768 - 410) / 3 + 20).
    const int x = (width - 450) / 2, y = 139;
    // y is (768 - 410) / 3 + 20 = 119 + 20 = 139; x + 449 and y + 409 are the window's last
    // pixels.
    EXPECT_EQ(m_Screen.Pixel(x + 1, y + 1), kWindow);
    EXPECT_EQ(m_Screen.Pixel(x + 449, y + 409), kWindow);
    EXPECT_EQ(m_Screen.Pixel(x - 1, y + 200), dimmed);
    EXPECT_EQ(m_Screen.Pixel(x + 225, y + 410), dimmed);
    EXPECT_EQ(m_Screen.Pixel(button.x + 1, button.y + 1), kButton[0]);

    // Scene points: the button lies (1366 - W) / 2 further right.
    const int shift = (1366 - width) / 2;
    EXPECT_FALSE(panel.OnMouseMove(mv::core::CPoint(button.x + 5, button.y + 5), false)) << "not yet done";
    // At 1024 the shift is 171, so scene x button.x + 171 lands on the button's left edge.
    EXPECT_TRUE(panel.OnMouseMove(mv::core::CPoint(button.x + shift, button.y), true));
    m_Screen.Draw([&](mv::graphics::CRenderer& renderer) { panel.Render(renderer, 255); }, kClear);
    EXPECT_EQ(m_Screen.Pixel(button.x + 50, button.y + 25), kButton[1]);
    // A point 100 px right of the left edge is already past the button's last column.
    EXPECT_FALSE(panel.OnMouseMove(mv::core::CPoint(button.x + shift + 100, button.y), true));
}

INSTANTIATE_TEST_SUITE_P(DesignWidths, HogRewardPanelGl, ::testing::Values(1366, 1024));

} // namespace
