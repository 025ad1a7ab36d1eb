// The compass in the lower left corner on the demo game's data.
#include "game/shell/hud/Compass.h"
#include "core/Point.h"
#include "tests/game/DemoGame.h"

#include <gtest/gtest.h>

namespace
{

using game::CCompass;
using mv::core::CPoint;

// Points are design points: (100, 730) and (110, 740) lie on the compass in the lower left corner,
// and (500, 300) does not. A move onto it or within it returns true. The first move off it returns
// false, so that move reaches what lies beneath, and the state falls back to normal.
TEST(CompassTest, HoveringShowsTheOverPictureAndTheMoveThatLeavesGoesOn)
{
    mvtest::CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CCompass compass;
    EXPECT_EQ(compass.GetState(), CCompass::StateNormal);
    EXPECT_FALSE(compass.OnMouseMove(CPoint(500, 300)));
    EXPECT_TRUE(compass.OnMouseMove(CPoint(100, 730)));
    EXPECT_TRUE(compass.IsHovered());
    EXPECT_TRUE(compass.OnMouseMove(CPoint(110, 740)));
    EXPECT_FALSE(compass.OnMouseMove(CPoint(500, 300))) << "the move that leaves it goes on to what is there";
    EXPECT_EQ(compass.GetState(), CCompass::StateNormal);
    EXPECT_FALSE(compass.OnMouseMove(CPoint(500, 300)));
    EXPECT_FALSE(compass.OnMouseDown(CPoint(100, 730))) << "clicks are never taken";

    uint32_t width = 0;
    uint32_t height = 0;
    // Update runs before the captures. The corner pixel is compared with opaque black, which a
    // point off the compass at (300, 718) shows, and at alpha 0 the corner is expected to show it
    // too.
    compass.Update();
    const std::vector<uint32_t> pixels = game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { compass.Render(renderer); }, width, height);
    EXPECT_NE(game.PixelAt(pixels, width, 110, 740), 0xFF000000u) << "the compass sits in the corner";
    EXPECT_EQ(game.PixelAt(pixels, width, 300, 718), 0xFF000000u);
    compass.SetAlpha(0);
    const std::vector<uint32_t> faded = game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { compass.Render(renderer); }, width, height);
    EXPECT_EQ(game.PixelAt(faded, width, 110, 740), 0xFF000000u);
}

} // namespace
