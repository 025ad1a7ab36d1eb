// The more-games feed and its dialog: read from the working folder, shown as a popup, links opened
// through the platform's opener (recorded here, never a browser).

#include "tests/game/DemoGame.h"
#include "tests/game/MenusInput.h"
#include "tests/support/TempDir.h"

#include "core/FileSystem.h"
#include "game/menus/MoreGamesDialog.h"
#include "game/menus/MoreGamesFeed.h"
#include "game/shell/GameApplication.h"
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "platform/FileOps.h"
#include "platform/UrlOpener.h"
#include "platform/WindowsMessages.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using mvtest::CDemoGame;

std::vector<std::string> g_Opened;

bool RecordUrl(const std::string& url)
{
    g_Opened.push_back(url);
    return true;
}

// Stands in for the main menu: drops the dialog on its events and opens the chosen link.
class CFeedOwner : public mv::gui::CBaseWindow
{
public:
    explicit CFeedOwner(game::CMoreGamesFeed& feed) : CBaseWindow(mv::core::CFixedString("feed_owner")), m_Feed(feed)
    {
        SetSize(1366.0f, 768.0f);
    }

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override
    {
        const std::string event(eventName ? eventName : "");
        if (event == game::CMoreGamesFeed::GetOpenLinkEvent())
        {
            ClosePopup();
            m_Feed.OpenSelectedLink();
        }
        else if (event == game::CMoreGamesFeed::GetDestroyedEvent())
            ClosePopup();
        else
            CBaseWindow::OnChildEvent(eventName, sender);
    }

private:
    game::CMoreGamesFeed& m_Feed;
};

class MoreGamesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Opened.clear();
        plat::SetUrlOpener(RecordUrl);
    }
    void TearDown() override { plat::SetUrlOpener(nullptr); }
};

// Opens the demo's feed in a dialog over the running game; the owner is a popup of the root.
struct SOpenFeed
{
    game::CMoreGamesFeed feed;
    boost::intrusive_ptr<CFeedOwner> owner;
    game::CMoreGamesDialog* dialog = nullptr;

    bool Open(CDemoGame& game)
    {
        owner = new CFeedOwner(feed);
        game.App().GetRootWindow()->ShowPopup(owner);
        if (!feed.Load(owner.get()))
            return false;
        feed.OpenDialog();
        dialog = dynamic_cast<game::CMoreGamesDialog*>(owner->GetPopup().get());
        game.Step(20);
        return dialog != nullptr;
    }
};

uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

TEST_F(MoreGamesDialogTest, TheDemoFeedShowsItsPictureCentredAndItsHttpsLinkOpens)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    SOpenFeed open;
    ASSERT_TRUE(open.Open(game));
    ASSERT_EQ(open.feed.GetLinks().count, 1);
    // A 640 x 440 dialog on the 1366 x 768 design screen.
    EXPECT_EQ(open.dialog->GetPosition(), mv::core::CPointF(363.0f, 164.0f));

    mv::misc::imagelib::ImageData offer;
    ASSERT_TRUE(mv::misc::imagelib::LoadImage("more_games/offer.png", offer));
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    // The picture's top-left corner is 20 units into the dialog.
    const uint32_t expected = offer.m_Pixels[size_t(300) * offer.m_Width + 40];
    const uint32_t shown = mvtest::PixelAt(game, frame, width, 363 + 20 + 40, 164 + 20 + 300);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(double(Channel(shown, shift)), double(Channel(expected, shift)), 3.0);

    // Outside every link area nothing opens; inside the link area the link opens and the dialog goes.
    mvtest::ClickAt(game, 363 + 5, 164 + 5);
    EXPECT_TRUE(g_Opened.empty());
    EXPECT_EQ(open.owner->GetPopup().get(), open.dialog);
    mvtest::ClickAt(game, 363 + 20 + 300, 164 + 20 + 100);
    ASSERT_EQ(g_Opened.size(), 1u);
    EXPECT_EQ(g_Opened[0], "https://example.org/more-games");
    EXPECT_EQ(open.feed.GetLastOpenedLink(), u"https://example.org/more-games");
    EXPECT_EQ(open.owner->GetPopup(), nullptr);
}

TEST_F(MoreGamesDialogTest, TheCloseButtonTakesItsPressWithoutOpeningALink)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    SOpenFeed open;
    ASSERT_TRUE(open.Open(game));
    mv::gui::CWidget* close = open.dialog->FindChild(mv::core::CAtom(mv::core::CFixedString("button_close")), true).get();
    ASSERT_NE(close, nullptr);
    mvtest::ClickCentre(game, *close);
    EXPECT_TRUE(g_Opened.empty());
    EXPECT_EQ(open.owner->GetPopup(), nullptr);
}

TEST_F(MoreGamesDialogTest, LinksThatAreNotWebLinksAreRefused)
{
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://example.org/\r\nx"})
        EXPECT_FALSE(plat::OpenUrl(url)) << url;
    EXPECT_TRUE(g_Opened.empty());
    EXPECT_TRUE(plat::OpenUrl("https://example.org/"));
    EXPECT_EQ(g_Opened.size(), 1u);
}

// Without a feed file, or with a picture that cannot be decoded after its header was read, the
// feed is not loaded.
TEST_F(MoreGamesDialogTest, AMissingFeedOrABrokenPictureLeavesTheFeedUnloaded)
{
    mvtest::CTempDir dir;
    std::string oldFolder;
    plat::GetCurrentFolder(oldFolder);
    plat::SetCurrentFolder(dir.Path().string());
    mv::core::CFileSystem::DestroyInstance();
    {
        game::CMoreGamesFeed feed;
        EXPECT_FALSE(feed.Load(nullptr));
    }
    std::string png;
    ASSERT_TRUE(mvtools::EncodePng(mvtools::MakeTestPattern(64, 64), 64, 64, mvtools::PngOptions(), png));
    dir.Write("broken.png", png.substr(0, 60));
    dir.Write("tiny.png", [] {
        std::string bytes;
        mvtools::EncodePng(mvtools::MakeTestPattern(2, 2), 2, 2, mvtools::PngOptions(), bytes);
        return bytes;
    }());
    for (const char* picture : {"broken.png", "tiny.png", "missing.png"})
    {
        dir.Write("tqx.xml", std::string("<ButtonTitle>M</ButtonTitle><DialogTitle>G</DialogTitle><image>") +
                                 picture + "</image><links><URL x=\"0\" y=\"0\" width=\"9\" height=\"9\">"
                                           "https://example.org</URL></links>");
        game::CMoreGamesFeed feed;
        EXPECT_FALSE(feed.Load(nullptr)) << picture;
        EXPECT_FALSE(feed.IsLoaded()) << picture;
        EXPECT_EQ(feed.GetImage(), nullptr) << picture;
    }
    mv::core::CFileSystem::DestroyInstance();
    plat::SetCurrentFolder(oldFolder);
}

} // namespace
