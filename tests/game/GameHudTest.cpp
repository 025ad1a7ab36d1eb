/*
 * Tests the HUD's state stack. Pushing the state already on top adds nothing, and popping never
 * goes below the one base play state. Pushes stop once the depth reaches kStackSize. Both refusals
 * are written to the log, which CLogCapture collects.
 */
#include "game/shell/GameHud.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using game::CGameHud;

TEST(GameHudTest, StateStackPushesOnlyNewStates)
{
    CGameHud hud;
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    hud.PushState(CGameHud::StatePlay);
    EXPECT_EQ(hud.GetDepth(), 1u);
    hud.PushState(CGameHud::StateHog);
    hud.PushState(CGameHud::StateHog);
    EXPECT_EQ(hud.GetDepth(), 2u);
    hud.PopState();
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    EXPECT_EQ(hud.GetSaveSize(), 2015u);
}

TEST(GameHudTest, TheStackKeepsItsBaseAndItsBounds)
{
    mvtest::CLogCapture log;
    CGameHud hud;
    hud.PopState();
    EXPECT_EQ(hud.GetDepth(), 1u);
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    // The pushes alternate between map and notepad, so no push matches the top and each would add
    // a level; the depth still ends at kStackSize.
    for (uint32_t i = 0; i < 12; ++i)
        hud.PushState(i % 2 ? CGameHud::StateMap : CGameHud::StateNotepad);
    EXPECT_EQ(hud.GetDepth(), CGameHud::kStackSize);
    EXPECT_NE(log.Text().find("only the base state is left"), std::string::npos);
    EXPECT_NE(log.Text().find("the state stack is full"), std::string::npos);
}

} // namespace
