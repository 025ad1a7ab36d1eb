// The misclick punishment as the player hears it: the warning sound, in the sound device's mix
// rendered in step with game time, and nothing before it once the music and the ambience are silenced.

#include "tests/game/DemoGame.h"

#include "core/FixedString.h"
#include "game/minigames/Hog.h"
#include "game/minigames/HogItemList.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "quest/Level.h"
#include "sound/AudioManager.h"
#include "tests/support/LoopbackMix.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

using mvtest::CDemoGame;

TEST(HogPunishmentSoundGameTest, TheFifthFastMisclickSoundsTheWarningOnce)
{
    mvtest::CLoopbackMix mix;
    double quietFrom = 0.0;
    {
        CDemoGame game;
        game.SetStepListener([&mix](uint32_t ms) { mix.Render(ms); });
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        game::CProfileManager::Instance()->SetDifficulty(2);
        game::CGameWindow& window = *game.Window();
        window.OpenScene("LIBRARY", false, false);
        game.StepFor(800);
        game.PlayUntilIdle();
        game::CHog* hog = game::CHog::GetCurrent();
        ASSERT_NE(hog, nullptr);
        mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
        audio.SetGroupVolume(mv::core::CFixedString("music"), 0.0f);
        audio.SetGroupVolume(mv::core::CFixedString("ambience"), 0.0f);
        audio.StopAll();
        quietFrom = mix.Now();
        game.StepFor(1500);
        ASSERT_FALSE(hog->GetItemList().IsPunishing());
        // Five presses on bare wall, 100 ms apart.
        for (int i = 0; i < 5; ++i)
        {
            game.PlayerClick(1300, 60);
            game.StepFor(100);
        }
        ASSERT_TRUE(hog->GetItemList().IsPunishing());
        game.StepFor(1000);
        audio.StopAll();
        game.Quit();
        mv::sound::CAudioManager::DestroyInstance();
    }
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked())
        << "the game ended mid-punishment keeps the cursor";
    const mvtest::SWave& wave = mix.Wave();
    // The warning is the last thing heard: one short click after a quiet stretch.
    const double end = wave.LastAbove(0.01);
    ASSERT_GT(end, quietFrom + 2.0);
    EXPECT_LT(wave.MaxWindowRms(end - 1.4, end - 0.3), 0.002);
    EXPECT_GT(wave.MaxWindowRms(end - 0.3, end), 0.02);
}

} // namespace
