// The in-game menu on the demo game: opened by the menu button with a real click, it pauses the
// play under it; resume gives the game back, the main-menu button leaves play with a save.

#include "tests/game/DemoGame.h"
#include "tests/game/MenusInput.h"
#include "tests/support/PixelDifferences.h"

#include "core/Point.h"
#include "game/menus/OptionsWindow.h"
#include "game/shell/GameOptionsWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "graphics/CursorManager.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mvtest::CDemoGame;

void PlayUntilIdle(CDemoGame& game)
{
    for (int i = 0; i < 200 && game.Window()->GetLevel()->IsScriptBusy(); ++i)
        game.Step(20);
}

// The centre of a child widget of `window`, in design units.
mv::core::CPoint CentreOf(const mv::gui::CBaseWidget& window, const char* id)
{
    const auto widget = window.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true);
    EXPECT_NE(widget, nullptr) << id;
    if (!widget)
        return {};
    const mv::core::CPointF at = widget->GetAbsolutePosition(true);
    const mv::core::CPointF size = widget->GetSize();
    return mv::core::CPoint(int(at.x + size.x / 2), int(at.y + size.y / 2));
}

// The pixels drawn over the menu's resume and options buttons, every other one in both directions.
std::vector<uint32_t> ButtonPixels(CDemoGame& game, const mv::gui::CBaseWidget& menu)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = game.Capture(width, height);
    std::vector<uint32_t> drawn;
    for (const char* id : {"resume_btn", "options_btn"})
    {
        const auto widget = menu.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true);
        EXPECT_NE(widget, nullptr) << id;
        if (!widget)
            continue;
        const mv::core::CPointF at = widget->GetAbsolutePosition(true);
        const mv::core::CPointF size = widget->GetSize();
        for (int y = int(at.y); y < int(at.y + size.y); y += 2)
            for (int x = int(at.x); x < int(at.x + size.x); x += 2)
                drawn.push_back(game.PixelAt(pixels, width, x, y));
    }
    return drawn;
}

class CGameWindowMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        PlayUntilIdle(m_Game);
    }

    game::CGameWindow& Window() { return *m_Game.Window(); }

    game::CGameOptionsWindow* OpenMenu()
    {
        const mv::core::CPoint button = CentreOf(Window(), "menu_button");
        m_Game.PlayerClick(button.x, button.y);
        return dynamic_cast<game::CGameOptionsWindow*>(Window().GetPopup().get());
    }

    CDemoGame m_Game;
};

TEST_F(CGameWindowMenuTest, TheMenuButtonPausesPlayUnderACentredMenu)
{
    game::CGameOptionsWindow* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Window().IsMenuOpen());
    EXPECT_TRUE(Window().AreScenesFrozen());
    const mv::core::CPointF size = menu->GetSize();
    EXPECT_FLOAT_EQ(menu->GetPosition().x, (1366.0f - size.x) / 2.0f);
    EXPECT_FLOAT_EQ(menu->GetPosition().y, (768.0f - size.y) / 2.0f);
    mvtest::ExpectTitleBandAbove(m_Game, *menu, "resume_btn");

    // A click on the garden's key reaches only the menu: the key stays in its scene.
    qe::CScene* garden = Window().GetSceneStack().GetMainView().GetScene();
    ASSERT_NE(garden, nullptr);
    m_Game.PlayerClick(1090, 690);
    m_Game.StepFor(200);
    EXPECT_FALSE(garden->FindObject("key")->HasFlags(2));
    EXPECT_EQ(Window().GetPopup().get(), menu);

    const mv::core::CPoint resume = CentreOf(*menu, "resume_btn");
    m_Game.PlayerClick(resume.x, resume.y);
    m_Game.Step(20);
    EXPECT_FALSE(Window().IsMenuOpen());
    EXPECT_FALSE(Window().AreScenesFrozen());
    EXPECT_EQ(Window().GetPopup(), nullptr);

    // Play goes on: the key can be taken now.
    m_Game.PlayerClick(1090, 690);
    PlayUntilIdle(m_Game);
    EXPECT_TRUE(garden->FindObject("key")->HasFlags(2));
}

TEST_F(CGameWindowMenuTest, TheOptionsButtonOpensTheOptionsOverTheMenu)
{
    game::CGameOptionsWindow* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const mv::core::CPoint options = CentreOf(*menu, "options_btn");
    m_Game.PlayerClick(options.x, options.y);
    auto* window = dynamic_cast<game::COptionsWindow*>(menu->GetPopup().get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Window().IsMenuOpen());
    // The options take the pointer at once, and their OK gives it back to the menu at once: the
    // menu's options button goes out.
    const auto button = menu->FindChild(mv::core::CAtom(mv::core::CFixedString("options_btn")), true);
    ASSERT_NE(button, nullptr);
    mvtest::ExpectPointerTakenByTheWindowAbove(m_Game, *button);
    const mv::core::CPoint ok = CentreOf(*window, "ok_button");
    m_Game.PlayerClick(ok.x, ok.y);
    ASSERT_EQ(menu->GetPopup(), nullptr);
    mvtest::ExpectLookOfAMove(m_Game, *button);
}

TEST_F(CGameWindowMenuTest, TheMainMenuButtonLeavesPlayWithASave)
{
    Window().OpenScene("HALL", false, false);
    m_Game.StepFor(200);
    PlayUntilIdle(m_Game);
    game::CGameOptionsWindow* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const mv::core::CPoint leave = CentreOf(*menu, "main_menu_btn");
    m_Game.PlayerClick(leave.x, leave.y);
    bool saved = false;
    for (const auto& entry :
         std::filesystem::directory_iterator(m_Game.PlayerFolder() / "data/Miravolt/Clockmaker/saves"))
        saved = saved || entry.path().extension() == ".save";
    EXPECT_TRUE(saved);
}

// An achievement's banner shown when the menu opens stays under it: the menu's buttons are drawn as
// they are once the banner has gone.
TEST_F(CGameWindowMenuTest, TheMenuStandsAboveAnAchievementsBanner)
{
    Window().ShowSpeedAchievement();
    m_Game.StepFor(500);
    game::CGameOptionsWindow* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    m_Game.StepFor(500);
    ASSERT_TRUE(Window().IsAchievementShowing());
    const std::vector<uint32_t> underBanner = ButtonPixels(m_Game, *menu);
    for (int i = 0; i < 400 && Window().IsAchievementShowing(); ++i)
        m_Game.Step(20);
    ASSERT_FALSE(Window().IsAchievementShowing());
    const std::vector<uint32_t> plain = ButtonPixels(m_Game, *menu);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(mvtest::Differences(underBanner, plain, 4), 0);
}

// The main menu shows its own pointer as soon as it opens, before the mouse moves: not the hand that
// the in-game menu's button showed last.
TEST_F(CGameWindowMenuTest, TheMainMenuShowsItsOwnPointerAtOnce)
{
    game::CGameOptionsWindow* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const mv::core::CPoint leave = CentreOf(*menu, "main_menu_btn");
    m_Game.PlayerClick(leave.x, leave.y);
    for (int i = 0; i < 50 && !m_Game.MainMenu(); ++i)
        m_Game.Step(20);
    ASSERT_NE(m_Game.MainMenu(), nullptr);
    m_Game.Step(20);
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW);
}

TEST_F(CGameWindowMenuTest, TheSkipTutorialButtonAsksFirst)
{
    m_Game.KeepTutorial();
    Window().ShowNextTutorial();
    ASSERT_EQ(Window().GetTutorialStep(), 0);
    const mv::core::CPoint skip = CentreOf(Window(), "skip_tutorial");
    m_Game.PlayerClick(skip.x, skip.y);
    auto* dialog = dynamic_cast<game::CGenericDialog*>(Window().GetPopup().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Window().GetTutorialStep(), 0);
    const mv::core::CPoint yes = CentreOf(*dialog, "yes_button");
    m_Game.PlayerClick(yes.x, yes.y);
    EXPECT_EQ(Window().GetTutorialStep(), -1);
}

} // namespace
