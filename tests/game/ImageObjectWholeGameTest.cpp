// The attic's cup, an image object of the demo: what a press hits, and how its opacity draws.

#include "tests/game/DemoGame.h"

#include "core/Point.h"
#include "game/shell/GameWindow.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CDemoGame;

TEST(ImageObjectWholeGameTest, TheCupIsHitOnItsPictureAndDrawsAtHalfAlphaAtHalfOpacity)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    auto* cup =
        dynamic_cast<qe::CImageObject*>(game.Window()->GetLevel()->FindObjectByPath("LIBRARY/hog1_cup"));
    ASSERT_NE(cup, nullptr);
    ASSERT_NE(cup->GetTexture(), nullptr);
    // A cup on a clear ground, drawn where the scene places it.
    const CPoint at(int(cup->GetPosition().x), int(cup->GetPosition().y));
    const CPoint corner(int(cup->GetSize().x) / 2, int(cup->GetSize().y) / 2);
    EXPECT_TRUE(cup->HitTest(at));
    EXPECT_FALSE(cup->HitTest(at - corner + CPoint(1, 1))) << "its clear corner";
    EXPECT_FALSE(cup->HitTest(at + CPoint(corner.x + 1, 0))) << "beside the picture";

    auto centre = [&](float opacity)
    {
        cup->SetOpacity(opacity);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = game.CaptureDrawing(
            [&](mv::graphics::CRenderer& renderer) { cup->Draw(renderer); }, width, height);
        return game.PixelAt(pixels, width, at.x, at.y);
    };
    const uint32_t whole = centre(-1.0f);
    const uint32_t half = centre(0.5f);
    // Over black: each channel at 127 / 255 of the opaque picture's.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(double((half >> shift) & 0xFF), ((whole >> shift) & 0xFF) * 127.0 / 255.0, 1.0) << shift;
    EXPECT_EQ(centre(1.0f), whole);
}

} // namespace
