// Whole-game run of the map, the symbols counter and the compass on the demo game: a symbol found
// in the laboratory is counted and struck off the map, and the map takes the player to the porch.

#include "tests/game/DemoGame.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using game::CGameHud;
using mvtest::CDemoGame;

std::string MainScene(CDemoGame& game)
{
    const qe::CScene* scene = game.Window()->GetSceneStack().GetMainView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

TEST(MapInGameTest, ASymbolIsCountedAndTheMapTravelsToThePorch)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CGameHud& hud = game.Window()->GetHud();
    game.PlayUntilIdle();
    game.Window()->OpenScene("LABORATORY", false, false);
    game.StepFor(200);
    game.PlayUntilIdle();
    game.StepFor(6000);

    game.PlayerClick(700, 300);
    game.PlayUntilIdle();
    EXPECT_EQ(hud.GetSymbolsCounter()->GetCount(), 1u);
    EXPECT_TRUE(hud.GetSymbolsCounter()->IsShown());
    EXPECT_TRUE(
        game.Window()->GetLevel()->FindObjectByPath("LABORATORY/symbol")->HasFlags(qe::kObjectHidden));
    EXPECT_EQ(hud.GetMap()->GetPage(0).places[2].symbolsLeft, 0);
    game.StepFor(6000);
    EXPECT_FALSE(hud.GetSymbolsCounter()->IsShown());
    // The first symbol's message waits for its OK.
    const auto message = game.Window()->GetPopup();
    ASSERT_TRUE(message);
    game.ClickWidget(message->FindChild(mv::core::CAtom(mv::core::CFixedString("ok_button")), false).get());
    game.StepFor(100);
    EXPECT_FALSE(game.Window()->GetPopup());

    game.PlayerClick(100, 740);
    ASSERT_EQ(hud.GetState(), CGameHud::StateMap);
    EXPECT_EQ(hud.GetMap()->GetCurrentPlace(), 2u) << "the laboratory";
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> pixels = game.Capture(width, height);
    EXPECT_NE(game.PixelAt(pixels, width, 683, 600), 0xFF000000u);
    game.PlayerClick(386, 229);
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    game.StepFor(400);
    EXPECT_EQ(MainScene(game), "HOUSE_ENTER");

    game.PlayerMove(110, 740);
    game.Step(20);
    EXPECT_TRUE(hud.GetCompass()->IsHovered()) << "the compass takes the move before the map's button";
}

// The menu button lies over the map's close corner: while the map is open the press is the map's.
TEST(MapInGameTest, ThePressOnTheCloseCornerClosesTheMapNotTheMenu)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CGameHud& hud = game.Window()->GetHud();
    game.PlayUntilIdle();
    game.PlayerClick(100, 740);
    ASSERT_EQ(hud.GetState(), CGameHud::StateMap);
    game.PlayerClick(1310, 40);
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    EXPECT_FALSE(game.Window()->GetPopup()) << "the in-game menu stays closed";
    game.StepFor(400);
    game.PlayerClick(62, 62);
    EXPECT_TRUE(game.Window()->GetPopup()) << "the menu button, in the other corner, opens the menu";
}

} // namespace
