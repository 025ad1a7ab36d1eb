#pragma once

#include "tests/game/DemoGame.h"

#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"

#include <gtest/gtest.h>

namespace mvtest
{

// A suite played in the demo's second level: one game, started once for all the suite's cases, in a
// window so that the design space stays 1366 wide.
class CDemoLevelTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_Game = new CDemoGame();
        s_Game->AskForWindow();
        if (s_Game->Start() && s_Game->Window()->StartLevelByIndex(1))
            s_Game->PlayUntilIdle();
    }
    static void TearDownTestSuite()
    {
        delete s_Game;
        s_Game = nullptr;
    }

protected:
    void SetUp() override { ASSERT_NE(Window().GetLevel(), nullptr); }

    static game::CGameWindow& Window() { return *s_Game->Window(); }
    static game::CGameHud& Hud() { return Window().GetHud(); }

    static inline CDemoGame* s_Game = nullptr;
};

} // namespace mvtest
