// Whole-game runs of how the HUD panels and the in-game windows look and answer on the demo game:
// the close buttons in the upper right corner are the panels' own, the notepad opens on a spread,
// the hint's glow is round, the options cover the menu they come from, and each level's scenes
// speak their own lines.

#include "tests/game/ArrowWay.h"
#include "tests/game/DemoGame.h"

#include "core/FixedString.h"
#include "core/StringTable.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/GuidePanel.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "gui/BaseWindow.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "sound/AudioManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using game::CGameHud;
using mv::core::CPoint;
using mvtest::CDemoGame;

// The letter in the mailbox, the news button, the guide's button and the panels' close button: the
// last quarter of "windows_button" (800 x 56) in the upper right corner.
const CPoint kLetter(593, 389);
const CPoint kNewsButton(45, 665);
const CPoint kGuideButton(1216, 738);
const CPoint kCloseButton(1266, 28);

mv::gui::CBaseWidget* Child(const mv::gui::CBaseWidget& window, const char* id)
{
    const auto widget = window.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true);
    EXPECT_NE(widget, nullptr) << id;
    return widget.get();
}

mv::core::CRect Bounds(const mv::gui::CBaseWidget& widget)
{
    const mv::core::CPointF at = widget.GetAbsolutePosition(true);
    const mv::core::CPointF size = widget.GetSize();
    return mv::core::CRect(int(at.x), int(at.y), int(size.x), int(size.y));
}

int Brightness(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
}

std::u16string Said(CDemoGame& game)
{
    return game.Window()->GetHud().GetReplicaBubble()->GetText();
}

std::u16string Text(int id)
{
    return mv::core::StringTable::Instance().GetString(id);
}

class CPanels
{
public:
    explicit CPanels(CDemoGame& game) : m_Game(game) {}

    uint32_t Pixel(int x, int y)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        return m_Game.PixelAt(pixels, width, x, y);
    }
    void Click(const CPoint& point, uint32_t ms = 300)
    {
        m_Game.PlayerClick(point.x, point.y);
        m_Game.StepFor(ms);
    }
    uint32_t HudState() { return m_Game.Window()->GetHud().GetState(); }

private:
    CDemoGame& m_Game;
};

TEST(DemoPanelsGameTest, PanelsCloseInTheirOwnCornerTheGlowIsRoundAndTheOptionsCoverTheMenu)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    CPanels panels(game);
    game::CGameWindow& window = *game.Window();
    const mv::core::CRect menuButton = Bounds(*Child(window, "menu_button"));
    EXPECT_LT(menuButton.x + menuButton.width, 683) << "the menu button keeps to the upper left";

    // The letter read: a note arrives. A hint in the mailbox marks the coin with a glow that has
    // grown to a circle of radius 72 by 600 ms; its edge shows beyond the glow's first 60 units.
    game.Window()->OpenScene("l1_mailbox", false, true);
    game.StepFor(200);
    panels.Click(kLetter, 500);
    game.PlayUntilIdle();
    game::CHintButton& hint = *window.GetHud().GetHintButton();
    const mv::core::CRect area = hint.GetArea();
    game.PlayerClick(area.x + area.width / 2, area.y + area.height / 2);
    ASSERT_NE(hint.GetMarkTarget(0), nullptr);
    const mv::core::CPointF glow = hint.GetMarkPosition(0);
    const CPoint rim(int(glow.x), int(glow.y) + 66);
    const CPoint outside(int(glow.x) + 66, int(glow.y) + 66);
    hint.CancelHint();
    game.StepFor(20);
    const uint32_t rimBefore = panels.Pixel(rim.x, rim.y);
    const uint32_t outsideBefore = panels.Pixel(outside.x, outside.y);
    hint.SetState(game::CHintButton::StateReady);
    game.PlayerClick(area.x + area.width / 2, area.y + area.height / 2);
    game.StepFor(520);
    EXPECT_NE(panels.Pixel(rim.x, rim.y), rimBefore) << "the glow's rim, beyond its first 60 units";
    EXPECT_EQ(panels.Pixel(outside.x, outside.y), outsideBefore) << "past the circle, off its square";
    panels.Click(CPoint(1100, 650));

    // The notepad opens on a spread: the note leaves the fold between the pages clear, and the
    // close button in the corner closes the notepad without opening the menu.
    panels.Click(kNewsButton);
    ASSERT_EQ(panels.HudState(), CGameHud::StateNotepad);
    EXPECT_LT(Brightness(panels.Pixel(683, 384)) + 90, Brightness(panels.Pixel(600, 384)))
        << "the fold, not a note card, in the middle";
    panels.Click(kCloseButton);
    EXPECT_EQ(panels.HudState(), CGameHud::StatePlay);
    EXPECT_EQ(window.GetPopup(), nullptr);

    // The guide's contents frame ends above the next-page arrow in its corner, and every chapter
    // opens on pictures: the hall's (entry 1) on page 10. The guide closes like the notepad.
    panels.Click(kGuideButton);
    ASSERT_EQ(panels.HudState(), CGameHud::StateGuide);
    EXPECT_EQ(panels.Pixel(960, 667), panels.Pixel(960, 690)) << "no frame beside the arrow";
    panels.Click(CPoint(906, 154));
    game::CGuidePanel& guide = *window.GetHud().GetGuide();
    ASSERT_EQ(guide.GetPage(), 10);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_NE(guide.GetPicture(slot), nullptr) << slot;
    EXPECT_NE(panels.Pixel(489, 260), panels.Pixel(150, 400)) << "the first picture on the page";
    // Its page buttons are arrows pointing the ways they turn (read inside their badges, each 116 x 72).
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    const auto way = [&](const mv::core::CRect& box)
    {
        const auto pixel = [&](int x, int y) { return game.PixelAt(frame, width, x, y); };
        return std::string(mvtest::ArrowWayName(mvtest::ReadArrowWay(pixel, box)));
    };
    EXPECT_EQ(way(mv::core::CRect(301, 648, 70, 44)), "left");
    EXPECT_EQ(way(mv::core::CRect(995, 648, 70, 44)), "right");
    panels.Click(kCloseButton);
    EXPECT_EQ(panels.HudState(), CGameHud::StatePlay);
    EXPECT_EQ(window.GetPopup(), nullptr);

    // The options, opened from the in-game menu, hide the whole menu behind them; in a window the
    // aspect is kept and its box greyed.
    panels.Click(CPoint(menuButton.x + menuButton.width / 2, menuButton.y + menuButton.height / 2), 500);
    const auto menu = window.GetPopup();
    ASSERT_NE(menu, nullptr);
    const mv::gui::CBaseWidget* optionsButton = Child(*menu, "options_btn");
    ASSERT_TRUE(game.ClickWidget(optionsButton));
    game.StepFor(500);
    const auto options = menu->GetPopup();
    ASSERT_NE(options, nullptr);
    const mv::core::CRect below = Bounds(*menu);
    const mv::core::CRect above = Bounds(*options);
    EXPECT_LE(above.x, below.x);
    EXPECT_LE(above.y, below.y);
    EXPECT_GE(above.x + above.width, below.x + below.width);
    EXPECT_GE(above.y + above.height, below.y + below.height);
    const mv::gui::CBaseWidget* aspect = Child(*options, "preserve_aspect_ratio_checkbox");
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->GetFlags() & 2u, 2u) << "greyed in a window";
}

TEST(DemoPanelsGameTest, TheMenuMusicLoopsAndEachSceneSaysItsOwnLine)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(mv::sound::CAudioManager::Instance().GetTypeRepeatCount(mv::core::CFixedString("main_menu")),
              -1);
    game.StepFor(400);
    EXPECT_EQ(Said(game), Text(2001)) << "the garden's line as the story starts";
    game.PlayUntilIdle();
    game::CGameWindow& window = *game.Window();
    ASSERT_TRUE(window.StartLevel("level_2", nullptr));
    game.StepFor(200);
    EXPECT_EQ(Said(game), Text(2101)) << "the workshop's line, not the yard's";
    game.PlayUntilIdle();
    window.OpenScene("GARDEN", false, false);
    game.StepFor(800);
    EXPECT_EQ(Said(game), Text(2110)) << "the yard's line on the first visit";
}

} // namespace
