// The HUD of the running demo in each state of its stack: which parts it draws (pixels of the HUD
// drawn alone), which it updates, and what it leaves out in the level "Bonus_Location": the compass
// and the map.

#include "tests/game/DemoLevelTest.h"

#include "game/minigames/Hog.h"
#include "game/minigames/HogItemList.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneStack.h"
#include "graphics/Renderer.h"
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

// A point inside each part that no other part covers, in the design space.
struct SPart
{
    const char* name;
    int x;
    int y;
};
const SPart kInventory{"inventory", 683, 745};
const SPart kNews{"news button", 44, 665};
const SPart kHint{"hint button", 1318, 720};
const SPart kGuide{"guide button", 1216, 738};
const SPart kBubble{"speech bubble", 683, 22};
// The compass is drawn over the news button's back in the corner; the compass and the closed map's
// button take the pointer right of the news button.
const mv::core::CPoint kCompass(110, 740);
const mv::core::CPoint kCompassEdge(130, 740);
// The open map's close box.
const mv::core::CPoint kMapClose(1320, 45);
// A state that none of the tables names.
constexpr uint32_t kOtherState = 6;
constexpr uint16_t kDisabledOrHidden = 1 | 2;
// The workshop's door to the shed, the shed's own exit and a point of its list band beside that exit.
const mv::core::CPoint kToShed(60, 430);
const mv::core::CPoint kShedExit(683, 736);
const mv::core::CPoint kShedListBand(250, 740);

class CHudStatesGameTest : public mvtest::CDemoLevelTest
{
protected:
    // The HUD drawn alone on black.
    std::vector<uint32_t> DrawHud()
    {
        uint32_t height = 0;
        return s_Game->CaptureDrawing([](mv::graphics::CRenderer& renderer) { Hud().Render(renderer); },
                                      m_Width, height);
    }
    // Something is drawn within 5 units of the point.
    bool Drawn(const std::vector<uint32_t>& pixels, int x, int y)
    {
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
                if ((s_Game->PixelAt(pixels, m_Width, x + dx, y + dy) & 0xFFFFFF) != 0)
                    return true;
        return false;
    }
    uint32_t Pixel(const std::vector<uint32_t>& pixels, const mv::core::CPoint& point)
    {
        return s_Game->PixelAt(pixels, m_Width, point.x, point.y);
    }

    static std::string MainScene()
    {
        const qe::CScene* scene = Window().GetSceneStack().GetMainView().GetScene();
        return scene ? scene->GetName().CStr() : "";
    }
    // A player click, then the scene change's fade and the scene's scripts.
    static void ClickAndSettle(const mv::core::CPoint& point)
    {
        s_Game->PlayerClick(point.x, point.y);
        s_Game->StepFor(800);
        s_Game->PlayUntilIdle();
    }
    // A click on the first item of the search's scene that is still there to be found.
    static void FindAnItem(game::CHogItemList& list)
    {
        for (int i = 0; i < list.GetMainCount(); ++i)
        {
            qe::CSceneObject* item = list.GetItem(i);
            if (list.IsFound(i) || item->HasFlags(kDisabledOrHidden))
                continue;
            const mv::core::CPointF at = game::CHogItemList::GetObjectPosition(item);
            s_Game->PlayerClick(int(at.x), int(at.y));
            s_Game->StepFor(1100);
            EXPECT_TRUE(list.IsFound(i)) << item->GetId();
            return;
        }
        ADD_FAILURE() << "nothing left to find";
    }

    uint32_t m_Width = 0;
};

TEST_F(CHudStatesGameTest, EachStateDrawsItsOwnParts)
{
    ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay));
    Hud().GetReplicaBubble()->SayText(u"Look around.");
    const SPart parts[] = {kInventory, kNews, kHint, kGuide, kBubble};
    const struct
    {
        uint32_t state;
        std::vector<bool> drawn;
    } cases[] = {
        {CGameHud::StatePlay, {true, true, true, true, true}},
        {CGameHud::StatePlayWithoutSymbols, {true, true, true, true, true}},
        {CGameHud::StateHog, {false, false, true, true, true}},
        {CGameHud::StateNotepad, {false, false, false, false, true}},
        {CGameHud::StateMap, {false, false, false, false, false}},
        {CGameHud::StateGuide, {false, false, false, true, false}},
        {CGameHud::StateOff, {false, false, false, false, false}},
        {kOtherState, {false, false, false, false, true}},
    };
    for (const auto& test : cases)
    {
        Hud().PushState(test.state);
        const std::vector<uint32_t> pixels = DrawHud();
        for (size_t part = 0; part < std::size(parts); ++part)
            EXPECT_EQ(Drawn(pixels, parts[part].x, parts[part].y), test.drawn[part])
                << parts[part].name << " in state " << test.state;
        if (test.state != CGameHud::StatePlay)
            Hud().PopState();
    }
    Hud().GetReplicaBubble()->Hide();
}

TEST_F(CHudStatesGameTest, EachStateUpdatesItsOwnParts)
{
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    game::CHintButton& hint = *Hud().GetHintButton();
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    game::CNewsButton& news = *Hud().GetNewsButton();
    const struct
    {
        uint32_t state;
        bool bubble, hint, inventory, news;
    } cases[] = {
        {CGameHud::StatePlay, true, true, true, true},
        {CGameHud::StatePlayWithoutSymbols, true, true, true, true},
        {CGameHud::StateHog, true, true, false, false},
        {CGameHud::StateNotepad, true, true, true, false},
        {CGameHud::StateMap, false, false, false, false},
        {CGameHud::StateGuide, false, false, false, false},
        {CGameHud::StateOff, false, false, false, false},
        {kOtherState, true, true, true, true},
    };
    for (const auto& test : cases)
    {
        inventory.Close();
        s_Game->StepFor(2000);
        ASSERT_EQ(inventory.GetState(), game::CInventoryPanel::StateClosed);
        Hud().PushState(test.state);
        bubble.SayText(u"Hm.");
        hint.SetState(game::CHintButton::StateRecharging);
        inventory.Open(true);
        news.SetState(game::CNewsButton::StateNewMessage);
        // Twenty seconds of play: the speech's time, the news animation and the slide are over where
        // the HUD updates them.
        s_Game->StepFor(20000);
        EXPECT_EQ(!bubble.IsShowing(), test.bubble) << "speech bubble in state " << test.state;
        EXPECT_EQ(hint.GetElapsed() > 0, test.hint) << "hint button in state " << test.state;
        EXPECT_EQ(inventory.GetState() == game::CInventoryPanel::StateOpen, test.inventory)
            << "inventory in state " << test.state;
        EXPECT_EQ(news.GetState() == game::CNewsButton::StateNews, test.news)
            << "news button in state " << test.state;
        if (test.state != CGameHud::StatePlay)
            Hud().PopState();
        news.SetState(game::CNewsButton::StateNormal);
    }
    bubble.Hide();
    hint.Reset();
    inventory.Close();
}

// Presses and moves where no part lies: the open panels' states take them all, the HUD switched off
// none; a hidden-object scene that punishes a misclick takes presses without passing them on.
TEST_F(CHudStatesGameTest, EachStateTakesOrPassesTheMouse)
{
    const mv::core::CPoint nowhere(683, 300);
    const struct
    {
        uint32_t state;
        bool takes;
    } cases[] = {
        {CGameHud::StatePlay, false}, {CGameHud::StatePlayWithoutSymbols, false},
        {CGameHud::StateHog, false},  {CGameHud::StateNotepad, true},
        {CGameHud::StateMap, true},   {CGameHud::StateGuide, true},
        {CGameHud::StateOff, false},  {kOtherState, false},
    };
    for (const auto& test : cases)
    {
        Hud().PushState(test.state);
        EXPECT_EQ(Hud().OnMouseDown(nowhere), test.takes) << "press in state " << test.state;
        EXPECT_EQ(Hud().OnMouseMove(nowhere), test.takes) << "move in state " << test.state;
        if (test.state != CGameHud::StatePlay)
            Hud().PopState();
    }

    game::CHintButton& hint = *Hud().GetHintButton();
    ASSERT_EQ(hint.GetState(), uint32_t(game::CHintButton::StateReady));
    Hud().PushState(CGameHud::StateHog);
    Hud().SetInputBlocked(true);
    EXPECT_TRUE(Hud().OnMouseDown(nowhere));
    EXPECT_TRUE(Hud().OnMouseDown(mv::core::CPoint(kHint.x, kHint.y)));
    EXPECT_EQ(hint.GetState(), uint32_t(game::CHintButton::StateReady)) << "the hint button is not reached";
    EXPECT_FALSE(Hud().OnMouseMove(mv::core::CPoint(kHint.x, kHint.y)));
    Hud().SetInputBlocked(false);
    Hud().PopState();
}

// Every search of the demo has an exit of its own at the bottom of its scene; leaving by it before
// the search is done gives the HUD of play back in the scene it leads to.
TEST_F(CHudStatesGameTest, EachSearchsOwnExitGivesTheHudOfPlayBack)
{
    const struct
    {
        const char* level;
        const char* search;
        mv::core::CPoint exit;
        const char* back;
    } searches[] = {
        {CGameHud::kBonusLevel, "bonus_boathouse", {683, 736}, "bonus_lake"},
        {"level_1", "LIBRARY", {683, 680}, "HALL"},
        {"level_1", "hidden_homeless", {683, 736}, "HOUSE_ENTER"},
        {"level_2", "BOILER_ROOM", kShedExit, "DOC_OFFICE"},
    };
    for (const auto& search : searches)
    {
        SCOPED_TRACE(search.search);
        if (std::string(Window().GetLevel()->GetName().CStr()) != search.level)
            ASSERT_TRUE(Window().StartLevel(search.level, nullptr));
        Window().OpenScene(search.search, false, false);
        s_Game->StepFor(100);
        s_Game->PlayUntilIdle();
        ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StateHog));
        ClickAndSettle(search.exit);
        EXPECT_EQ(MainScene(), search.back);
        EXPECT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay));
    }
}

// The shed's search left part-way, by the scene's own exit or by its list band: back in the workshop
// the HUD of play is drawn again (inventory, notes' corner) and its corner opens the map. Each return
// to the shed finds the search as it was left.
TEST_F(CHudStatesGameTest, ASearchLeftPartWayGivesTheHudOfPlayBack)
{
    if (std::string(Window().GetLevel()->GetName().CStr()) != "level_2")
        ASSERT_TRUE(Window().StartLevel("level_2", nullptr));
    Window().OpenScene("DOC_OFFICE", false, false);
    s_Game->StepFor(100);
    s_Game->PlayUntilIdle();
    ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay));
    const struct
    {
        const char* name;
        mv::core::CPoint point;
    } ways[] = {{"the shed's exit", kShedExit}, {"the list band", kShedListBand}};
    int found = 0;
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        ClickAndSettle(kToShed);
        ASSERT_EQ(MainScene(), "BOILER_ROOM");
        ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StateHog));
        game::CHog* hog = game::CHog::GetCurrent();
        ASSERT_NE(hog, nullptr);
        EXPECT_EQ(hog->GetItemList().GetFoundCount(), found) << "the search goes on where it was left";
        FindAnItem(hog->GetItemList());
        ++found;

        ClickAndSettle(way.point);
        ASSERT_EQ(MainScene(), "DOC_OFFICE");
        EXPECT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay));
        const std::vector<uint32_t> pixels = DrawHud();
        for (const SPart& part : {kInventory, kNews})
            EXPECT_TRUE(Drawn(pixels, part.x, part.y)) << part.name;
        s_Game->PlayerClick(kCompassEdge.x, kCompassEdge.y);
        ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StateMap)) << "the corner opens the map";
        EXPECT_TRUE(Hud().GetMap()->IsOpen());
        s_Game->PlayerClick(kMapClose.x, kMapClose.y);
        s_Game->StepFor(1000);
        ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay));
    }
}

// Outside "Bonus_Location" the compass is drawn and hovered and its corner opens the map, which the
// HUD draws and gives the mouse; in that level the HUD leaves both out, also with the map left open.
TEST_F(CHudStatesGameTest, TheBonusLocationLeavesOutTheCompassAndTheMap)
{
    const std::vector<uint32_t> withCompass = DrawHud();
    EXPECT_TRUE(Hud().OnMouseMove(kCompassEdge));
    EXPECT_TRUE(Hud().GetCompass()->IsHovered());
    EXPECT_FALSE(Hud().GetNewsButton()->IsHovered()) << "the news button is told of a far-away point";
    Hud().OnMouseMove(mv::core::CPoint(683, 300));
    ASSERT_TRUE(Hud().OnMouseDown(kCompassEdge));
    ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StateMap));
    ASSERT_TRUE(Hud().GetMap()->IsOpen());
    const std::vector<uint32_t> mapShown = DrawHud();
    EXPECT_TRUE(Drawn(mapShown, 683, 384));

    // The map stays open into the bonus level's first frames.
    ASSERT_TRUE(Window().StartLevel(CGameHud::kBonusLevel, nullptr));
    s_Game->Step(20);
    ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), CGameHud::kBonusLevel);
    ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StateMap));
    EXPECT_FALSE(Drawn(DrawHud(), 683, 384)) << "the open map is not drawn";
    EXPECT_TRUE(Hud().OnMouseDown(kMapClose)) << "state 5 takes every press";
    EXPECT_TRUE(Hud().GetMap()->IsOpen()) << "but the map is not given it";
    Hud().PopState();

    Hud().GetCompass()->SetState(game::CCompass::StateNormal);
    EXPECT_NE(Pixel(DrawHud(), kCompass), Pixel(withCompass, kCompass)) << "no compass over the corner";
    EXPECT_FALSE(Hud().OnMouseMove(kCompassEdge));
    EXPECT_FALSE(Hud().GetCompass()->IsHovered());
    EXPECT_FALSE(Hud().OnMouseDown(kCompassEdge));
    EXPECT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay)) << "the corner opens no map";
    // The map left open would take the presses and draws of the cases after this one.
    Hud().GetMap()->CloseWithoutTravel();
}

// The bonus level begins with the boat's film, which the player may not skip; replaced while it
// plays (at once, a frame in, half-way and just before its end), the level takes its film along: the
// next level plays at once, with its menu button, and the player's click in the corner opens the map.
TEST_F(CHudStatesGameTest, ALevelReplacedWhileItsFilmPlaysTakesTheFilmAlong)
{
    const auto startTheBonusLevel = []
    {
        const bool started = Window().StartLevel(CGameHud::kBonusLevel, nullptr);
        return started && Window().IsCutscenePlaying();
    };
    ASSERT_TRUE(startTheBonusLevel()) << "the boat's film plays";
    int filmFrames = 0;
    for (; filmFrames < 1000 && Window().IsCutscenePlaying(); ++filmFrames)
        s_Game->Step(20);
    ASSERT_GT(filmFrames, 10);
    // The video's clock follows the real one: its last frames are left a margin.
    for (const int frames : {0, 1, filmFrames / 2, filmFrames - 5})
    {
        SCOPED_TRACE("replaced " + std::to_string(frames) + " frames into the film");
        ASSERT_TRUE(startTheBonusLevel()) << "the boat's film plays";
        s_Game->StepFor(uint32_t(20 * frames));
        ASSERT_TRUE(Window().IsCutscenePlaying()) << "the boat's film plays";
        ASSERT_TRUE(Window().StartLevel("level_2", nullptr));
        EXPECT_FALSE(Window().IsCutscenePlaying());
        s_Game->Step(20);
        const mv::gui::CWidget* menuButton =
            Window().FindChild(mv::core::CAtom(mv::core::CFixedString("menu_button")), false).get();
        ASSERT_NE(menuButton, nullptr);
        EXPECT_EQ(menuButton->GetFlags() & kDisabledOrHidden, 0) << "the menu button shows";
        s_Game->PlayUntilIdle();
        s_Game->PlayerClick(kCompassEdge.x, kCompassEdge.y);
        ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StateMap)) << "the corner opens the map";
        s_Game->PlayerClick(kMapClose.x, kMapClose.y);
        s_Game->StepFor(1000);
        ASSERT_EQ(Hud().GetState(), uint32_t(CGameHud::StatePlay));
    }
}

} // namespace
