#include "game/minigames/FinalBtn.h"
#include "game/minigames/Hog.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/ScrollLocationNotepad.h"
#include "quest/MinigameFactory.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

std::unique_ptr<qe::CMinigameBase> Create(const char* name)
{
    return std::unique_ptr<qe::CMinigameBase>(qe::CMinigameFactory::Instance().Create(nullptr, name));
}

TEST(MinigameRegistration, BuiltNamesMakeTheirClassesAndTheOthersNothing)
{
    qe::CMinigameFactory::Instance().SetCreateHook(nullptr, nullptr);
    game::RegisterMinigames();
    EXPECT_NE(dynamic_cast<game::CHog*>(Create("hog").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::ScrollLocationNotepad*>(Create("scroll_notepad").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::FinalBtn*>(Create("main_menu_back").get()), nullptr);

    mvtest::CLogCapture log;
    // Spelt as the data spells them.
    for (const char* name : {"m13_skeleton", "m19_solders"})
    {
        EXPECT_EQ(Create(name), nullptr);
        EXPECT_NE(log.Text().find(std::string("minigame '") + name + "' is not part of this build"),
                  std::string::npos);
    }
    EXPECT_EQ(log.Text().find("Minigame is not registered: 'm19_solders'"), std::string::npos);
    EXPECT_EQ(Create("m19_soldiers"), nullptr);
    EXPECT_NE(log.Text().find("Minigame is not registered: 'm19_soldiers'"), std::string::npos);
}

} // namespace
