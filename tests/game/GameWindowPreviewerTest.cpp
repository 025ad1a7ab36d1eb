// The widget previewer on the demo's GUI files: the window named on the command line, rebuilt from
// the files at every F8.

#include "game/shell/WindowPreviewer.h"
#include "game/shell/WindowPreviewerArgs.h"
#include "gui/Widget.h"
#include "tests/game/DemoGame.h"

#include <gtest/gtest.h>

namespace
{

TEST(GameWindowPreviewerTest, ShowsTheNamedWindowAndRebuildsItOnF8)
{
    char program[] = "miravolt";
    char idKey[] = "-widget_id";
    char id[] = "game_menu_window";
    char templateKey[] = "-widget_template";
    char templateName[] = "menu_window";
    // The argument list mirrors a command line: the program's name, then key and value pairs
    // naming the window's id and its template.
    char* argv[] = {program, idKey, id, templateKey, templateName};
    game::SetCommandLine(5, argv);
    ASSERT_TRUE(game::IsPreviewerRequested());

    mvtest::CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    // Built after the game has started, the previewer reads the stored command line and opens the
    // named window as its popup.
    boost::intrusive_ptr<game::CWindowPreviewer> previewer(new game::CWindowPreviewer());
    const auto first = previewer->GetPopup();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetId() == "game_menu_window");
    EXPECT_NE(first->FindChild(mv::core::CAtom(mv::core::CFixedString("resume_btn")), false), nullptr);

    // The key press returns false, and afterwards the popup is a new object with the same id,
    // which shows the window was built again from its files.
    EXPECT_FALSE(previewer->OnKeyDown(10019, 0, 0, false));
    ASSERT_NE(previewer->GetPopup(), nullptr);
    EXPECT_NE(previewer->GetPopup(), first);
    EXPECT_TRUE(previewer->GetPopup()->GetId() == "game_menu_window");
}

} // namespace
