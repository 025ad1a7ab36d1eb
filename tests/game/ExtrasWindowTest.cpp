// The extras room on the running game: hit areas, locked items and their messages, the pages, the
// wallpaper export and the cups.

#include "tests/game/ArrowWay.h"
#include "tests/game/DemoGame.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/MenusInput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include "core/Application.h"
#include "core/Path.h"
#include "core/StringTable.h"
#include "game/menus/ExtrasWindow.h"
#include "game/menus/WallpaperExport.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "gui/LabelWidget.h"
#include "platform/Wallpaper.h"
#include "quest/Level.h"
#include "sound/AudioManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using game::CExtrasWindow;
using mvtest::CDemoGame;

// Paths handed to the recording setter in place of the desktop; SetUp clears it, so each test sees
// only its own exports.
std::vector<std::string> g_Wallpapers;

// Returns true so that an export through it reports success.
bool RecordWallpaper(const std::string& path)
{
    g_Wallpapers.push_back(path);
    return true;
}

// The pixels of a box of the frame whose colour (red, green, blue) passes `test`.
int CountPixels(CDemoGame& game, const std::vector<uint32_t>& frame, uint32_t width,
                const mv::core::CRect& box, bool (*test)(int, int, int))
{
    int count = 0;
    // The box is half-open: a box at x 10, 5 wide counts columns 10 to 14.
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
        {
            const uint32_t c = mvtest::PixelAt(game, frame, width, float(x), float(y));
            // Red is read from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top
            // byte is ignored, so 0xFFF2D0 tests as (255, 242, 208).
            count += test(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)) ? 1 : 0;
        }
    return count;
}

// The cream the room's notes are written in.
bool IsNoteCream(int r, int g, int b)
{
    // Summed channel distance from (255, 242, 208) of at most 40: (240, 230, 200) scores 15 + 12 +
    // 8 = 35 and passes.
    return std::abs(r - 0xFF) + std::abs(g - 0xF2) + std::abs(b - 0xD0) <= 40;
}

// The gold of a won cup.
bool IsCupGold(int r, int g, int b)
{
    // Bright red over clearly lower blue: (200, 160, 90) passes with r - b = 110, while a grey
    // (200, 200, 200) fails on blue.
    return r >= 160 && g >= 120 && b <= 110 && r - b >= 90;
}

TEST(ExtrasCupsTest, CupsAreWonByTheirCountersAndShowTheirProgressOtherwise)
{
    // Each row is a cup, whether the story is finished, the cup's counter and the expected
    // progress, where 1000 means won; rows pair on either side of a count, such as cup 0 won at 5
    // but reading -7 at 6.
    struct
    {
        int cup;
        bool complete;
        int counter;
        int32_t progress;
    } cases[] = {
        {0, true, 5, 1000},  {0, true, 6, -7},     {0, false, 0, -1},   {1, true, 0, 1000},
        {1, false, 9, -1},   {2, true, 3, 1000},   {2, true, 4, -5},    {3, false, 35, 1000},
        {3, false, 24, -25}, {4, true, 5, 1000},   {5, false, 1, 1000}, {5, false, 0, -1},
        {6, false, 0, -1},   {6, false, 19, 1000}, {6, false, 20, -21}, {7, false, 1, 1000},
        {7, false, 0, -1},
    };
    for (const auto& test : cases)
    {
        game::CProfileSettings settings;
        settings.mainStoryCompleted = test.complete;
        // Both flags follow the one column, so no row tells them apart.
        settings.bonusUnlocked = test.complete;
        settings.counters[test.cup] = uint16_t(test.counter);
        EXPECT_EQ(CExtrasWindow::ComputeCupProgress(test.cup, settings), test.progress)
            << "cup " << test.cup << " counter " << test.counter;
    }
}

TEST(ExtrasCupsTest, TheSecretChapterNeedsMoreSymbolsOnTheHardestDifficulty)
{
    // Difficulty 1 opens the chapter at 25 symbols in counters[3], difficulty 2 only at 35;
    // difficulty 0 opens at 25 too.
    struct
    {
        uint16_t difficulty, symbols;
        bool open;
    } cases[] = {{1, 24, false}, {1, 25, true}, {0, 25, true}, {2, 34, false}, {2, 35, true}};
    for (const auto& test : cases)
    {
        game::CProfileSettings settings;
        settings.difficulty = test.difficulty;
        settings.counters[3] = test.symbols;
        EXPECT_EQ(CExtrasWindow::IsSecretChapterOpen(settings), test.open)
            << test.difficulty << " " << test.symbols;
    }
}

// Runs the room over the idle main menu with the current profile's settings, which the tests
// change in place.
class ExtrasWindowTest : public mvtest::IdleMenuTest
{
protected:
    void SetUp() override
    {
        g_Wallpapers.clear();
        // The recording setter goes in before the base SetUp, so no export during setup reaches
        // the real desktop.
        plat::SetWallpaperSetter(RecordWallpaper);
        IdleMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(game::CProfileManager::Instance()->GetCurrentSettings(), nullptr);
    }
    // Clears the recording setter so tests after this fixture stop filling g_Wallpapers.
    void TearDown() override { plat::SetWallpaperSetter(nullptr); }

    // A reference to the live settings, so a change made even while the window is open is seen on
    // its next read, as the difficulty change after the lock message shows.
    game::CProfileSettings& Settings() { return *game::CProfileManager::Instance()->GetCurrentSettings(); }

    CExtrasWindow& Open()
    {
        // The window is kept alive by m_Window while the root window shows it; the 20 ms step lets
        // it lay out before it is queried.
        m_Window = new CExtrasWindow();
        m_Game.App().GetRootWindow()->ShowPopup(m_Window);
        m_Game.Step(20);
        return *m_Window;
    }

    mv::gui::CWidget& Child(const char* id)
    {
        // Searches the whole subtree of the window, not only its direct children.
        return *m_Window->FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true);
    }
    bool Shown(const char* id) { return (Child(id).GetFlags() & mv::gui::WIDGET_HIDDEN) == 0; }

    // The pointer is moved onto the spot before clicking, as a player's pointer would be.
    void Press(float x, float y)
    {
        mvtest::MoveTo(m_Game, x, y);
        mvtest::ClickAt(m_Game, x, y);
    }

    boost::intrusive_ptr<CExtrasWindow> m_Window;
};

TEST_F(ExtrasWindowTest, BeforeTheStoryIsFinishedMusicShowsTheLockMessage)
{
    Settings().mainStoryCompleted = 0;
    Open();
    EXPECT_EQ(Child("back_btn").GetPosition(), mv::core::CPointF(1366.0f - 144.0f, 6.0f));
    mvtest::MoveTo(m_Game, 680, 236);
    // Hover index 1 is the music item; the list in the last test gives the room's five hit points
    // in index order.
    EXPECT_EQ(m_Window->GetHoverIndex(), 1);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> before = m_Game.Capture(width, height);
    mvtest::ClickAt(m_Game, 680, 236);
    EXPECT_TRUE(m_Window->IsMessageShown());
    EXPECT_EQ(m_Window->GetPage(), CExtrasWindow::PageMain);
    EXPECT_EQ(m_Window->GetLockMessageTextId(), 1885);
    ASSERT_TRUE(Shown("lock_ok"));
    // The message panel is drawn in the middle of the screen.
    const std::vector<uint32_t> after = m_Game.Capture(width, height);
    EXPECT_NE(mvtest::PixelAt(m_Game, before, width, 683, 300),
              mvtest::PixelAt(m_Game, after, width, 683, 300));
    // While it is open the items take no press.
    mvtest::ClickAt(m_Game, 376, 259);
    // That point opens the wallpapers on a free room, so staying on the main page shows the press
    // was swallowed.
    EXPECT_EQ(m_Window->GetPage(), CExtrasWindow::PageMain);
    mvtest::ClickCentre(m_Game, Child("lock_ok"));
    EXPECT_FALSE(m_Window->IsMessageShown());
    EXPECT_FALSE(Shown("lock_ok"));
}

TEST_F(ExtrasWindowTest, TooFewSymbolsKeepTheSecretChapterLockedWithTheCount)
{
    Settings().difficulty = 1;
    Settings().counters[3] = 24;
    Open();
    Press(867, 578);
    EXPECT_TRUE(m_Window->IsMessageShown());
    EXPECT_EQ(m_Window->GetMessageItem(), CExtrasWindow::kSecretChapterItem);
    EXPECT_EQ(m_Window->GetLockMessageTextId(), 1914);
    // counters[3] holds the symbols found, shown with the count out of 35.
    EXPECT_EQ(m_Window->GetSymbolsText(), u"24 / 35");
    Settings().difficulty = 2;
    // The id follows the difficulty at the time of the call, not at the time of the press.
    EXPECT_EQ(m_Window->GetLockMessageTextId(), 1517);
}

// The locked chapter's message names the count of symbols that opens it on the player's difficulty.
TEST_F(ExtrasWindowTest, TheLockedSecretChapterSaysHowManySymbolsItNeeds)
{
    Settings().counters[3] = 0;
    Open();
    Press(867, 578);
    ASSERT_EQ(m_Window->GetMessageItem(), CExtrasWindow::kSecretChapterItem);
    for (uint16_t difficulty : {1, 2})
    {
        Settings().difficulty = difficulty;
        // The probe is a copy, so counting up the symbols needed leaves the profile untouched.
        game::CProfileSettings probe = Settings();
        uint16_t needed = 0;
        // Adds one symbol at a time from 0 until the chapter opens, so needed ends as the least
        // count that opens it.
        while (!CExtrasWindow::IsSecretChapterOpen(probe))
            probe.counters[3] = ++needed;
        const std::u16string text =
            mv::core::StringTable::Instance().GetString(m_Window->GetLockMessageTextId());
        const std::string count = std::to_string(needed);
        // The count's ASCII digits are widened one by one to match the UTF-16 text.
        EXPECT_NE(text.find(std::u16string(count.begin(), count.end())), std::u16string::npos)
            << "difficulty " << difficulty << " needs " << needed;
    }
}

TEST_F(ExtrasWindowTest, EnoughSymbolsStartTheSecretChapterInPlaceOfTheMenu)
{
    Settings().difficulty = 1;
    Settings().counters[3] = 25;
    // The chapter's save cannot be read, nor has it a backup: the message names the player, and OK
    // starts the chapter afresh.
    const std::string uid = game::CProfileManager::Instance()->GetCurrentProfile()->GetUid().CStr();
    // The temporary stream is closed at the end of this statement, so the unreadable save is on
    // disk before the room opens.
    std::ofstream(m_Game.SavesFile(uid + ".savec")) << "not a save";
    Open();
    Press(867, 578);
    // No lock message this time; the save's trouble is reported in a dialog on the window instead.
    EXPECT_FALSE(m_Window->IsMessageShown());
    auto* dialog = dynamic_cast<game::CGenericDialog*>(m_Window->GetPopup().get());
    ASSERT_NE(dialog, nullptr);
    auto* message = dynamic_cast<mv::gui::CLabelWidget*>(
        dialog->FindChild(mv::core::CAtom(mv::core::CFixedString("message_label")), true).get());
    ASSERT_NE(message, nullptr);
    const std::u16string name = game::CProfileManager::Instance()->GetCurrentProfile()->GetName().CStr();
    EXPECT_NE(message->GetText().find(name), std::u16string::npos);
    // No "%s" left shows that the placeholder was filled with the name.
    EXPECT_EQ(message->GetText().find(u"%s"), std::u16string::npos);
    // The chapter starts without a complaint: its level has its entry in every per-level file.
    mvtest::CLogCapture log;
    mvtest::ClickCentre(m_Game,
                        *dialog->FindChild(mv::core::CAtom(mv::core::CFixedString("ok_button")), true));
    // The game window can appear a few frames after the click; this waits up to ten 20 ms steps.
    for (int i = 0; i < 10 && !m_Game.Window(); ++i)
        m_Game.Step(20);
    ASSERT_NE(m_Game.Window(), nullptr);
    EXPECT_EQ(game::CGameWindow::GetCurrent(), m_Game.Window());
    EXPECT_STREQ(m_Game.Window()->GetLevel()->GetName().CStr(), "extra_level");
    EXPECT_EQ(log.Text().find("Can't find level"), std::string::npos) << log.Text();
}

TEST_F(ExtrasWindowTest, ALockedWallpaperZoomsInWithItsOneButtonAndNeverReachesTheDesktop)
{
    Settings().mainStoryCompleted = 0;
    Open();
    Press(376, 259);
    ASSERT_EQ(m_Window->GetPage(), CExtrasWindow::PageWallpapers);
    // Selects wallpaper 0 and starts its zoom; 1000 ms below is enough for the zoom to end.
    Press(498, 266);
    EXPECT_TRUE(m_Window->IsAnimating());
    EXPECT_EQ(m_Window->GetSelectedWallpaper(), 0);
    // The picture that grows under the pointer is no hand, as it takes no press.
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW);
    m_Game.StepFor(1000);
    EXPECT_FALSE(m_Window->IsAnimating());
    EXPECT_TRUE(Shown("wallpaper_ok_locked"));
    EXPECT_EQ(Child("wallpaper_ok_locked").GetPosition(), mv::core::CPointF(607.0f, 685.0f));
    EXPECT_FALSE(Shown("wallpaper_ok"));
    EXPECT_FALSE(Shown("wallpaper_cancel"));
    // The note on the picture says why, and the button hides none of its letters.
    mv::gui::CWidget& ok = Child("wallpaper_ok_locked");
    const mv::core::CPointF at = ok.GetAbsolutePosition(true);
    const mv::core::CRect button(int(at.x), int(at.y), int(ok.GetSize().x), int(ok.GetSize().y));
    // The button is hidden only for this capture, so the frame shows the note's letters that lie
    // under it; the flag is removed straight after.
    ok.AddFlags(mv::gui::WIDGET_HIDDEN);
    m_Game.Step(20);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> note = m_Game.Capture(width, height);
    ok.RemoveFlags(mv::gui::WIDGET_HIDDEN);
    EXPECT_GT(CountPixels(m_Game, note, width, mv::core::CRect(383, 600, 600, 168), IsNoteCream), 100)
        << "the note";
    // No cream pixel inside the button's own rectangle means the button covers none of the note's
    // letters.
    EXPECT_EQ(CountPixels(m_Game, note, width, button, IsNoteCream), 0) << "letters under the button";
    // Once the picture has gone the pointer is no hand over the empty place of the button.
    mvtest::ClickCentre(m_Game, ok);
    EXPECT_TRUE(m_Window->IsAnimating());
    m_Game.StepFor(1000);
    EXPECT_EQ(m_Window->GetSelectedWallpaper(), -1);
    EXPECT_FALSE(Shown("wallpaper_ok_locked"));
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW);
    // A locked wallpaper is never handed to the setter.
    EXPECT_TRUE(g_Wallpapers.empty());
}

TEST_F(ExtrasWindowTest, AnExportedWallpaperIsTheGamesBitmapKeptInTheUserDataFolder)
{
    Settings().mainStoryCompleted = 1;
    Open();
    Press(376, 259);
    // This point selects a wallpaper whose export must match wallpaper_2.bmp byte for byte.
    Press(930, 270);
    m_Game.StepFor(1000);
    ASSERT_TRUE(Shown("wallpaper_ok"));
    ASSERT_TRUE(Shown("wallpaper_cancel"));
    mvtest::ClickCentre(m_Game, Child("wallpaper_ok"));
    ASSERT_EQ(g_Wallpapers.size(), 1u);
    const std::u16string folder = mv::core::CApplication::GetInstance()->GetUserDataPath();
    EXPECT_EQ(g_Wallpapers[0], mv::core::ToDiskPath(game::GetWallpaperPath(folder).c_str()));
    const std::string written = mvtest::ReadFileBytes(g_Wallpapers[0]);
    // "BM" is the signature that opens every BMP file.
    EXPECT_EQ(written.substr(0, 2), "BM");
    EXPECT_EQ(written, mvtest::ReadFileBytes("images/localization/wallpapers/wallpaper_2.bmp"));
    EXPECT_TRUE(m_Window->IsAnimating());
}

TEST_F(ExtrasWindowTest, AWallpaperThatCannotBeReadLeavesTheDesktopAlone)
{
    const std::u16string folder = mv::core::CApplication::GetInstance()->GetUserDataPath();
    // A wallpaper number that the export cannot read returns false and calls no setter.
    EXPECT_FALSE(game::ExportWallpaper(9, folder));
    EXPECT_TRUE(g_Wallpapers.empty());
}

// Where no desktop tool can be found the request is refused, never reported as done.
TEST(ExtrasWallpaperTest, WithoutADesktopToolTheWallpaperIsNotSet)
{
    mvtest::CTempDir empty;
    const char* names[] = {"PATH", "DISPLAY", "XDG_CURRENT_DESKTOP"};
    std::string saved[3];
    bool present[3] = {};
    // Each variable's value and whether it was set at all are saved, so it can be put back or
    // removed afterwards.
    for (int i = 0; i < 3; ++i)
    {
        const char* value = std::getenv(names[i]);
        present[i] = value != nullptr;
        saved[i] = value ? value : "";
    }
    // PATH points at an empty folder while DISPLAY and XDG_CURRENT_DESKTOP hold values, so only
    // PATH is empty.
    setenv("PATH", empty.Path().c_str(), 1);
    setenv("DISPLAY", ":0", 1);
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    // With no setter installed the call takes the platform's own path.
    plat::SetWallpaperSetter(nullptr);
    EXPECT_FALSE(plat::SetDesktopWallpaper(empty.File("wallpaper.bmp")));
    EXPECT_FALSE(plat::SetDesktopWallpaper("relative.bmp"));
    // The EXPECTs above do not return on failure, so the environment is always restored.
    for (int i = 0; i < 3; ++i)
    {
        if (present[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(ExtrasWindowTest, TheMusicPagePlaysOneTrackAtHalfVolumeAndRestoresTheMusicOnLeaving)
{
    Settings().mainStoryCompleted = 1;
    // The profile's music at 80 must drop to 50 on the music page and come back to 80 after Back.
    game::CProfileManager::Instance()->SetMusicVolume(80);
    Open();
    Press(680, 236);
    ASSERT_EQ(m_Window->GetPage(), CExtrasWindow::PageMusic);
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    EXPECT_FLOAT_EQ(audio.GetGroupVolume(mv::core::CFixedString("music")), 50.0f);
    Press(895, 340);
    EXPECT_EQ(m_Window->GetCurrentTrack(), 2);
    // Pressing the playing track again stops it, leaving no track (-1).
    Press(895, 340);
    EXPECT_EQ(m_Window->GetCurrentTrack(), -1);
    Press(901, 177);
    EXPECT_EQ(m_Window->GetCurrentTrack(), 0);
    mvtest::ClickCentre(m_Game, Child("back_btn"));
    EXPECT_EQ(m_Window->GetPage(), CExtrasWindow::PageMain);
    // Back stops the track as well as leaving the page.
    EXPECT_EQ(m_Window->GetCurrentTrack(), -1);
    EXPECT_FLOAT_EQ(audio.GetGroupVolume(mv::core::CFixedString("music")), 80.0f);
}

TEST_F(ExtrasWindowTest, SketchesTurnOnePageAtATimeBetweenTheFirstAndTheLast)
{
    Settings().mainStoryCompleted = 1;
    Open();
    Press(993, 256);
    ASSERT_EQ(m_Window->GetPage(), CExtrasWindow::PageSketches);
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW)
        << "the pointer stands on the open sketch, no arrow";
    // No previous arrow on the first sketch.
    mvtest::MoveTo(m_Game, 367, 606);
    EXPECT_EQ(m_Window->GetHoverIndex(), -1);
    // Next stands beside Previous, at its height.
    Press(1044, 606);
    EXPECT_TRUE(m_Window->IsAnimating());
    // The turn lasts between 500 and 1000 ms; the index changes only when it ends, still 0
    // halfway.
    m_Game.StepFor(500);
    EXPECT_EQ(m_Window->GetSketchIndex(), 0);
    m_Game.StepFor(500);
    EXPECT_FALSE(m_Window->IsAnimating());
    EXPECT_EQ(m_Window->GetSketchIndex(), 1);
    mvtest::MoveTo(m_Game, 367, 606);
    EXPECT_EQ(m_Window->GetHoverIndex(), 0);
    // Previous and Next are drawn as arrows pointing the ways they turn the pages.
    mvtest::MoveTo(m_Game, 683, 60);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = m_Game.Capture(width, height);
    // Reads which way the arrow inside a box points, from pixels of this one frame.
    const auto way = [&](const mv::core::CRect& box)
    {
        const auto pixel = [&](int x, int y)
        { return mvtest::PixelAt(m_Game, frame, width, float(x), float(y)); };
        return std::string(mvtest::ArrowWayName(mvtest::ReadArrowWay(pixel, box)));
    };
    EXPECT_EQ(way(mv::core::CRect(325, 584, 85, 45)), "left");
    EXPECT_EQ(way(mv::core::CRect(1002, 584, 85, 45)), "right");
    // Their captions stand in one line too.
    const mvtest::CDemoPictures pictures;
    std::vector<int> captionTops;
    // Caption tops come from the demo's picture data for the sketches scene, which must hold
    // exactly the two arrows' captions.
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == "textures/extras/sketches.jpg")
            for (const mvtest::CDemoPictures::SThing& thing : scene.things)
                captionTops.push_back(int(thing.caption.top));
    ASSERT_EQ(captionTops.size(), 2u);
    EXPECT_EQ(captionTops[0], captionTops[1]) << "Previous and Next";
}

TEST_F(ExtrasWindowTest, AHoveredCupShowsItsPanel)
{
    Settings().counters[3] = 24;
    Open();
    Press(471, 566);
    ASSERT_EQ(m_Window->GetPage(), CExtrasWindow::PageCups);
    // A counter of 24 on cup 3 gives progress -25, as in the cups table.
    EXPECT_EQ(m_Window->GetCupInfo(3).progress, -25);
    // A frame with no cup hovered, to compare the panel against.
    mvtest::MoveTo(m_Game, 100, 100);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> plain = m_Game.Capture(width, height);
    mvtest::MoveTo(m_Game, 687, 430);
    EXPECT_EQ(m_Window->GetHoverIndex(), 3);
    const std::vector<uint32_t> panel = m_Game.Capture(width, height);
    // Cup 3's panel stands at (200, 215), 430 wide.
    EXPECT_NE(mvtest::PixelAt(m_Game, plain, width, 420, 250),
              mvtest::PixelAt(m_Game, panel, width, 420, 250));
    // Not won yet, the cup is dark on its shelf and in its panel (160 wide, 70 below the panel's top).
    EXPECT_EQ(CountPixels(m_Game, panel, width, mv::core::CRect(645, 395, 80, 80), IsCupGold), 0)
        << "on the shelf";
    EXPECT_EQ(CountPixels(m_Game, panel, width, mv::core::CRect(335, 285, 160, 160), IsCupGold), 0)
        << "in the panel";
}

// The cup in a panel stands clear of the words under it: between the foot of the cup's picture, where
// its shadow lies, and the first line of words there is a gap.
TEST_F(ExtrasWindowTest, ACupsPanelKeepsItsWordsClearOfTheCup)
{
    Settings().counters[3] = 24;
    Open();
    Press(471, 566);
    ASSERT_EQ(m_Window->GetPage(), CExtrasWindow::PageCups);
    mvtest::MoveTo(m_Game, 687, 430);
    ASSERT_EQ(m_Window->GetHoverIndex(), 3);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> panel = m_Game.Capture(width, height);
    // Cup 3's panel stands at (200, 215); its cup's picture, 160 high, 70 below the panel's top. The
    // words' cream ink is looked for left of the cup, where the lines are wider than the cup.
    const int cupFoot = 215 + 70 + 160;
    int firstInk = -1;
    // Scans one-pixel rows from the top of the cup's picture down in a strip from x 230 to 324;
    // the capture-less lambda converts to the function pointer CountPixels takes.
    for (int y = 215 + 70; y < 215 + 400 && firstInk < 0; ++y)
        if (CountPixels(m_Game, panel, width, mv::core::CRect(230, y, 95, 1),
                        [](int r, int g, int b) { return r > 150 && g > 140 && b > 110; }) > 0)
            firstInk = y;
    ASSERT_GT(firstInk, 0) << "no words under the cup";
    EXPECT_GE(firstInk, cupFoot + 6) << "the first line touches the cup's shadow";
}

// Under "Best time (seconds):" a profile that has timed no puzzle yet reads "none yet", not a solve
// in no time; a kept best time reads in seconds.
TEST_F(ExtrasWindowTest, TheFastSolveCupsPanelSaysNoneYetUntilAPuzzleIsTimed)
{
    const struct
    {
        uint16_t best;
        std::u16string shown;
    } cases[] = {{0, mv::core::StringTable::Instance().GetString(1526)}, {25, u"25"}, {31, u"31"}};
    for (const auto& test : cases)
    {
        Settings().counters[6] = test.best;
        // A fresh window, never shown, is built for each row.
        const boost::intrusive_ptr<CExtrasWindow> window = new CExtrasWindow();
        EXPECT_EQ(window->GetCupCountText(6), test.shown) << test.best;
    }
}

TEST_F(ExtrasWindowTest, ANarrowScreenShiftsEveryHitTest)
{
    Open();
    // Narrowed to 1024, the picture shifts by (1366 - 1024) / 2 = 171, so the music item is found
    // 171 to the left of its usual point.
    m_Game.App().GetRenderer().SetSourceSize(1024, 768);
    m_Window->OnMouseMove(mv::core::CPoint(680 - 171, 236), 0, false);
    EXPECT_EQ(m_Window->GetHoverIndex(), 1);
    m_Window->OnMouseMove(mv::core::CPoint(680, 236), 0, false);
    EXPECT_NE(m_Window->GetHoverIndex(), 1);
    // The width is restored after EXPECTs only, which never return early, so later tests see 1366
    // again.
    m_Game.App().GetRenderer().SetSourceSize(1366, 768);
}

// Each item's frame, lit under the pointer, goes round its picture and its caption without touching
// a letter of the caption; Back on the main page closes the room.
TEST_F(ExtrasWindowTest, ALitItemKeepsItsCaptionWholeAndBackClosesTheRoom)
{
    Settings().mainStoryCompleted = 1;
    Open();
    // The room's hit points in hover index order: wallpapers, music, sketches, cups and the secret
    // chapter.
    const mv::core::CPoint hits[] = {{376, 259}, {680, 236}, {993, 256}, {471, 566}, {867, 578}};
    const mvtest::CDemoPictures pictures;
    std::vector<mvtest::CDemoPictures::SCaption> captions;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == "textures/extras/room.jpg")
            for (const mvtest::CDemoPictures::SThing& thing : scene.things)
                if (!thing.caption.text.empty())
                    captions.push_back(thing.caption);
    // The room's captions, in the order of the picture data, must pair one for one with the hit
    // points.
    ASSERT_EQ(captions.size(), std::size(hits));
    const auto letters = [&](const mv::core::CRect& box)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = m_Game.Capture(width, height);
        std::vector<uint32_t> pixels;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                pixels.push_back(mvtest::PixelAt(m_Game, frame, width, float(x), float(y)));
        return pixels;
    };
    for (size_t i = 0; i < captions.size(); ++i)
    {
        SCOPED_TRACE(captions[i].text);
        const mv::core::CRect box = pictures.CaptionBox(captions[i]);
        // Each caption is first captured with no item lit, as the reference.
        mvtest::MoveTo(m_Game, 683, 60);
        const std::vector<uint32_t> idle = letters(box);
        mvtest::MoveTo(m_Game, float(hits[i].x), float(hits[i].y));
        ASSERT_EQ(m_Window->GetHoverIndex(), int(i));
        // With its item lit, the caption's pixels may differ from the unlit ones by no more than
        // the tolerance of 8.
        EXPECT_EQ(mvtest::Differences(letters(box), idle, 8), 0);
    }
    mvtest::ClickCentre(m_Game, Child("back_btn"));
    // Back marks the window closed at once; the root drops it as popup only after the next step.
    EXPECT_TRUE(m_Window->GetFlags() & mv::gui::WIDGET_CLOSED);
    m_Game.Step(20);
    EXPECT_EQ(m_Game.App().GetRootWindow()->GetPopup(), nullptr);
}

} // namespace
