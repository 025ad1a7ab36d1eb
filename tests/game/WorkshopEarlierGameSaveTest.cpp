// Saves written by the game itself as it was before the lantern's glow in level 1, the bands' task
// line in the workshop and the red plank's handle leaving the storeroom's crate with it continue
// where they were left, with what they hold. One game for every case, as the workshop's suites have
// it.

#include "tests/game/DemoSave.h"
#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/Binokular.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/InventoryPanel.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;

class CWorkshopEarlierGameSaveTest : public mvtest::CWorkshopTest
{
protected:
    static mvtest::CDemoGame& Game() { return Workshop().Game(); }
    static std::filesystem::path SavePath() { return mvtest::FindDemoSave(Game().PlayerFolder()); }

    static void ContinueEarlierSave(const char* name);
};

// Saves written by the game itself as it was before these changes, kept in tests/fixtures/saves (its
// README says how they were made).
std::string EarlierSave(const char* name)
{
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    return mvtest::ReadFileBytes(std::string(source ? source : ".") + "/tests/fixtures/saves/" + name);
}

// The earlier game's save in the player's place, without a backup; Play continues it, with no word
// of a save that cannot be read.
void CWorkshopEarlierGameSaveTest::ContinueEarlierSave(const char* name)
{
    Workshop().LeaveForMainMenu();
    const std::string earlier = EarlierSave(name);
    ASSERT_FALSE(earlier.empty()) << name;
    std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << earlier;
    std::filesystem::remove(SavePath().string() + ".bp");
    ASSERT_TRUE(Game().EnterPlay()) << "the save is not refused";
    ASSERT_TRUE(Window().IsLevelRunning());
    Game().PlayUntilIdle();
}

// The earlier game's player walked into the cottage, read the letter, took the hall's symbol and
// found the coin in the attic's search, then left in the hall: it continues there, the coin in the
// inventory, the door open, the symbol gone. The tutorial had the lantern behind the bush lit, which
// the save tells by its done action alone: its glow, newer than the save, burns, and the corner is
// not dark.
TEST_F(CWorkshopEarlierGameSaveTest, TheEarlierGamesCottageSaveContinuesInTheHall)
{
    ASSERT_NO_FATAL_FAILURE(ContinueEarlierSave("ba92b6c-cottage.save"));
    EXPECT_STREQ(Window().GetLevel()->GetName().CStr(), "level_1");
    EXPECT_EQ(Workshop().MainScene(), "HALL");
    EXPECT_EQ(Window().GetTutorialStep(), -1) << "the tutorial was done";
    EXPECT_FALSE(Shown("HALL", "symbol"));
    const game::CInventoryPanel& inventory = *Hud().GetInventory();
    std::vector<std::string> items;
    for (uint32_t i = 0; i < inventory.GetCount(); ++i)
        items.push_back(inventory.GetItem(i)->GetId());
    EXPECT_NE(std::find(items.begin(), items.end(), "attic_reward"), items.end()) << "the coin";
    const qe::CSceneObject* glow = Window().GetLevel()->FindObjectByPath("hidden_homeless/lantern_glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->HasFlags(qe::kObjectHidden));
    const qe::CSceneObject* dark = Window().GetLevel()->FindObjectByPath("hidden_homeless/bush_dark");
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->HasFlags(qe::kObjectHidden));
}

// The earlier game's player came through the cottage and the yard into the workshop, solved the
// clock room's eight puzzles (its lamp lit) and six of the music room's, and left in the music room
// with the binoculars open on their first discovery, a wheel rolled on: it continues there with
// those solved, and the binoculars, as they were, take the rest of their solution.
TEST_F(CWorkshopEarlierGameSaveTest, TheEarlierGamesWorkshopSaveContinuesInTheMusicRoom)
{
    ASSERT_NO_FATAL_FAILURE(ContinueEarlierSave("ba92b6c-workshop.save"));
    EXPECT_STREQ(Window().GetLevel()->GetName().CStr(), "level_3");
    EXPECT_EQ(Workshop().MainScene(), "l3_music_room");
    for (const char* block :
         {"animal_lock", "tavern_discs", "stone_slab", "star_chart", "bag_lock", "clock_hands", "safe_rings",
          "table_circles", "birdcage", "block_wall", "keypad", "piano", "switch_box", "casket"})
        EXPECT_TRUE(Workshop().IsSolved(block)) << block;
    EXPECT_FALSE(Workshop().IsSolved("binoculars"));
    EXPECT_TRUE(Workshop().IsLampLit("l3_clock_room"));
    EXPECT_FALSE(Workshop().IsLampLit("l3_music_room"));
    // The casket, opened then, stands open in the room and in its close-up: the open casket's
    // pictures are newer than the save.
    EXPECT_TRUE(Shown("l3_music_room", "casket_open"));
    EXPECT_TRUE(Shown("l3_casket", "casket_open"));

    Workshop().SetBestTime(1);
    if (Workshop().TopScene() != "l3_binoculars")
        ASSERT_TRUE(Workshop().OpenCloseUp("area_binoculars", "l3_binoculars"));
    const auto* binoculars = Workshop().PuzzleAs<game::CBinokular>();
    ASSERT_NE(binoculars, nullptr);
    EXPECT_EQ(binoculars->GetDiscoveries(), 1u);
    EXPECT_EQ(binoculars->GetDigit(0), 1);
    EXPECT_EQ(binoculars->GetDigit(1), 9);
    // From (1, 9) to (3, 5), looked at twice, then to (9, 7); a roll of a wheel steps it by one.
    const CWorkshopGame::SClick left{170, 390, 800};
    const CWorkshopGame::SClick right{550, 390, 800};
    const CWorkshopGame::SClick look{360, 200, 100};
    Workshop().Play(mvtest::Joined({mvtest::Times(2, left),
                                    mvtest::Times(6, right),
                                    {look, look},
                                    mvtest::Times(6, left),
                                    mvtest::Times(2, right),
                                    {look}}));
    EXPECT_TRUE(Workshop().WaitSolved("binoculars"));
    Workshop().CloseCloseUp();
    EXPECT_TRUE(Workshop().IsLampLit("l3_music_room"));
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    EXPECT_TRUE(Workshop().IsSolved("binoculars"));
    EXPECT_TRUE(Workshop().IsLampLit("l3_music_room"));
}

// The earlier game's player solved the storeroom's plank crate, whose answer took the red plank away
// and left its handle at the exit, and left in the storeroom: the crate opened again shows its exit
// empty, the handle gone with its plank.
TEST_F(CWorkshopEarlierGameSaveTest, TheEarlierGamesSolvedCrateShowsNoHandleLeftAtItsExit)
{
    ASSERT_NO_FATAL_FAILURE(ContinueEarlierSave("72ee85b-storeroom.save"));
    EXPECT_EQ(Workshop().MainScene(), "l3_storeroom");
    EXPECT_TRUE(Workshop().IsSolved("crate_puzzle"));
    ASSERT_TRUE(Workshop().OpenCloseUp("area_crate", "l3_storeroom_crate"));
    EXPECT_FALSE(Shown("l3_storeroom_crate", "block_0"));
    EXPECT_FALSE(Shown("l3_storeroom_crate", "handle"));
    // The red plank's row from the crate's fifth column to past the exit (its cells are 66 wide
    // from (91, 97)): nothing of the handle's yellow.
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = Game().Capture(width, height);
    int yellow = 0;
    for (int x = 91 + 66 * 4; x <= 540; ++x)
    {
        const mv::core::CPoint at = Workshop().OnTop(x, 97 + 66 * 2);
        const uint32_t colour = Game().PixelAt(frame, width, at.x, at.y);
        yellow += Red(colour) > 200 && Green(colour) > 180 && Blue(colour) < 160 ? 1 : 0;
    }
    EXPECT_EQ(yellow, 0) << "the handle's yellow at the exit";
    Workshop().CloseCloseUp();
}

} // namespace
