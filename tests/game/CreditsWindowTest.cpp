// The credits: a rolling clip behind a back button.

#include "tests/game/DemoGame.h"
#include "tests/game/MenusInput.h"

#include "game/menus/CreditsWindow.h"
#include "game/shell/GameApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(CreditsWindowTest, TheCreditsRollUntilTheBackButtonReleasesThem)
{
    mvtest::CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    boost::intrusive_ptr<game::CCreditsWindow> credits(new game::CCreditsWindow());
    game.App().GetRootWindow()->ShowPopup(credits);
    game.Step(20);
    ASSERT_NE(credits->GetClip(), nullptr);
    mv::gui::CWidget* back = credits->FindChild(mv::core::CAtom(mv::core::CFixedString("back_btn")), true).get();
    ASSERT_NE(back, nullptr);
    // The back button sits 144 units in from the right edge of the 1366-wide design space, and 6
    // down.
    EXPECT_EQ(back->GetPosition(), mv::core::CPointF(1366.0f - 144.0f, 6.0f));

    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> start = game.Capture(width, height);
    game.StepFor(6000);
    const std::vector<uint32_t> later = game.Capture(width, height);
    // The names have moved up the panel.
    int changed = 0;
    // Samples the centre column, x 683, every 10 units from 150 to 640, before and after six
    // seconds of play.
    for (int y = 150; y < 650; y += 10)
        changed += mvtest::PixelAt(game, start, width, 683, float(y)) != mvtest::PixelAt(game, later, width, 683, float(y));
    EXPECT_GT(changed, 0);
    // Long after its end the clip is still shown and the window stays.
    game.StepFor(30000);
    EXPECT_FALSE(credits->GetFlags() & mv::gui::WIDGET_CLOSED);

    mvtest::ClickCentre(game, *back);
    // The back press releases the clip and marks the window closed at once. The window leaves the
    // root's popup only after the next 20 ms step.
    EXPECT_EQ(credits->GetClip(), nullptr);
    EXPECT_TRUE(credits->GetFlags() & mv::gui::WIDGET_CLOSED);
    game.Step(20);
    EXPECT_EQ(game.App().GetRootWindow()->GetPopup(), nullptr);
}

} // namespace
