// Whole-game runs on a copy of the demo data with damaged dumps: a dump beside its XML gives way to
// the XML, and data that cannot be used at all is told, in the game's own dialog where the game can
// draw one and in the platform's message box where it cannot.

#include "tests/game/DemoDataCopy.h"
#include "tests/game/DemoGame.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "gui/LabelWidget.h"
#include "tests/game/MenusInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace
{

using mvtest::CDemoGame;
using mvtest::Child;

constexpr int kGameDataDamagedId = 1184;

using mvtest::CDemoDataCopy;
// The dump as built, its tag kept and everything after it garbage.
std::string Garbled(const std::string& name)
{
    std::string bytes = mvtest::ReadFileBytes(mvtest::DemoDataFolder() + "/" + name);
    uint32_t state = 4711;
    for (size_t i = 4; i < bytes.size(); ++i)
    {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

std::string LogOf(const CDemoGame& game)
{
    mv::core::CLog::Instance().Flush();
    return mvtest::ReadFileBytes((game.PlayerFolder() / "data/Miravolt/Clockmaker/log.mvlog").string());
}

// A damaged texture catalogue dump beside its XML: the main menu is drawn from the XML's catalogue.
TEST(DamagedDataWholeGameTest, ADamagedCatalogueDumpBesideItsXmlStillDrawsTheMainMenu)
{
    const CDemoDataCopy data({{"properties/resources.bindump", Garbled("properties/resources.bindump")}});
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    game.StepFor(1000);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = game.Capture(width, height);
    ASSERT_FALSE(pixels.empty());
    size_t lit = 0;
    for (const uint32_t pixel : pixels)
        lit += (pixel & 0xFFFFFF) > 0x101010 ? 1 : 0;
    EXPECT_GT(lit, pixels.size() / 2) << lit << " of " << pixels.size() << " pixels are not black";
    // The log is whole once the game has ended.
    game.Quit();
    EXPECT_NE(LogOf(game).find("properties/resources.bindump\" refused, building from"), std::string::npos);
}

// Neither the catalogue's dump nor its XML can be used: nothing could be drawn, so the platform's
// box says so (shown even though message boxes are quiet) and the game does not start.
TEST(DamagedDataWholeGameTest, ACatalogueThatCannotBeLoadedIsToldAndTheGameDoesNotStart)
{
    for (const char* xml : {CDemoDataCopy::kLeftOut, "not a catalogue"})
    {
        SCOPED_TRACE(xml);
        const CDemoDataCopy data({{"properties/resources.bindump", Garbled("properties/resources.bindump")},
                                 {"properties/resources.xml", xml}});
        CDemoGame game;
        game.AskForWindow();
        EXPECT_FALSE(game.StartAtMenu());
        EXPECT_NE(LogOf(game).find("message: The game's data is damaged ('properties/resources.bindump' and "
                                   "'properties/resources.xml' cannot be used)"),
                  std::string::npos)
            << LogOf(game);
    }
}

// Damaged quest dumps and no usable quest XML: Play says at once that the game cannot start,
// without asking for a difficulty first.
TEST(DamagedDataWholeGameTest, PlayWithUnusableQuestDataShowsTheGameDialog)
{
    const CDemoDataCopy data({{"properties/quest.bindump", Garbled("properties/quest.bindump")},
                             {"properties/quest_script.bindump", Garbled("properties/quest_script.bindump")},
                             {"properties/quest.xml", "not a quest"}});
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    game::CMainMenuWindow& menu = *game.MainMenu();
    ASSERT_TRUE(game.ClickWidget(Child(menu, "play_button")));
    game.Step(20);
    EXPECT_EQ(game.Window(), nullptr);
    auto* dialog = dynamic_cast<game::CGenericDialog*>(menu.GetPopup().get());
    ASSERT_NE(dialog, nullptr);
    const auto* label = dynamic_cast<const mv::gui::CLabelWidget*>(Child(*dialog, "message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), mv::core::StringTable::Instance().GetString(kGameDataDamagedId));
    EXPECT_NE(label->GetText().find(u"damaged"), std::u16string::npos);
    ASSERT_TRUE(game.ClickWidget(Child(*dialog, "ok_button")));
    game.Step(20);
    EXPECT_EQ(menu.GetPopup(), nullptr);
    EXPECT_EQ(game.Window(), nullptr);
}

} // namespace
