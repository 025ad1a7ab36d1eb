// The scene stack as the running demo uses it: close-ups laid out in their frames, at most five
// open, and the scene below darkened once however many are stacked.

#include "tests/game/DemoGame.h"

#include "core/Point.h"
#include "core/Rect.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mvtest::CDemoGame;

std::string TopScene(game::CSceneStack& stack)
{
    const qe::CScene* scene = stack.GetTopView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

TEST(SceneStackWholeGameTest, FiveCloseUpsAtMostInTheirFramesOverTheSceneDarkenedOnce)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    ASSERT_TRUE(window.StartLevelByIndex(1));
    game.PlayUntilIdle();
    game::CSceneStack& stack = window.GetSceneStack();
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> bare = game.Capture(width, height);

    window.OpenScene("l2_shed_drawer", false, true);
    ASSERT_EQ(stack.GetMinisceneCount(), 1u);
    // A 600 x 400 scene in the 1366 x 768 design space.
    EXPECT_EQ(stack.GetMinisceneView(0).GetScenePosition(), mv::core::CPoint(383, 159));
    EXPECT_EQ(stack.GetMinisceneView(0).GetFrameRect(), mv::core::CRect(366, 118, 635, 474));
    game.Step(20);
    const std::vector<uint32_t> one = game.Capture(width, height);
    const uint32_t before = game.PixelAt(bare, width, 200, 400);
    const uint32_t darkened = game.PixelAt(one, width, 200, 400);
    // A black quad of alpha 64: each channel at 191 / 255 of what it was.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(double((darkened >> shift) & 0xFF), ((before >> shift) & 0xFF) * 191.0 / 255.0, 1.0);

    const char* const more[] = {"l2_toolbox", "l2_shed_drawer", "l2_toolbox", "l2_shed_drawer", "l2_toolbox"};
    for (const char* name : more)
        window.OpenScene(name, false, true);
    EXPECT_EQ(stack.GetMinisceneCount(), game::CSceneStack::kMaxMiniscenes);
    EXPECT_EQ(TopScene(stack), "l2_shed_drawer") << "a sixth close-up is ignored";
    game.Step(20);
    const std::vector<uint32_t> five = game.Capture(width, height);
    EXPECT_EQ(game.PixelAt(five, width, 200, 400), darkened)
        << "only the top close-up is drawn, over one shade";

    stack.RemoveView(game::CSceneStack::kMaxMiniscenes - 1);
    EXPECT_EQ(stack.GetMinisceneCount(), 4u);
    EXPECT_EQ(TopScene(stack), "l2_toolbox");
    window.OpenScene("DOC_OFFICE", false, false);
    EXPECT_EQ(stack.GetMinisceneCount(), 0u);
}

} // namespace
