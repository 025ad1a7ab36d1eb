// The symbols counter on the demo game's data, with a fixed time step.
#include "game/shell/hud/SymbolsCounter.h"
#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "tests/game/DemoGame.h"
#include "tests/game/MenusInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using game::CSymbolsCounter;

// Each test gets a started demo game with a window and a pointer to the current profile's
// settings, which MakeCounter overwrites before every counter it builds.
class SymbolsCounterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is requested before Start.
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        // The settings are fetched only after Start. The ASSERT stops the test if there is no
        // current profile.
        m_Profile = game::CProfileManager::Instance()->GetCurrentSettings();
        ASSERT_NE(m_Profile, nullptr);
    }

    // A counter that has found `found` symbols before, at the difficulty.
    std::unique_ptr<CSymbolsCounter> MakeCounter(uint16_t found, uint16_t difficulty)
    {
        // A new player's settings: no symbol counted yet.
        *m_Profile = game::CProfileSettings();
        // counters[3] is the slot these tests read as the number of symbols found: AddSymbol
        // raises it, as the first test checks.
        m_Profile->counters[3] = found;
        m_Profile->difficulty = difficulty;
        // The counter is built after the settings are written, and the tests expect GetCount to
        // follow from this profile.
        return std::make_unique<CSymbolsCounter>();
    }

    void Play(CSymbolsCounter& counter, int ms, int frame = 100)
    {
        // Time advances in whole frames, so ms is rounded up to a multiple of frame: ms=250 with
        // frame=100 runs 3 steps, 300 ms in all. The counter is updated after each game step.
        for (int done = 0; done < ms; done += frame)
        {
            m_Game.Step(frame);
            counter.Update();
        }
    }

    mvtest::CDemoGame m_Game;
    game::CProfileSettings* m_Profile = nullptr;
};

// Reads the count shown by the counter's display clip from its "symb_text" object. It returns an
// empty text when that object is missing or is not a text object.
std::u16string CountText(const CSymbolsCounter& counter)
{
    const auto* text =
        dynamic_cast<const mv::misc::anim::CTextObject*>(counter.GetDisplayClip()->FindObject("symb_text"));
    return text ? text->GetText() : u"";
}

TEST_F(SymbolsCounterTest, TheFirstSymbolShowsItsCountThenItsMessage)
{
    // A profile with no symbols yet, at difficulty 1.
    auto counter = MakeCounter(0, 1);
    // One symbol out of 35 does not complete the set, so AddSymbol returns false.
    EXPECT_FALSE(counter->AddSymbol("level_1/HALL/symbol", mv::core::CPointF(500, 400)));
    EXPECT_EQ(m_Profile->counters[3], 1) << "the profile keeps the count at once";
    ASSERT_TRUE(counter->IsShown());
    EXPECT_EQ(CountText(*counter), u"1 / 35");
    EXPECT_EQ(counter->GetDisplayTime(), 5500);
    EXPECT_EQ(counter->GetPendingMessage(), 1917u);
    // The message waits through 900 ms of display.
    Play(*counter, 900);
    EXPECT_EQ(counter->GetPendingMessage(), 1917u);
    EXPECT_FALSE(m_Game.Window()->GetPopup());
    // It is shown at 1000 ms, as a popup of the game window.
    Play(*counter, 100);
    EXPECT_EQ(counter->GetPendingMessage(), 0u);
    EXPECT_TRUE(m_Game.Window()->GetPopup()) << "the message is a dialog of the game window";
    // 900+100+4400 = 5400 ms, still within the 5500 ms display.
    Play(*counter, 4400);
    EXPECT_TRUE(counter->IsShown());
    // At 5500 ms the display hides.
    Play(*counter, 100);
    EXPECT_FALSE(counter->IsShown());
}

TEST_F(SymbolsCounterTest, TheMessagesAndTheCompletedSetDependOnTheDifficulty)
{
    struct SCase
    {
        uint16_t before;
        uint16_t difficulty;
        bool complete;
        uint32_t message;
    };
    // Each case gives the count before the new symbol, the difficulty, whether AddSymbol reports
    // the set complete, and the pending message. At difficulty 1 the 25th symbol completes the set
    // and sets message 1913. At difficulty 2 the 25th does not complete it, and only the 35th
    // does.
    const SCase cases[] = {{0, 2, false, 1918}, {24, 1, true, 1913}, {24, 2, false, 0},
                           {34, 2, true, 0},    {34, 0, true, 0},    {10, 0, false, 0}};
    for (const SCase& test : cases)
    {
        auto counter = MakeCounter(test.before, test.difficulty);
        EXPECT_EQ(counter->AddSymbol("level_1/HALL/symbol", mv::core::CPointF(500, 400)), test.complete)
            << test.before;
        EXPECT_EQ(counter->GetPendingMessage(), test.message) << test.before;
        // In every case the count rises by exactly one.
        EXPECT_EQ(counter->GetCount(), test.before + 1u);
    }
}

TEST_F(SymbolsCounterTest, ALongFrameAdvancesTheDisplayByAtMostOneHundredMilliseconds)
{
    auto counter = MakeCounter(3, 1);
    counter->AddSymbol("level_1/HALL/symbol", mv::core::CPointF(500, 400));
    // One 500 ms step is taken, yet the elapsed display time grows by only 100 ms.
    Play(*counter, 500, 500);
    EXPECT_EQ(counter->GetElapsed(), 100);
}

TEST_F(SymbolsCounterTest, TheLastSymbolIsShortAndIsFollowedByTheCollector)
{
    // With 34 symbols found, the next one is the last of 35.
    auto counter = MakeCounter(34, 1);
    EXPECT_TRUE(counter->AddSymbol("level_1/HALL/symbol", mv::core::CPointF(500, 400)));
    EXPECT_EQ(CountText(*counter), u"35 / 35");
    EXPECT_EQ(counter->GetDisplayTime(), 2500);
    // After the 2500 ms display, the collector's 4000 ms display takes over.
    Play(*counter, 2500);
    ASSERT_TRUE(counter->IsShown());
    EXPECT_EQ(counter->GetDisplayTime(), 4000) << "the collector's display";
    Play(*counter, 4000);
    EXPECT_FALSE(counter->IsShown());
}

TEST_F(SymbolsCounterTest, ASceneChangeBringsTheCollectorAtOnce)
{
    auto counter = MakeCounter(34, 1);
    counter->AddSymbol("level_1/HALL/symbol", mv::core::CPointF(500, 400));
    Play(*counter, 300);
    // A Reset during the last symbol's display switches straight to the collector, with its time
    // starting from 0.
    counter->Reset();
    ASSERT_TRUE(counter->IsShown());
    EXPECT_EQ(counter->GetDisplayTime(), 4000);
    EXPECT_EQ(counter->GetElapsed(), 0);
    // A second Reset hides the counter, since the collector has already been shown.
    counter->Reset();
    EXPECT_FALSE(counter->IsShown()) << "the collector is shown once";
}

TEST_F(SymbolsCounterTest, TheDisplayIsDrawnInTheUpperLeftArea)
{
    auto counter = MakeCounter(4, 1);
    // The symbol is found at x=900, yet the display is drawn in the upper left.
    counter->AddSymbol("level_1/HALL/symbol", mv::core::CPointF(900, 400));
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { counter->Render(renderer); }, width, height);
    // A pixel at (20, 110) is drawn, and one at (600, 600) keeps the opaque black of the empty
    // capture.
    EXPECT_NE(m_Game.PixelAt(pixels, width, 20, 110), 0xFF000000u);
    EXPECT_EQ(m_Game.PixelAt(pixels, width, 600, 600), 0xFF000000u);
}

// The hall's symbol, as the scene on top shows it; null when it is taken.
const qe::CSceneObject* HallSymbol(mvtest::CDemoGame& game)
{
    // Both the scene and its "symbol" object may be missing, and each gives null.
    const qe::CScene* scene = game.Window()->GetSceneStack().GetTopView().GetScene();
    const qe::CSceneObject* symbol = scene ? scene->FindObject("symbol") : nullptr;
    // If either of the bits 2 or 4 is set, the symbol counts as not shown.
    constexpr uint16_t kHiddenOrRemoved = 2 | 4;
    return symbol && (symbol->GetFlags() & kHiddenOrRemoved) == 0 ? symbol : nullptr;
}

void TakeHallSymbol(mvtest::CDemoGame& game)
{
    const qe::CSceneObject* symbol = HallSymbol(game);
    ASSERT_NE(symbol, nullptr);
    // The symbol's scene position is converted to view coordinates, because PlayerClick takes view
    // coordinates.
    const mv::core::CPointF at =
        game.Window()->GetSceneStack().GetTopView().SceneToView(symbol->GetPosition());
    game.PlayerClick(int(at.x), int(at.y));
    // The game plays until idle so the take finishes before the symbol is checked again.
    game.PlayUntilIdle();
    EXPECT_EQ(HallSymbol(game), nullptr) << "the symbol is taken";
}

uint16_t SymbolsCounted()
{
    // The count is read from the current profile itself, not from any counter object.
    return game::CProfileManager::Instance()->GetCurrentSettings()->counters[3];
}

// A game killed after a symbol was found leaves the player's folder as the moment had it: the count
// may be on the disk before the level's save, which still holds the symbol (the profile is written
// whenever the player's options change). Found again, the symbol counts once.
TEST(SymbolsCounterWholeGameTest, ASymbolFoundAgainAfterAKillCountsOnce)
{
    namespace fs = std::filesystem;
    // A scratch directory holds the three copies of the player's folder.
    mvtest::CTempDir scratch;
    struct SMoment
    {
        const char* what;
        fs::path folder;
    };
    // There is one copy of the player's folder for each moment a kill could happen.
    const std::vector<SMoment> moments = {{"just after the find", scratch.Path() / "found"},
                                          {"after a write of the profile", scratch.Path() / "profile"},
                                          {"after the next save", scratch.Path() / "saved"}};
    {
        // The first game lives in its own block, so it is destroyed before the copies are started.
        mvtest::CDemoGame game;
        // The player's folder as a kill at this moment leaves it.
        const auto keep = [&game](const SMoment& moment)
        {
            fs::create_directories(moment.folder);
            // The player's data folder is copied recursively, as a snapshot of what a kill at that
            // moment would leave.
            fs::copy(game.PlayerFolder() / "data", moment.folder / "data", fs::copy_options::recursive);
        };
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        game.Window()->OpenScene("HALL", false, false);
        game.StepFor(200);
        game.PlayUntilIdle();
        // The level is saved before the find, so every copy's level save still shows the symbol
        // until the save after the find.
        ASSERT_TRUE(game.Window()->StoreState());
        game.Window()->SaveGame();
        ASSERT_EQ(SymbolsCounted(), 0);
        TakeHallSymbol(game);
        ASSERT_EQ(SymbolsCounted(), 1);
        // This copy is taken before the profile is saved explicitly.
        keep(moments[0]);
        game::CProfileManager::Instance()->Save();
        keep(moments[1]);
        // The level is saved again, now without the symbol.
        ASSERT_TRUE(game.Window()->StoreState());
        game.Window()->SaveGame();
        keep(moments[2]);
    }
    for (const SMoment& moment : moments)
    {
        // Each copy is started as its own game.
        mvtest::CDemoGame game(moment.folder);
        ASSERT_TRUE(game.Start()) << moment.what;
        game.PlayUntilIdle();
        ASSERT_EQ(std::string(game.Window()->GetSceneStack().GetTopView().GetScene()->GetName().CStr()),
                  "HALL")
            << moment.what;
        // The symbol is present only where the level's save predates the find. Taking it again
        // must still leave the count at 1.
        if (HallSymbol(game))
            TakeHallSymbol(game);
        EXPECT_EQ(SymbolsCounted(), 1) << moment.what;
    }
}

// A player who found every symbol in an earlier story, and whose save can be read no more: their
// counters stand while the game asks whether a new story may begin, and once the player agrees, the
// new story counts from none. The hall's symbol, found before, is then the first again.
TEST(SymbolsCounterWholeGameTest, ANewStoryCountsItsSymbolsFromNone)
{
    mvtest::CDemoGame game;
    game.AskForWindow();
    // The profile is at difficulty 1 and lists the hall's symbol place among its found symbols.
    std::string profile =
        "<?xml version=\"1.0\"?>\n<Profile name=\"Found all\" uid=\"abcd1234\" difficulty=\"1\" "
        "a1=\"12\" a4=\"35\" a7=\"9\">\n<symbol place=\"level_1/HALL/symbol\"/>\n";
    // Thirty-four more places, SCENE_1 to SCENE_34, bring the found list to 35.
    for (int i = 1; i < 35; ++i)
        profile += "<symbol place=\"level_1/SCENE_" + std::to_string(i) + "/symbol\"/>\n";
    profile += "</Profile>\n";
    std::filesystem::create_directories(std::filesystem::path(game.SavesFile("abcd1234.prf")).parent_path());
    std::ofstream(game.SavesFile("abcd1234.prf")) << profile;
    // A save that cannot be read sends the game to the dialog that asks about a new story.
    std::ofstream(game.SavesFile("abcd1234.save")) << "not a save";
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    game::CMainMenuWindow& menu = *game.MainMenu();
    ASSERT_TRUE(game.ClickWidget(mvtest::Child(menu, "play_button")));
    // The 20 ms step lets the dialog open after the press.
    game.Step(20);
    auto* dialog = dynamic_cast<game::CGenericDialog*>(menu.GetPopup().get());
    ASSERT_NE(dialog, nullptr) << "the save that cannot be read is told";
    // The same settings object is read again after the dialog is accepted, so the later checks see
    // it reset in place.
    const game::CProfileSettings& settings = *game::CProfileManager::Instance()->GetCurrentSettings();
    EXPECT_EQ(settings.counters[3], 35);
    EXPECT_EQ(settings.foundSymbols.size(), 35u);
    ASSERT_TRUE(game.ClickWidget(mvtest::Child(*dialog, "ok_button")));
    game.Step(20);
    ASSERT_NE(game.Window(), nullptr);
    // Once the player agrees, every counter is zero and the found list is empty.
    for (uint16_t counter : settings.counters)
        EXPECT_EQ(counter, 0);
    EXPECT_TRUE(settings.foundSymbols.empty());

    game.PlayUntilIdle();
    game.Window()->OpenScene("HALL", false, false);
    game.StepFor(200);
    game.PlayUntilIdle();
    TakeHallSymbol(game);
    // The hall's symbol, found in the old story, counts as the first of the new one.
    EXPECT_EQ(SymbolsCounted(), 1);
    const game::CSymbolsCounter& counter = *game.Window()->GetHud().GetSymbolsCounter();
    EXPECT_EQ(counter.GetCount(), 1u);
    EXPECT_EQ(settings.foundSymbols, std::vector<std::string>{"level_1/HALL/symbol"});
}

} // namespace
