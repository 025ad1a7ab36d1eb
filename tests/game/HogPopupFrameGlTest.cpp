/*
 * Renders CHogPopupFrame and CMinigameFullScrBtn on an offscreen GL screen at design widths 1366
 * and 1024. Each texture is registered as a single flat colour, so a sampled pixel shows which art
 * covers it. The frame test checks the laid-out frame and close-button rects, samples inside and
 * just outside them, and checks that the close art swaps when hovered. The button test checks the
 * button's centred rect and that hovering switches it to its second frame.
 */
#include "core/Point.h"
#include "game/minigames/HogPopupFrame.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "tests/game/MinigameGlScreen.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint32_t kClear = 0xFF000000u;
constexpr uint32_t kFrame = 0xFFC03020u;
constexpr uint32_t kClose = 0xFF2040C0u;
constexpr uint32_t kCloseHovered = 0xFF20C040u;
// The strip holds four frames; the tests expect frame 0 when idle and frame 1 when hovered.
const std::vector<uint32_t> kButtonFrames = {0xFF808080u, 0xFFE0E000u, 0xFF000080u, 0xFF800000u};

class HogPopupFrameGl : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_Screen.AddTexture("windows_miniframe_miniframe", 64, 64, {kFrame});
        m_Screen.AddTexture("windows_miniframe_button_closed_normal", 30, 28, {kClose});
        m_Screen.AddTexture("windows_miniframe_button_closed_on", 30, 28, {kCloseHovered});
        m_Screen.AddTexture("windows_button_minigame", 240, 40, kButtonFrames);
        ASSERT_TRUE(m_Screen.Start(uint32_t(GetParam())));
    }

    mvtest::CMinigameGlScreen m_Screen;
};

TEST_P(HogPopupFrameGl, DrawsTheFrameAndItsCloseButtonWhereTheLayoutPutsThem)
{
    game::CHogPopupFrame frame;
    frame.Init();
    frame.Layout(601, 401);
    const mv::core::CRect rect = frame.GetFrameRect();
    const mv::core::CRect close = frame.GetCloseRect();
    // At 1366 this is (1366 - 601) / 2 - 9 = 373; at 1024 it is 211 - 9 = 202.
    EXPECT_EQ(rect.x, (GetParam() - 601) / 2 - 9);
    // The 30 x 28 close art sits on the top edge, 10 px in from the right; at 1366 that puts it at
    // x 373 + 619 - 40 = 952.
    EXPECT_EQ(close, mv::core::CRect(rect.x + rect.width - 30 - 10, rect.y, 30, 28));

    m_Screen.Draw([&](mv::graphics::CRenderer& renderer) { frame.Render(renderer); });
    EXPECT_EQ(m_Screen.Pixel(rect.x + 2, rect.y + rect.height / 2), kFrame);
    EXPECT_EQ(m_Screen.Pixel(rect.x + rect.width - 2, rect.y + rect.height - 2), kFrame);
    // Both the pixel left of the frame and the pixel at x + width stay clear, so the frame covers
    // x up to x + width - 1 only.
    EXPECT_EQ(m_Screen.Pixel(rect.x - 1, rect.y + rect.height / 2), kClear);
    EXPECT_EQ(m_Screen.Pixel(rect.x + rect.width, rect.y + 100), kClear);
    EXPECT_EQ(m_Screen.Pixel(close.x + 1, close.y + 1), kClose);
    EXPECT_EQ(m_Screen.Pixel(close.x + 29, close.y + 27), kClose);

    frame.SetCloseHovered(true);
    m_Screen.Draw([&](mv::graphics::CRenderer& renderer) { frame.Render(renderer); });
    EXPECT_EQ(m_Screen.Pixel(close.x + 15, close.y + 14), kCloseHovered);
}

TEST_P(HogPopupFrameGl, TextButtonShowsItsHoveredFrame)
{
    const int width = GetParam();
    game::CMinigameFullScrBtn button;
    button.Init("windows_button_minigame", "font_16", 500, width - 75, 768 - 180);
    // A quarter of 240 wide, centred on (W - 75, 588).
    EXPECT_EQ(button.GetRect(), mv::core::CRect(width - 75 - 30, 588 - 20, 60, 40));
    const auto draw = [&](mv::graphics::CRenderer& renderer) { button.Render(renderer); };
    m_Screen.Draw(draw);
    EXPECT_EQ(m_Screen.Pixel(width - 104, 569), kButtonFrames[0]);
    EXPECT_EQ(m_Screen.Pixel(width - 46, 606), kButtonFrames[0]);
    EXPECT_EQ(m_Screen.Pixel(width - 106, 569), kClear);

    // (W - 105, 568) is the rect's top-left corner, and it counts as inside.
    EXPECT_TRUE(button.OnMouseMove(mv::core::CPoint(width - 105, 568)));
    m_Screen.Draw(draw);
    EXPECT_EQ(m_Screen.Pixel(width - 75, 588), kButtonFrames[1]);
    EXPECT_FALSE(button.OnMouseMove(mv::core::CPoint(width - 45, 588))) << "the right edge is outside";
    m_Screen.Draw(draw);
    EXPECT_EQ(m_Screen.Pixel(width - 75, 588), kButtonFrames[0]);
}

INSTANTIATE_TEST_SUITE_P(DesignWidths, HogPopupFrameGl, ::testing::Values(1366, 1024));

} // namespace
