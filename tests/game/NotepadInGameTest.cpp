// Whole-game runs of the notepad, the news button and the panels' saved state on the demo game:
// notes added by the story, read and paged with the player's clicks, kept across a restart, and a
// damaged notepad block refused for the save's backup.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"

#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "quest/Level.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using game::CGameHud;
using game::CNewsButton;
using mvtest::CDemoGame;

// The letter in the mailbox (a mini-scene at 363, 159) and the news button in the corner.
const mv::core::CPoint kLetter(593, 389);
const mv::core::CPoint kNewsButton(45, 665);

// The scene opened, then the map opened there, which marks the place visited, and closed by a
// press on that place.
void Visit(CDemoGame& game, const char* scene, const mv::core::CPoint& place)
{
    game.Window()->OpenScene(scene, false, false);
    game.StepFor(200);
    game.PlayUntilIdle();
    game.StepFor(6000);
    game.PlayerClick(100, 740);
    EXPECT_EQ(game.Window()->GetHud().GetState(), CGameHud::StateMap);
    game.PlayerClick(place.x, place.y);
    EXPECT_EQ(game.Window()->GetHud().GetState(), CGameHud::StatePlay);
}

// The letter read in the mailbox, then the laboratory and the observatory visited: three notes.
void CollectThreeNotes(CDemoGame& game)
{
    game.PlayUntilIdle();
    game.Window()->OpenScene("l1_mailbox", false, true);
    game.StepFor(200);
    game.PlayerClick(kLetter.x, kLetter.y);
    game.StepFor(500);
    game.PlayUntilIdle();
    Visit(game, "LABORATORY", mv::core::CPoint(360, 504));
    Visit(game, "OBSERVATORY", mv::core::CPoint(799, 211));
}

TEST(NotepadInGameTest, NotesArriveTheNewsButtonOpensTheNotepadAndItsPagesTurn)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    CGameHud& hud = game.Window()->GetHud();
    game::CNotepadPanel& notepad = *hud.GetNotepad();
    CNewsButton& news = *hud.GetNewsButton();
    CollectThreeNotes(game);
    EXPECT_EQ(notepad.GetNote(0), 70) << "the clockmaker's letter";
    EXPECT_EQ(notepad.GetNote(1), 71);
    EXPECT_EQ(notepad.GetNote(2), 72);
    EXPECT_EQ(news.GetState(), CNewsButton::StateNews) << "the new note's animation is over";
    // The compass that the map's button lit went out as the map closed under the still pointer, so
    // the first move onto the news button lights it.
    EXPECT_EQ(hud.GetCompass()->GetState(), game::CCompass::StateNormal);
    game.PlayerMove(kNewsButton.x, kNewsButton.y);
    game.Step(20);
    EXPECT_EQ(news.GetState(), CNewsButton::StateNewsHovered);
    game.PlayerMove(kNewsButton.x + 1, kNewsButton.y);
    game.Step(20);
    EXPECT_EQ(news.GetState(), CNewsButton::StateNewsHovered);

    game.PlayerClick(kNewsButton.x, kNewsButton.y);
    ASSERT_EQ(hud.GetState(), CGameHud::StateNotepad);
    EXPECT_TRUE(notepad.IsOpen());
    EXPECT_FALSE(news.HasNews());
    EXPECT_EQ(notepad.GetPageNumber(0), u"- 5 -");
    EXPECT_EQ(notepad.GetPageNumber(1), u"- 6 -");
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> pixels = game.Capture(width, height);
    const uint32_t paper = game.PixelAt(pixels, width, 433, 544);
    EXPECT_GT((paper >> 16) & 0xFF, 0xD0u) << std::hex << paper;

    game.PlayerClick(400, 300);
    EXPECT_EQ(notepad.GetPage(), 1);
    game.PlayerClick(300, 720);
    EXPECT_FALSE(notepad.IsOpen());
    EXPECT_EQ(hud.GetState(), CGameHud::StatePlay);
    game.PlayerMove(600, 300);
    game.Step(20);
    EXPECT_EQ(news.GetState(), CNewsButton::StateNormal);
}

TEST(NotepadInGameTest, TheNotesTheMapAndTheGuideSurviveASaveAndARestart)
{
    mvtest::CTempDir folder;
    {
        CDemoGame game(folder.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        CollectThreeNotes(game);
        game::CGuidePanel& guide = *game.Window()->GetHud().GetGuide();
        game.PlayerClick(1216, 738);
        game.PlayerClick(906, 112 + 42 * 3);
        game.PlayerClick(1200, 20);
        EXPECT_EQ(guide.GetPage(), 25);
        EXPECT_FALSE(guide.IsOpen());
        game.PlayUntilIdle();
        EXPECT_TRUE(game.Window()->StoreState());
        game.Quit();
    }
    CDemoGame game(folder.Path());
    ASSERT_TRUE(game.Start());
    CGameHud& hud = game.Window()->GetHud();
    EXPECT_EQ(hud.GetNotepad()->GetPage(), 2);
    EXPECT_EQ(hud.GetNotepad()->GetNote(2), 72);
    EXPECT_TRUE(hud.GetNewsButton()->HasNews());
    const game::CMapPage& first = hud.GetMap()->GetPage(0);
    EXPECT_TRUE(first.places[2].visited) << "the laboratory";
    EXPECT_TRUE(first.places[3].visited) << "the observatory";
    EXPECT_EQ(hud.GetGuide()->GetPage(), 25);
}

TEST(NotepadInGameTest, ADamagedNotepadBlockFallsBackToTheBackup)
{
    mvtest::CTempDir folder;
    {
        CDemoGame game(folder.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        EXPECT_TRUE(game.Window()->StoreState());
        game.Window()->SaveGame();
        CollectThreeNotes(game);
        EXPECT_TRUE(game.Window()->StoreState());
        game.Quit();
    }
    // The notepad's page (after the empty inventory's count and the hint's 8 bytes) is made 90
    // while the next start waits at its main menu, with a checksum that fits, so only the notepad's
    // own check can refuse it.
    CDemoGame game(folder.Path());
    ASSERT_TRUE(game.StartAtMenu());
    const std::filesystem::path path = mvtest::FindDemoSave(folder.Path());
    ASSERT_FALSE(path.empty());
    std::string bytes = mvtest::ReadFileBytes(path.string());
    const size_t hud = mvtest::HudBlockOffset(bytes);
    const size_t notepad = hud + 4 + 8;
    ASSERT_EQ(bytes[notepad], 2) << "the third note's page";
    ASSERT_EQ(bytes[notepad + 1], 70) << "the blob's count";
    ASSERT_TRUE(mvtest::WriteEditedSave(path, bytes, [&](std::string& save) { save[notepad] = 90; }));

    ASSERT_TRUE(game.EnterPlay());
    EXPECT_EQ(game.Window()->GetHud().GetNotepad()->GetPage(), -1) << "the backup, saved before any note";
    EXPECT_EQ(game.Window()->GetHud().GetNotepad()->GetNote(0), -1);
}

} // namespace
