// A level whose opening begins with a film the player may not skip, reached by a closing step the
// player left: the data of the demo with the workshop's opening made to begin with the bonus
// chapter's crossing, a film that may not be skipped. The crank, used on the grand clock and left in
// its wait, comes back after the next start: the clock's film, then the workshop's own film and its
// opening line, as in play.

#include "tests/game/DemoDataCopy.h"
#include "tests/game/DemoGame.h"
#include "tests/support/TempDir.h"

#include "core/StringTable.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "quest/Level.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using mvtest::CDemoGame;

// The demo's quest with the workshop's opening preceded by a film that may not be skipped.
std::string QuestWithAFilmedOpening()
{
    std::string quest = mvtest::ReadFileBytes(mvtest::DemoDataFolder() + "/properties/quest.xml");
    const std::string opening = R"(<commands><sequence><open_scene_no_fade arg1="DOC_OFFICE" arg2="0"/>)";
    const size_t at = quest.find(opening);
    if (at != std::string::npos)
        quest.insert(at + std::strlen("<commands><sequence>"), R"(<cut_scene arg1="bonus_arrival"/>)");
    return at == std::string::npos ? std::string() : quest;
}

TEST(FilmedOpeningGameTest, AClosingStepLeftInItsWaitLeadsThroughBothFilmsToTheOpeningLine)
{
    const std::string quest = QuestWithAFilmedOpening();
    ASSERT_FALSE(quest.empty()) << "the workshop's opening is where the test looks for it";
    const mvtest::CDemoDataCopy data({{"properties/quest.xml", quest},
                                      {"properties/quest.bindump", mvtest::CDemoDataCopy::kLeftOut},
                                      {"properties/quest_script.bindump", mvtest::CDemoDataCopy::kLeftOut}});
    mvtest::CTempDir player;
    ASSERT_TRUE(mvtest::QuitInTheCranksAnswer(player.Path())) << "the crank's answer still plays";

    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    ASSERT_TRUE(mvtest::IsLevel(window, "level_1")) << "the save keeps the crank's answer";
    int clockFilmFrames = 0;
    bool openingFilm = false;
    bool lineSaid = false;
    const std::u16string line = mv::core::StringTable::Instance().GetString(2101);
    for (int i = 0; i < 2000 && !lineSaid; ++i)
    {
        game.Step(20);
        // The clock's film may be skipped, and the player does so once it shows.
        if (window.IsCutscenePlaying() && mvtest::IsLevel(window, "level_1") && ++clockFilmFrames == 10)
            game.PlayerClick(683, 733);
        openingFilm = openingFilm || (window.IsCutscenePlaying() && mvtest::IsLevel(window, "level_2"));
        lineSaid =
            mvtest::IsLevel(window, "level_2") && window.GetHud().GetReplicaBubble()->GetText() == line;
    }
    EXPECT_GE(clockFilmFrames, 10);
    EXPECT_TRUE(openingFilm);
    EXPECT_TRUE(lineSaid);
}

} // namespace
