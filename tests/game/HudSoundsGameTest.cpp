// What a player hears of the HUD's panels and of a cutscene. The hall, the laboratory and the quay
// have no ambient sound and the player has turned the music down to 0, so there each panel's sound
// is heard alone: it must start in the captured recording when the panel is used, with the pitch
// and length the demo's sound tool made it with, and nothing may sound between two uses. The mix is
// rendered frame by frame in step with game time, so what is heard does not depend on the machine's
// load.

#include "tests/game/DemoGame.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "game/shell/CutscenePlayer.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "sound/AudioManager.h"
#include "tests/support/LoopbackMix.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using game::CGameHud;
using mvtest::CDemoGame;
using mvtest::CLoopbackMix;

// A sound as demo/art/sounds.xml makes it: its pitch (0 for noise), its length and the quiet at
// its start. A length of 0 means that nothing may be heard.
struct SSound
{
    double pitch = 0.0;
    double seconds = 0.0;
    double lead = 0.0;
};

const SSound kSilence{};
const SSound kInventorySlide{0.0, 0.25};
// A click dies away in about 70 ms, whatever the length of its file.
const SSound kTakeCursor{600.0, 0.07};
const SSound kScrew{2400.0, 0.07};
const SSound kMapButton{900.0, 0.07};
const SSound kAddToInventory{1046.5, 0.6};
// Close-ups and windows.
const SSound kCloseupOpenClose{0.0, 0.35};
const SSound kMapOpen{0.0, 0.5};
const SSound kNotepadAdd{784.0, 0.5};
const SSound kNotepadOpenClose{0.0, 0.4};
const SSound kHintReady{1318.5, 0.9};
const SSound kClockChime{523.25, 2.5};
// The birds' first call: 90 ms, 0.2 s into the sound.
const SSound kFirstBirdCall{0.0, 0.09, 0.2};

// Level of a 5 ms window that counts as heard, well above the mixer's rounding and well below
// the quietest panel sound's swell.
constexpr double kHeard = 0.003;

CGameHud& Hud(CDemoGame& game)
{
    return game.Window()->GetHud();
}

// A panel used by the player; `done` tells when the game has done what plays the sound; `listen`
// is how long the player listens afterwards (real seconds; 0: until the sound is over).
struct SPanelUse
{
    const char* what;
    std::function<void(CDemoGame&)> use;
    std::function<bool(CDemoGame&)> done;
    SSound sound;
    double listen = 0.0;
};

// When a use happened, in the recording: its sound may start from `from` (the last frame before
// the game had done it) to `to` (the frame after which it had); `until` ends the listening.
struct SHeard
{
    const SPanelUse* use = nullptr;
    double from = 0.0;
    double to = 0.0;
    double until = 0.0;
};

SHeard Use(CDemoGame& game, const CLoopbackMix& mix, const SPanelUse& use)
{
    SHeard heard{&use, mix.Now()};
    use.use(game);
    for (int i = 0; i < 300 && !use.done(game); ++i)
    {
        heard.from = mix.Now();
        game.Step(20);
    }
    heard.to = mix.Now();
    EXPECT_TRUE(use.done(game)) << use.what;
    const SSound& sound = use.sound;
    const double listen = use.listen > 0.0 ? use.listen : std::max(0.5, sound.lead + sound.seconds + 0.35);
    game.StepFor(uint32_t(listen * 1000.0));
    heard.until = mix.Now();
    return heard;
}

// In the garden the hint is used on the key; in the mailbox the letter is read; the coin, the
// attic search's reward, is handed over as the search hands it; then the player stands in the hall,
// where nothing sounds.
void ComeIntoTheQuietHall(CDemoGame& game)
{
    game::CProfileManager::Instance()->SetMusicVolume(0);
    game.PlayUntilIdle();
    const mv::core::CRect& hint = Hud(game).GetHintButton()->GetArea();
    game.PlayerClick(hint.x + 40, hint.y + 60);
    ASSERT_EQ(Hud(game).GetHintButton()->GetState(), game::CHintButton::StateActivation);
    game.Window()->OpenScene("l1_mailbox", false, true);
    game.StepFor(400);
    game.PlayerClick(593, 389);
    game.PlayUntilIdle();
    Hud(game).GetInventory()->AddItem(game.Window()->GetLevel()->FindObjectByPath("LIBRARY/attic_reward"),
                                      false);
    game.StepFor(1200);
    ASSERT_EQ(Hud(game).GetInventory()->GetCount(), 1u) << "the coin";
    game.Window()->OpenScene("HALL", false, false);
    game.PlayUntilIdle();
    // The sounds of the garden and the mailbox die away.
    game.StepFor(2000);
}

// The first symbol's message is closed with its OK, and the story goes on in level 2, which begins
// in the workshop: the player goes on to the quay, where nothing sounds, and the map's arrows can
// turn between the riverside's page and the workshop's.
void ComeOntoTheQuietQuay(CDemoGame& game)
{
    const auto message = game.Window()->GetPopup();
    ASSERT_TRUE(message);
    game.ClickWidget(message->FindChild(mv::core::CAtom(mv::core::CFixedString("ok_button")), false).get());
    ASSERT_TRUE(game.Window()->StartLevel("level_2", nullptr));
    game.PlayUntilIdle();
    game.Window()->OpenScene("QUAY", false, false);
    game.PlayUntilIdle();
    // The workshop's wind dies away.
    game.StepFor(3000);
}

// Game time runs on to a tenth of a second before the hint is charged again.
void WaitForTheHint(CDemoGame& game)
{
    const game::CHintButton& hint = *Hud(game).GetHintButton();
    ASSERT_NE(hint.GetState(), game::CHintButton::StateReady) << "recharged too early to be heard";
    while (hint.GetState() != game::CHintButton::StateReady &&
           hint.GetElapsed() + 100 < hint.GetRechargeTime())
        game.Step(20);
}

void PressSkip(CDemoGame& game)
{
    game.PlayerClick(683, 733);
}

uint32_t Closeups(CDemoGame& game)
{
    return game.Window()->GetSceneStack().GetMinisceneCount();
}

int32_t CurrentVideo(CDemoGame& game)
{
    return game.Window()->GetCutscenePlayer().GetCurrentVideo();
}

std::vector<SPanelUse> PanelsInTheHouse()
{
    using game::CInventoryPanel;
    return {
        {"the cabinet's close-up opens", [](CDemoGame& g) { g.PlayerClick(1265, 380); },
         [](CDemoGame& g) { return Closeups(g) == 1; }, kCloseupOpenClose},
        {"the inventory slides up under the pointer", [](CDemoGame& g) { g.PlayerMove(683, 760); },
         [](CDemoGame& g) { return Hud(g).GetInventory()->GetState() != CInventoryPanel::StateClosed; },
         kInventorySlide},
        {"the coin is taken onto the pointer", [](CDemoGame& g) { g.PlayerClick(503, 723); },
         [](CDemoGame& g) { return !Hud(g).GetItemRingCursor()->IsEmpty(); }, kTakeCursor},
        {"the inventory slides down when the pointer leaves", [](CDemoGame& g) { g.PlayerMove(683, 389); },
         [](CDemoGame& g) { return Hud(g).GetInventory()->GetState() == CInventoryPanel::StateClosing; },
         kInventorySlide},
        {"the coin opens the cabinet's panel", [](CDemoGame& g) { g.PlayerClick(683, 389); },
         [](CDemoGame& g) { return Hud(g).GetInventory()->GetCount() == 0; }, kScrew},
        // The crank's picture is open in its middle; the press lands on its handle.
        {"the crank flies into the inventory", [](CDemoGame& g) { g.PlayerClick(663, 399); },
         [](CDemoGame& g) { return Hud(g).GetInventory()->GetCount() == 1; }, kAddToInventory},
        {"the close-up closes on a press beside it", [](CDemoGame& g) { g.PlayerClick(200, 300); },
         [](CDemoGame& g) { return Closeups(g) == 0; }, kCloseupOpenClose},
        {"the laboratory adds a note", [](CDemoGame& g) { g.PlayerClick(1110, 340); },
         [](CDemoGame& g) { return Hud(g).GetNotepad()->GetNote(1) == 71; }, kNotepadAdd},
        {"the compass lights under the pointer", [](CDemoGame& g) { g.PlayerMove(110, 740); },
         [](CDemoGame& g) { return Hud(g).GetCompass()->IsHovered(); }, kSilence},
        {"the news button opens the notepad", [](CDemoGame& g) { g.PlayerClick(45, 665); },
         [](CDemoGame& g) { return Hud(g).GetNotepad()->IsOpen(); }, kNotepadOpenClose},
        {"the notepad's page turns back", [](CDemoGame& g) { g.PlayerClick(400, 300); },
         [](CDemoGame& g) { return Hud(g).GetNotepad()->GetPage() == 0; }, kNotepadOpenClose},
        {"the notepad closes", [](CDemoGame& g) { g.PlayerClick(300, 720); },
         [](CDemoGame& g) { return !Hud(g).GetNotepad()->IsOpen(); }, kNotepadOpenClose},
        {"the guide opens", [](CDemoGame& g) { g.PlayerClick(1216, 738); },
         [](CDemoGame& g) { return Hud(g).GetGuide()->IsOpen(); }, kMapOpen},
        {"the guide's page turns", [](CDemoGame& g) { g.PlayerClick(1030, 670); },
         [](CDemoGame& g) { return Hud(g).GetGuide()->GetPage() == 1; }, kMapButton},
        {"the guide closes", [](CDemoGame& g) { g.PlayerClick(1200, 20); },
         [](CDemoGame& g) { return !Hud(g).GetGuide()->IsOpen(); }, kMapOpen},
        {"the hint is charged again", WaitForTheHint,
         [](CDemoGame& g) { return Hud(g).GetHintButton()->GetState() == game::CHintButton::StateReady; },
         kHintReady},
        {"a cutscene starts with its first video's chime",
         [](CDemoGame& g) { g.Window()->PlayCutscene("clock_wakes"); },
         [](CDemoGame& g) { return CurrentVideo(g) == 0; }, kClockChime, 0.8},
        {"the skip button stops the chime and the second video calls the birds", PressSkip,
         [](CDemoGame& g) { return CurrentVideo(g) == 1; }, kFirstBirdCall, 0.4},
        {"the skip button ends the cutscene and its birds", PressSkip,
         [](CDemoGame& g) { return !g.Window()->IsCutscenePlaying(); }, kSilence, 2.0},
        {"a symbol is counted", [](CDemoGame& g) { g.PlayerClick(700, 386); },
         [](CDemoGame& g) { return Hud(g).GetSymbolsCounter()->IsShown(); }, kSilence},
        {"the first symbol's message pops up", [](CDemoGame&) {},
         [](CDemoGame& g) { return g.Window()->GetPopup() != nullptr; }, kCloseupOpenClose},
    };
}

std::vector<SPanelUse> PanelsOnTheQuay()
{
    return {
        {"the map opens on the riverside's page", [](CDemoGame& g) { g.PlayerClick(100, 740); },
         [](CDemoGame& g) { return Hud(g).GetState() == CGameHud::StateMap; }, kMapOpen},
        {"the map's left arrow turns to the workshop's page", [](CDemoGame& g) { g.PlayerClick(407, 38); },
         [](CDemoGame& g) { return Hud(g).GetMap()->GetShownPage() == 1; }, kMapButton},
        {"its left arrow does nothing there", [](CDemoGame& g) { g.PlayerClick(407, 38); },
         [](CDemoGame& g) { return Hud(g).GetMap()->GetShownPage() == 1; }, kSilence},
        {"its right arrow turns back to the riverside's page", [](CDemoGame& g) { g.PlayerClick(948, 45); },
         [](CDemoGame& g) { return Hud(g).GetMap()->GetShownPage() == 2; }, kMapButton},
        {"the map closes", [](CDemoGame& g) { g.PlayerClick(1310, 40); },
         [](CDemoGame& g) { return Hud(g).GetState() == CGameHud::StatePlay; }, kMapOpen},
    };
}

// A sound heard from `onset`: its pitch (or none) and its end, after its own length or with the
// next use when that cuts it short.
double CheckSound(const mvtest::SWave& wave, const SSound& sound, double onset, const SHeard* next)
{
    if (sound.pitch > 0.0)
        EXPECT_GT(wave.ToneShare(onset, onset + 0.04, sound.pitch), 0.6) << "pitch " << sound.pitch;
    else
    {
        // A rush starts as a slow swell that can pass for a low tone over a few periods; it is
        // told from a tone in its middle, where its filter is open.
        const double from = onset + sound.seconds * 0.25;
        const double to = onset + sound.seconds * 0.75;
        EXPECT_LT(wave.ToneShare(from, to, wave.Frequency(from, to)), 0.4) << "a rush of noise has no pitch";
    }
    const double end = wave.SoundEnd(onset, kHeard);
    if (next && onset + sound.seconds > next->from - 0.15)
    {
        EXPECT_GE(end, next->from - 0.15);
        EXPECT_LE(end, next->to + 0.3);
    }
    else
    {
        // A swell is heard a little shorter than its file, quiet as it starts and ends.
        EXPECT_GE(end - onset, sound.seconds - 0.07);
        EXPECT_LE(end - onset, sound.seconds + 0.04);
    }
    return end;
}

// Each use's sound starts in its window and nothing sounds between two uses. The mixer starts a
// sound within a few of its periods.
void CheckHeard(const mvtest::SWave& wave, const std::vector<SHeard>& heard)
{
    double quietFrom = heard.front().from - 1.0;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        const SHeard& h = heard[i];
        const SSound& sound = h.use->sound;
        SCOPED_TRACE(h.use->what);
        const double from = h.from - 0.15 + sound.lead;
        const double to = h.to + 0.3 + sound.lead;
        EXPECT_LT(wave.Onset(quietFrom, from, kHeard), 0.0) << "a sound before the use";
        const double onset = wave.Onset(std::max(from - sound.lead, quietFrom), h.until, kHeard);
        if (sound.seconds == 0.0 || onset < 0.0)
        {
            EXPECT_EQ(onset < 0.0, sound.seconds == 0.0)
                << (onset < 0.0 ? "not heard" : "heard after a silent use");
            quietFrom = h.until;
            continue;
        }
        EXPECT_GE(onset, from);
        EXPECT_LE(onset, to);
        quietFrom = CheckSound(wave, sound, onset, i + 1 < heard.size() ? &heard[i + 1] : nullptr);
    }
}

TEST(HudSoundsGameTest, EachPanelIsHeardWhenItIsUsedAndNothingBetween)
{
    const std::vector<SPanelUse> uses = PanelsInTheHouse();
    const std::vector<SPanelUse> usesOnTheQuay = PanelsOnTheQuay();
    std::vector<SHeard> heard;
    std::vector<SHeard> heardOnTheQuay;
    CLoopbackMix mix;
    {
        CDemoGame game;
        game.SetStepListener([&mix](uint32_t ms) { mix.Render(ms); });
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        ComeIntoTheQuietHall(game);
        for (const SPanelUse& use : uses)
            heard.push_back(Use(game, mix, use));
        ComeOntoTheQuietQuay(game);
        for (const SPanelUse& use : usesOnTheQuay)
            heardOnTheQuay.push_back(Use(game, mix, use));
        game.Quit();
        mv::sound::CAudioManager::DestroyInstance();
    }
    CheckHeard(mix.Wave(), heard);
    CheckHeard(mix.Wave(), heardOnTheQuay);
}

} // namespace
