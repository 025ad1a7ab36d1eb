/*
 * Tests the final button minigame against the fake host and a GL screen. SetUp registers a
 * four-frame "windows_button" texture and starts the screen at width 1366. Because m_Screen is
 * declared first, the host is built after it and destroyed before it. Each test creates the
 * button, calls Init, then checks host fields or drawn pixels.
 */
#include "core/Point.h"
#include "game/minigames/FinalBtn.h"
#include "tests/game/MinigameFakeHost.h"
#include "tests/game/MinigameGlScreen.h"

#include <gtest/gtest.h>

namespace
{

// The hover test expects the pixel inside the button to show the second of these frames.
const std::vector<uint32_t> kFrames = {0xFF808080u, 0xFFE0E000u, 0xFF000080u, 0xFF800000u};

class MinigameFinalBtnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen.AddTexture("windows_button", 480, 60, kFrames);
        ASSERT_TRUE(m_Screen.Start(1366));
    }

    mvtest::CMinigameGlScreen m_Screen;
    mvtest::CMinigameFakeHost m_Host;
};

TEST_F(MinigameFinalBtnTest, FinishesTheStoryOnceAndClearsTheScreen)
{
    game::FinalBtn button;
    button.Init();
    button.Update();
    EXPECT_EQ(m_Host.m_HudStates, std::vector<int>{9});
    EXPECT_TRUE(m_Host.m_MenuHidden);
    EXPECT_EQ(m_Host.m_HudAlpha, 0);
    EXPECT_EQ(m_Host.m_Profile["standart"], 1);
    EXPECT_EQ(m_Host.m_Profile["bonus"], 1);
    // The key is reset so the second Update can be seen not to write it again.
    m_Host.m_Profile["standart"] = 0;
    button.Update();
    EXPECT_EQ(m_Host.m_HudStates.size(), 1u) << "the second update does nothing";
    EXPECT_EQ(m_Host.m_Profile["standart"], 0);
}

TEST_F(MinigameFinalBtnTest, ItsButtonInTheTopRightCornerLeavesForTheMainMenu)
{
    game::FinalBtn button;
    button.Init();
    // 120 by 60 at x = 1366 - 120 = 1246. So (1300, 30) hovers, (1245, 30) is one unit outside,
    // and (1365, 59) is the last pixel inside.
    EXPECT_EQ(button.GetButtonRect(), mv::core::CRect(1366 - 120, 0, 120, 60));
    EXPECT_TRUE(button.OnMouseDown(mv::core::CPoint(100, 100))) << "every press is the button's";
    EXPECT_EQ(m_Host.m_MainMenuReturns, 0);
    EXPECT_TRUE(button.OnMouseMove(mv::core::CPoint(1300, 30)));
    EXPECT_TRUE(button.IsHovered());
    m_Screen.Draw([&](mv::graphics::CRenderer& renderer) { button.Render(renderer); });
    EXPECT_EQ(m_Screen.Pixel(1250, 5), kFrames[1]);
    EXPECT_TRUE(button.OnMouseMove(mv::core::CPoint(1245, 30)));
    EXPECT_FALSE(button.IsHovered());
    EXPECT_TRUE(button.OnMouseDown(mv::core::CPoint(1365, 59)));
    EXPECT_EQ(m_Host.m_MainMenuReturns, 1);
}

} // namespace
