// The difficulty asked before a new story, on the main menu of the demo game.

#include "game/menus/DifficultyWindow.h"

#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/Widget.h"
#include "tests/game/MenusInput.h"

#include <gtest/gtest.h>

namespace
{

using game::CDifficultyWindow;
using game::CProfileManager;
using mvtest::Child;

// Fixture that leaves each test with the difficulty window open; the difficulty must read 0 before
// Play is pressed, so the tests can tell a value the window sets (1 or 2) from the untouched one.
class DifficultyWindowTest : public mvtest::IdleMenuTest
{
protected:
    void SetUp() override
    {
        IdleMenuTest::SetUp();
        // An ASSERT in the base SetUp returns only from that call, so a fatal failure is checked
        // here before opening the window.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(CProfileManager::Instance()->GetDifficulty(), 0);
        OpenWindow();
    }

    void OpenWindow()
    {
        ASSERT_TRUE(m_Game.ClickWidget(Child(Menu(), "play_button")));
        // A missing popup gives null and so does a popup of another type, so the ASSERT below
        // catches both.
        m_Window = dynamic_cast<CDifficultyWindow*>(Menu().GetPopup().get());
        ASSERT_NE(m_Window, nullptr);
    }

    CDifficultyWindow* m_Window = nullptr;
};

TEST_F(DifficultyWindowTest, OpensOnEasyCentredAHundredUnitsHighAndOkStartsTheStory)
{
    EXPECT_EQ(CProfileManager::Instance()->GetDifficulty(), 1);
    const mv::core::CPointF size = m_Window->GetSize();
    // Centred on (683, 384) and raised 100: a window 400 wide and 200 high sits at (483, 184).
    EXPECT_EQ(m_Window->GetPosition().x, 683.0f - size.x * 0.5f);
    EXPECT_EQ(m_Window->GetPosition().y, 384.0f - size.y * 0.5f - 100.0f);
    m_Game.ClickWidget(Child(*m_Window, "ok"));
    m_Game.Step(20);
    ASSERT_NE(m_Game.Window(), nullptr);
    EXPECT_TRUE(m_Game.Window()->IsLevelRunning());
    EXPECT_EQ(CProfileManager::Instance()->GetDifficulty(), 1);
}

// Hard and Easy write 2 and 1 at once, Cancel puts back 0, and a second Play still finds a
// difficulty window.
TEST_F(DifficultyWindowTest, CancelLeavesTheStoryUnstartedSoPlayAsksAgain)
{
    m_Game.ClickWidget(Child(*m_Window, "hard"));
    EXPECT_EQ(CProfileManager::Instance()->GetDifficulty(), 2);
    m_Game.ClickWidget(Child(*m_Window, "easy"));
    EXPECT_EQ(CProfileManager::Instance()->GetDifficulty(), 1);
    m_Game.ClickWidget(Child(*m_Window, "cancel"));
    EXPECT_EQ(CProfileManager::Instance()->GetDifficulty(), 0);
    m_Game.Step(20);
    EXPECT_EQ(Menu().GetPopup(), nullptr);
    OpenWindow();
}

} // namespace
