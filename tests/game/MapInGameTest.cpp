// Whole-game run of the map, the symbols counter and the compass on the demo game: a symbol found
// in the laboratory is counted and struck off the map, and the map marks the places the player has
// walked through and takes the player back to them.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoPictures.h"
#include "tests/support/PixelDifferences.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "core/Rect.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using game::CGameHud;
using mvtest::CDemoGame;

std::string MainScene(CDemoGame& game)
{
    const qe::CScene* scene = game.Window()->GetSceneStack().GetMainView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

// Where the build paints a caption on a scene picture.
mv::core::CRect CaptionBox(const std::string& picture, const std::string& caption)
{
    const mvtest::CDemoPictures pictures;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        for (const mvtest::CDemoPictures::SThing& thing : scene.things)
            if (scene.path == picture && thing.caption.text == caption)
                return pictures.CaptionBox(thing.caption);
    ADD_FAILURE() << caption;
    return {};
}

std::vector<uint32_t> Pixels(CDemoGame& game, const mv::core::CRect& box)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    std::vector<uint32_t> pixels;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            pixels.push_back(game.PixelAt(frame, width, x, y));
    return pixels;
}

TEST(MapInGameTest, ASymbolIsCountedAndTheMapTravelsToTheVisitedPlaces)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CGameHud& hud = game.Window()->GetHud();
    game.PlayUntilIdle();
    // The player walks: the garden's key opens the cottage, the hall's door leads to the laboratory.
    game.PlayerClick(1090, 690);
    game.PlayUntilIdle();
    game.StepFor(1200);
    // The inventory the pointer raises at the bottom edge leaves the mailbox's caption whole.
    const mv::core::CRect mailbox = CaptionBox("textures/scenes/l1_garden.jpg", "Mailbox");
    const std::vector<uint32_t> lowered = Pixels(game, mailbox);
    game.PlayerMove(683, 760);
    game.StepFor(400);
    EXPECT_EQ(mvtest::Differences(Pixels(game, mailbox), lowered, 8), 0);
    game.PlayerClick(503, 723);
    game.PlayerClick(800, 450);
    game.PlayUntilIdle();
    game.PlayerClick(800, 450);
    game.StepFor(400);
    ASSERT_EQ(MainScene(game), "HALL");
    game.PlayUntilIdle();
    game.StepFor(3000); // the hall fades in and says its line
    game.PlayerClick(1110, 340);
    game.StepFor(400);
    ASSERT_EQ(MainScene(game), "LABORATORY");
    game.PlayUntilIdle();
    game.StepFor(6000);

    game.PlayerClick(700, 386);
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
    const game::CMapPage& cottage = hud.GetMap()->GetPage(0);
    EXPECT_TRUE(cottage.places[0].visited) << "the garden, where the level starts";
    EXPECT_TRUE(cottage.places[1].visited) << "the hall";
    EXPECT_FALSE(cottage.places[3].visited) << "the observatory";
    EXPECT_FALSE(cottage.places[6].visited) << "the attic";
    // The hall's dark clock is drawn; where the attic's chest would be the parchment stays bare.
    const auto red = [&](int x, int y) { return (game.PixelAt(pixels, width, x, y) >> 16) & 0xFF; };
    EXPECT_LT(red(620, 420), 0x70u);
    EXPECT_GT(red(1026, 608), 0x90u);
    game.PlayerClick(636, 409);
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    game.StepFor(400);
    EXPECT_EQ(MainScene(game), "HALL");
    game.PlayerClick(100, 740);
    ASSERT_EQ(hud.GetState(), CGameHud::StateMap);
    game.PlayerClick(386, 229);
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
