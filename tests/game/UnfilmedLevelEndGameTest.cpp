// A level's end with no film before it, left while its answer waits: the data of the demo with the
// grand clock's film taken out of the crank's answer, so that nothing but the level's end itself
// keeps the answer for the save. Back after the next start, the answer ends the level as in play.

#include "tests/game/DemoDataCopy.h"
#include "tests/game/DemoGame.h"
#include "tests/support/TempDir.h"

#include "game/shell/GameWindow.h"
#include "quest/Level.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using mvtest::CDemoGame;

// The demo's quest with the crank's answer going from its wait straight to the level's end.
std::string QuestWithoutTheClocksFilm()
{
    std::string quest = mvtest::ReadFileBytes(mvtest::DemoDataFolder() + "/properties/quest.xml");
    const std::string film = R"(<cut_scene arg1="clock_wakes"/>)";
    const size_t at = quest.find(film, quest.find(R"(id="wind_clock")"));
    if (at == std::string::npos)
        return std::string();
    quest.erase(at, film.size());
    return quest;
}

TEST(UnfilmedLevelEndGameTest, ALevelEndLeftInTheWaitBeforeItEndsTheLevelAfterTheNextStart)
{
    const std::string quest = QuestWithoutTheClocksFilm();
    ASSERT_FALSE(quest.empty()) << "the clock's film is where the test looks for it";
    const mvtest::CDemoDataCopy data({{"properties/quest.xml", quest},
                                      {"properties/quest.bindump", mvtest::CDemoDataCopy::kLeftOut},
                                      {"properties/quest_script.bindump", mvtest::CDemoDataCopy::kLeftOut}});
    mvtest::CTempDir player;
    ASSERT_TRUE(mvtest::QuitInTheCranksAnswer(player.Path())) << "the crank's answer still waits";

    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    ASSERT_TRUE(mvtest::IsLevel(window, "level_1")) << "the save keeps the crank's answer";
    for (int i = 0; i < 1000 && !mvtest::IsLevel(window, "level_2"); ++i)
        game.Step(20);
    EXPECT_TRUE(mvtest::IsLevel(window, "level_2")) << "the answer ends the level";
}

} // namespace
