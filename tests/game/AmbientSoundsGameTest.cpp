// Ambient sounds in the whole game: what the player hears as scenes open and close, and the script
// switches that a save keeps.

#include "tests/game/DemoGame.h"

#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "quest/Level.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "sound/AudioManager.h"
#include "tests/support/LoopbackMix.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

using mvtest::CDemoGame;

void SwitchAmbientSound(CDemoGame& game, const char* on, const char* id)
{
    qe::SCommandNode node;
    node.m_Name = mv::core::CFixedString("back_sound_enable");
    node.m_Arguments.push_back({mv::core::CFixedString(""), mv::core::CFixedString(on)});
    node.m_Arguments.push_back({mv::core::CFixedString(""), mv::core::CFixedString(id)});
    game::CGameWindow& window = *game.Window();
    const std::unique_ptr<qe::scripts::CCommandBase> command =
        qe::scripts::CCommandFactory::Instance().Create(node, window.GetSceneStack().GetMainView().GetScene(),
                                                        &window);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->IsFinished());
}

const game::CBackgroundSound* Find(CDemoGame& game, const char* id)
{
    for (const game::CBackgroundSound& sound : game.Window()->GetAmbientSounds().GetSounds())
    {
        if (sound.id == id)
            return &sound;
    }
    return nullptr;
}

TEST(AmbientSoundsGameTest, TheWindBlowsInTheGardenFallsSilentInTheMailboxAndComesBack)
{
    // The device's mix rendered in step with game time: each phase is heard for its 1.5 s.
    mvtest::CLoopbackMix mix;
    double garden = 0.0, mailbox = 0.0, back = 0.0;
    {
        CDemoGame game;
        game.SetStepListener([&mix](uint32_t ms) { mix.Render(ms); });
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game::CGameWindow& window = *game.Window();
        game.PlayUntilIdle();
        mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
        // Only the wind is heard.
        audio.SetGroupVolume(mv::core::CFixedString("music"), 0.0f);
        SwitchAmbientSound(game, "false", "amb_birds");
        ASSERT_TRUE(Find(game, "amb_wind")->active);

        garden = mix.Now();
        game.StepFor(1500);
        window.OpenScene("l1_mailbox", false, true);
        ASSERT_EQ(window.GetSceneStack().GetMinisceneCount(), 1u);
        EXPECT_FALSE(Find(game, "amb_wind")->active);
        mailbox = mix.Now();
        game.StepFor(1500);
        window.GetSceneStack().CloseScene("l1_mailbox");
        EXPECT_TRUE(Find(game, "amb_wind")->active);
        back = mix.Now();
        game.StepFor(1500);
        audio.StopAll();
        game.Quit();
        mv::sound::CAudioManager::DestroyInstance();
    }
    const mvtest::SWave& wave = mix.Wave();
    // The wind blows to the last phase's end.
    EXPECT_GT(wave.LastAbove(0.005), back + 1.3);
    const double inTheGarden = wave.Rms(garden + 0.3, garden + 1.3);
    const double inTheMailbox = wave.Rms(mailbox + 0.4, mailbox + 1.3);
    const double cameBack = wave.Rms(back + 0.3, back + 1.3);
    EXPECT_GT(inTheGarden, 0.01);
    EXPECT_LT(inTheMailbox, inTheGarden / 10.0);
    EXPECT_GT(cameBack, 0.01);
}

TEST(AmbientSoundsGameTest, ASoundSwitchedOffByTheScriptStaysOffAfterASaveAndARestart)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        SwitchAmbientSound(game, "false", "amb_wind");
        EXPECT_FALSE(Find(game, "amb_wind")->active);
        EXPECT_TRUE(game.Window()->StoreState());
        game.Quit();
    }

    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    const game::CBackgroundSound* wind = Find(game, "amb_wind");
    ASSERT_NE(wind, nullptr);
    // "play_from_start" is true for the wind; the save says off.
    EXPECT_FALSE(wind->enabled);
    EXPECT_FALSE(wind->active);
    EXPECT_TRUE(Find(game, "amb_birds")->enabled);
}

} // namespace
