// The HUD of the running demo in each state of its stack: which parts it draws (pixels of the HUD
// drawn alone), which it updates, and what it leaves out in the level "Bonus_Location": the compass
// and the map.

#include "tests/game/DemoLevelTest.h"

#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "quest/Level.h"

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
}

} // namespace
