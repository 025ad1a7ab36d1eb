/*
 * Checks the game's minigame registration through the process-wide factory. The first case creates
 * an object for each name the quest data uses and confirms that an unknown spelling yields null
 * and a log line. The second confirms that the 63 names appear in registration order, allowing
 * other names between them. The third reads the demo's string table and ties each puzzle's frame
 * kind and speed rule to the speed cup's words. Every case calls RegisterMinigames itself rather
 * than relying on an earlier case.
 */
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "game/minigames/FinalBtn.h"
#include "game/minigames/Hog.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/ScrollLocationNotepad.h"
#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "quest/MinigameFactory.h"
#include "tests/game/DemoPictures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The factory's raw result is wrapped so that each minigame is destroyed with its unique_ptr. The
// first argument is null, and an unknown name gives null.
std::unique_ptr<qe::CMinigameBase> Create(const char* name)
{
    return std::unique_ptr<qe::CMinigameBase>(qe::CMinigameFactory::Instance().Create(nullptr, name));
}

// The names that quest-script minigame blocks may use, spelt as the data spells them, in the
// order the game registers them.
const char* const kNames[] = {
    "hog",
    "minigame_code01",
    "minigame_m02_circles_code02",
    "minigame_m06_butterfies",
    "m06_fingerpronts",
    "m04_board",
    "m04_place_stars",
    "m04_provoda",
    "m06_mailer",
    "m07_paper",
    "m07_board_move",
    "m13_skeleton",
    "m10_valve5",
    "m07_ladder",
    "m13_bag_code",
    "m14_blocks",
    "m16_shooting",
    "m19_clock",
    "m19_board",
    "m19_solders",
    "m19_circles",
    "m22_kitchen_btns",
    "m23_binokular",
    "m24_piano",
    "m25_code_lock",
    "m26_clinic_code_door",
    "m27_weights",
    "m29_sudoku",
    "m09_phone",
    "m29_block_pressing",
    "m30_open_pairs",
    "m31_mans",
    "m32_steam",
    "m33_seashell",
    "m38_move_crystals",
    "m40_shturval",
    "m36_color_doors",
    "m37_elements_move",
    "m40_gears",
    "m41_tavern",
    "m43_animal_code",
    "m44_steel_fish",
    "m46_control_panel",
    "m44_steel_fish_code",
    "m45_morze",
    "b01_clock_arrows",
    "b04_pic_diff",
    "b05_grifon",
    "b07_bird_code",
    "b07_stones_move",
    "b06_masty",
    "b08_circle_rotate",
    "b11_puzzle",
    "b13_provoda",
    "b15_ferzi",
    "b16_puzzle",
    "b16_flower",
    "b15_safe",
    "b05_switches",
    "b09_door",
    "b06_darts",
    "scroll_notepad",
    "main_menu_back",
};

TEST(MinigameRegistration, EveryNameMakesItsClassAndAnUnknownNameNothing)
{
    // The factory outlives each case, so its create hook is set to null before anything is
    // created.
    qe::CMinigameFactory::Instance().SetCreateHook(nullptr, nullptr);
    game::RegisterMinigames();
    EXPECT_NE(dynamic_cast<game::CHog*>(Create("hog").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::ScrollLocationNotepad*>(Create("scroll_notepad").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::FinalBtn*>(Create("main_menu_back").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CShootingRangeGame*>(Create("m16_shooting").get()), nullptr);

    // The log is captured while all 63 names are created, so any single "not registered" line
    // fails the check below.
    mvtest::CLogCapture log;
    for (const char* name : kNames)
        EXPECT_NE(Create(name), nullptr) << name;
    EXPECT_EQ(log.Text().find("Minigame is not registered"), std::string::npos);
    // Spelt as no data spells it.
    EXPECT_EQ(Create("m19_soldiers"), nullptr);
    EXPECT_NE(log.Text().find("Minigame is not registered: 'm19_soldiers'"), std::string::npos);
}

TEST(MinigameRegistration, AllSixtyThreeNamesAreRegisteredInOrder)
{
    game::RegisterMinigames();
    const std::vector<std::string>& registered = qe::CMinigameFactory::Instance().GetNames();
    // Other tests of the process may have registered names of their own before.
    auto at = registered.begin();
    for (const char* name : kNames)
    {
        const auto found = std::find(at, registered.end(), std::string(name));
        EXPECT_NE(found, registered.end()) << name << " is missing or out of order";
        // An absent name leaves `at` where it was, so the names after it are still checked against
        // the last match.
        at = found == registered.end() ? at : found + 1;
    }
    // The table must hold exactly as many names as the game registers.
    EXPECT_EQ(std::size(kNames), 63u);
}

// The speed cup is won only by a puzzle that keeps the speed achievement's full rule; every such
// puzzle shows the Hint button. The cup's words say so, and name the puzzles with a Hint button
// whose time never wins it (by the names the demo gives their close-ups).
TEST(MinigameRegistration, TheSpeedCupNamesThePuzzlesWithAHintButtonThatDoNotCount)
{
    game::RegisterMinigames();
    // These are the three puzzles with a Hint button whose time does not meet the speed rule, each
    // paired with the phrase the cup's text must contain for it.
    const std::map<std::string, std::string> uncounted = {{"m40_gears", "gear wall"},
                                                          {"m22_kitchen_btns", "button panel"},
                                                          {"m16_shooting", "shooting gallery"}};
    mv::core::StringTable strings;
    const std::string xml = mvtest::ReadSourceFile("demo/game/properties/strings.xml");
    ASSERT_TRUE(strings.LoadXml(xml.data(), xml.size()));
    // String 1511 is the speed cup's text; it must exist and mention the Hint button.
    const char16_t* cup = strings.GetString(1511);
    ASSERT_NE(cup, nullptr);
    const std::string words = mv::core::WideToUtf8(cup);
    EXPECT_NE(words.find("Hint button"), std::string::npos) << words;
    for (const char* name : kNames)
    {
        const std::unique_ptr<qe::CMinigameBase> made = Create(name);
        const auto* puzzle = dynamic_cast<const game::CPuzzleMinigame*>(made.get());
        // Minigames that are not CPuzzleMinigame have no frame kind or speed rule, so they are
        // skipped.
        if (!puzzle)
            continue;
        const game::CPuzzleMinigame::SOptions& options = puzzle->GetOptions();
        // Only these two frame kinds carry the Hint button.
        const bool hintButton = options.frame == game::CPuzzleMinigame::kFullFrame ||
                                options.frame == game::CPuzzleMinigame::kFullFrameLifecycle;
        const bool counts = options.speed == game::CPuzzleMinigame::kFullSpeedRule;
        // The full speed rule implies a Hint button. A puzzle that counts without one fails here.
        EXPECT_TRUE(hintButton || !counts) << name << " counts without a Hint button";
        // Only puzzles with a Hint button whose time does not count go on. Each must be in
        // `uncounted` and named in the cup's text: m40_gears, for example, needs "gear wall" in
        // it.
        if (!hintButton || counts)
            continue;
        const auto named = uncounted.find(name);
        ASSERT_NE(named, uncounted.end()) << name << " has a Hint button and does not count";
        EXPECT_NE(words.find(named->second), std::string::npos) << words << ": " << named->second;
    }
}

} // namespace
