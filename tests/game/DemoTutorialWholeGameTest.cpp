// The tutorial of the demo's level 1 as a new player meets it: its board over the garden, its skip
// button, the key's caption in the inventory, a game left in the middle of it and continued, and the
// skip button's question. The whole
// walk through its steps is played by the story's test.

#include "tests/game/DemoGame.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "core/Point.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/InventoryPanel.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CDemoGame;

const CPoint kNotepad(45, 665);
const CPoint kPanelClose(1266, 28);
const CPoint kMap(110, 740);
const CPoint kMapClose(1320, 40);
// The garden's key, its locked door and the bottom edge where the inventory opens.
const CPoint kKey(1090, 690);
const CPoint kDoor(800, 450);
const CPoint kBottomEdge(683, 760);
// The inventory's first cell, once it has slid up.
const CPoint kKeyCell(503, 723);

// The caption the inventory shows beside the pointer.
std::u16string Caption(const game::CInventoryPanel& inventory)
{
    const char16_t* name = inventory.GetHoveredName();
    return name ? name : u"";
}

class CTutorialPlayer
{
public:
    CTutorialPlayer()
    {
        m_Game.AskForWindow();
        m_Game.KeepTutorial();
    }

    CDemoGame& Game() { return m_Game; }
    game::CGameWindow& Window() { return *m_Game.Window(); }
    int Step() { return Window().GetTutorialStep(); }

    int ClickForStep(const CPoint& at, uint32_t after = 500)
    {
        m_Game.PlayerClick(at.x, at.y);
        m_Game.StepFor(after);
        m_Game.PlayUntilIdle();
        return Step();
    }

    mv::gui::CBaseWidget* Child(mv::gui::CBaseWidget& parent, const char* id)
    {
        return parent.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true).get();
    }

    bool SkipButtonShown()
    {
        const mv::gui::CBaseWidget* button = Child(Window(), "skip_tutorial");
        return button && (button->GetFlags() & mv::gui::WIDGET_HIDDEN) == 0;
    }

    std::string MainScene()
    {
        const qe::CScene* scene = Window().GetSceneStack().GetMainView().GetScene();
        return scene ? scene->GetName().CStr() : "";
    }

    // Three pixels of the board's lower margin, clear of the chimney's smoke.
    std::vector<uint32_t> BoardMargin()
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        std::vector<uint32_t> margin;
        for (int x : {400, 560, 683})
            margin.push_back(m_Game.PixelAt(pixels, width, x, 188));
        return margin;
    }

private:
    CDemoGame m_Game;
};

TEST(DemoTutorialWholeGameTest, AGameLeftMidTutorialGoesOnFromItsStepAndTheSkipButtonEndsIt)
{
    CTutorialPlayer player;
    CDemoGame& game = player.Game();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();

    // A new player is greeted by the first step's board and the skip button; no way leads out of
    // the garden while the tutorial runs.
    ASSERT_EQ(player.Step(), 0);
    EXPECT_TRUE(player.SkipButtonShown());
    const std::vector<uint32_t> board = player.BoardMargin();
    EXPECT_EQ(player.ClickForStep(kDoor, 800), 0) << "the locked door says so and leads nowhere yet";
    EXPECT_EQ(player.MainScene(), "HOUSE_ENTER");

    // The notepad and the map, each opened and closed; the skip button hides while they are open,
    // over their close buttons.
    ASSERT_EQ(player.ClickForStep(kNotepad), 1);
    EXPECT_FALSE(player.SkipButtonShown());
    ASSERT_EQ(player.ClickForStep(kPanelClose), 2);
    EXPECT_TRUE(player.SkipButtonShown());
    ASSERT_EQ(player.ClickForStep(kMap), 3);
    ASSERT_EQ(player.ClickForStep(kMapClose), 4);
    // The key taken, the locked door clicked, the inventory opened at the bottom edge.
    ASSERT_EQ(player.ClickForStep(kKey, 1500), 4);
    ASSERT_EQ(player.ClickForStep(kDoor), 5);
    game.PlayerMove(kBottomEdge.x, kBottomEdge.y);
    game.StepFor(500);
    ASSERT_EQ(player.Step(), 6);

    // The key's cell names it when the pointer rests on it; once the key is on the pointer, its own
    // cell shows no caption.
    const game::CInventoryPanel& inventory = *player.Window().GetHud().GetInventory();
    game.PlayerMove(kKeyCell.x, kKeyCell.y);
    game.StepFor(100);
    EXPECT_EQ(Caption(inventory), u"Key");
    ASSERT_EQ(player.ClickForStep(kKeyCell, 100), 7) << "the key on the pointer";
    EXPECT_EQ(Caption(inventory), u"") << "over the held key's own cell";
    game.PlayerMove(kKeyCell.x + 10, kKeyCell.y);
    game.StepFor(100);
    EXPECT_EQ(Caption(inventory), u"") << "over the held key's own cell";

    // Left for the main menu and continued: the inventory's steps begin again at the door's.
    player.Window().ReturnToMainMenu();
    game.StepFor(200);
    ASSERT_TRUE(game.EnterPlay());
    game.PlayUntilIdle();
    ASSERT_EQ(player.Step(), 4);
    EXPECT_TRUE(player.SkipButtonShown());
    EXPECT_EQ(player.ClickForStep(kDoor), 5) << "the locked door leads on again";

    // The skip button asks first; "yes" ends the tutorial and its board goes.
    ASSERT_TRUE(game.ClickWidget(player.Child(player.Window(), "skip_tutorial")));
    game.StepFor(300);
    auto* dialog = dynamic_cast<game::CGenericDialog*>(player.Window().GetPopup().get());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(game.ClickWidget(player.Child(*dialog, "yes_button")));
    game.StepFor(500);
    EXPECT_EQ(player.Step(), -1);
    EXPECT_FALSE(player.SkipButtonShown());
    const std::vector<uint32_t> garden = player.BoardMargin();
    for (size_t i = 0; i < board.size(); ++i)
        EXPECT_NE(board[i], garden[i]) << "the board is gone, " << i;
}

} // namespace
