// Cutscenes in the whole game: the demo's cutscene between the levels, played by the script
// command, drawn with its subtitles, skipped with the skip button.

#include "tests/game/DemoGame.h"

#include "game/shell/CutscenePlayer.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "graphics/video/Video.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "platform/FileOps.h"
#include "platform/WindowsMessages.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/lib/FilmPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{

using mvtest::CDemoGame;

constexpr uint32_t kHidden = 1;

std::unique_ptr<qe::scripts::CCommandBase> RunCommand(CDemoGame& game, const char* name,
                                                      std::vector<const char*> arguments)
{
    qe::SCommandNode node;
    node.m_Name = mv::core::CFixedString(name);
    for (const char* argument : arguments)
        node.m_Arguments.push_back({mv::core::CFixedString(""), mv::core::CFixedString(argument)});
    game::CGameWindow& window = *game.Window();
    return qe::scripts::CCommandFactory::Instance().Create(
        node, window.GetSceneStack().GetMainView().GetScene(), &window);
}

mv::gui::CWidget* Child(CDemoGame& game, const char* id)
{
    return game.Window()->FindChild(mv::core::CAtom(mv::core::CFixedString(id)), false).get();
}

// The window shows the 1366 x 768 design space scaled and letterboxed.
struct SScreen
{
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    float scale = 1.0f, left = 0.0f, top = 0.0f;

    explicit SScreen(CDemoGame& game)
    {
        pixels = game.Capture(width, height);
        scale = std::min(float(width) / 1366.0f, float(height) / 768.0f);
        left = (float(width) - 1366.0f * scale) / 2.0f;
        top = (float(height) - 768.0f * scale) / 2.0f;
    }
    int X(float x) const { return int(left + x * scale); }
    int Y(float y) const { return int(top + y * scale); }
    uint32_t At(float x, float y) const { return pixels[size_t(Y(y)) * width + size_t(X(x))]; }
};

void Click(CDemoGame& game, float x, float y)
{
    const SScreen screen(game);
    const int32_t point = (screen.Y(y) << 16) | screen.X(x);
    game.App().GetInputRouter().HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, point);
    game.App().GetInputRouter().HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 1, point);
    game.App().GetInputRouter().HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, point);
}

// The next video opens at once.
void ClickSkipButton(CDemoGame& game)
{
    const mv::gui::CWidget* button = Child(game, "skip_btn");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetFlags() & kHidden, 0u);
    Click(game, button->GetPosition().x + button->GetSize().x / 2,
          button->GetPosition().y + button->GetSize().y / 2);
    game.Step(20);
}

bool Near(uint32_t pixel, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// The film's ground fills the bottom of the screen, left and right of the subtitles.
bool ShowsFilm(CDemoGame& game, uint32_t scene)
{
    const SScreen screen(game);
    const uint32_t expected = mvtools::CFilmPattern::GroundColor(scene);
    return Near(screen.At(20, 760), expected, 10) && Near(screen.At(1340, 640), expected, 10);
}

// Subtitle text is lighter than the dark film behind it, in the band where the clip writes.
int BrightPixelsInSubtitleBand(CDemoGame& game)
{
    const SScreen screen(game);
    int bright = 0;
    for (float y = 660; y < 690; y += 1)
    {
        for (float x = 200; x < 1166; x += 1)
            bright += ((screen.At(x, y) >> 16) & 0xFF) > 150 ? 1 : 0;
    }
    return bright;
}

TEST(CutscenePlayerTest, TheCommandPlaysTheVideosWithSubtitlesAndTheSkipButtonEndsEach)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    ASSERT_FALSE(ShowsFilm(game, 2));

    std::unique_ptr<qe::scripts::CCommandBase> command = RunCommand(game, "cut_scene", {"clock_wakes"});
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->IsFinished());
    EXPECT_TRUE(window.IsCutscenePlaying());
    EXPECT_NE(Child(game, "menu_button")->GetFlags() & kHidden, 0u);
    // The ambient sounds of the garden are silent.
    for (const game::CBackgroundSound& sound : window.GetAmbientSounds().GetSounds())
        EXPECT_FALSE(sound.active) << sound.id.CStr();

    game.StepFor(200);
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    EXPECT_TRUE(ShowsFilm(game, 2));
    EXPECT_GT(BrightPixelsInSubtitleBand(game), 100);
    // A press outside the skip area is swallowed.
    Click(game, 100.0f, 100.0f);
    game.Step(20);
    EXPECT_EQ(window.GetCutscenePlayer().GetCurrentVideo(), 0);

    ClickSkipButton(game);
    EXPECT_EQ(window.GetCutscenePlayer().GetCurrentVideo(), 1);
    game.StepFor(200);
    EXPECT_TRUE(ShowsFilm(game, 3));
    EXPECT_GT(BrightPixelsInSubtitleBand(game), 100);

    ClickSkipButton(game);
    EXPECT_FALSE(window.IsCutscenePlaying());
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_EQ(Child(game, "menu_button")->GetFlags() & kHidden, 0u);
    EXPECT_FALSE(ShowsFilm(game, 3));
    EXPECT_NE(Child(game, "skip_btn")->GetFlags() & kHidden, 0u);
    // The garden's wind comes back with its start delay of 0.
    EXPECT_TRUE(window.GetAmbientSounds().GetSounds().front().active);
}

// Each video plays from its first frame, however long it took to open, and ends in the frame that
// reaches its duration; the cutscene ends with the last.
TEST(CutscenePlayerTest, EachVideoEndsAfterItsDurationAndTheCutsceneAfterTheLast)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    window.PlayCutscene("clock_wakes");
    const game::CCutscenePlayer& player = window.GetCutscenePlayer();
    ASSERT_EQ(player.GetVideoCount(), 2u);
    for (int32_t video = 0; video < 2; ++video)
    {
        SCOPED_TRACE(video);
        ASSERT_EQ(player.GetCurrentVideo(), video);
        ASSERT_NE(player.GetVideo(), nullptr);
        const uint32_t frames = (player.GetVideo()->GetDuration() - 1) / 20;
        game.StepFor(frames * 20);
        ASSERT_EQ(player.GetCurrentVideo(), video);
        EXPECT_EQ(player.GetVideo()->GetPosition(), frames * 20);
        uint32_t width = 0, height = 0;
        game.Capture(width, height);
        ASSERT_EQ(Child(game, "skip_btn")->GetFlags() & kHidden, 0u) << "the film shows its skip button";
        game.Step(20);
    }
    EXPECT_FALSE(window.IsCutscenePlaying());
    // The next frame drawn shows play without the film's skip button.
    EXPECT_NE(Child(game, "skip_btn")->GetFlags() & kHidden, 0u);
}

// A cutscenes file of its own, read from a folder of its own; the videos it names are looked for in
// the game's data as usual.
std::unique_ptr<game::CCutscenePlayer> PlayerWithCutscenes(const std::string& xml)
{
    mvtest::CTempDir folder;
    folder.Write("properties/cutscenes.xml", xml);
    std::string data;
    plat::GetCurrentFolder(data);
    plat::SetCurrentFolder(folder.Path().string());
    auto player = std::make_unique<game::CCutscenePlayer>();
    plat::SetCurrentFolder(data);
    return player;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CutscenePlayerTest, AVideoThatCannotOpenIsReportedOnceAndTheCutsceneGoesOn)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    mvtest::CLogCapture log;
    std::unique_ptr<game::CCutscenePlayer> player = PlayerWithCutscenes(R"(<?xml version="1.0"?><cutscenes>
        <cutscene id="broken"><video path="video/no_such_video.webm" enable_skip="true"/>
        <video path="video/no_such_colour.ogv" path_alpha="video/no_such_mask.ogv"/></cutscene></cutscenes>)");
    player->Init(game.Window());
    player->Start("broken");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetVideo(), nullptr);
    player->Skip();
    EXPECT_EQ(player->GetCurrentVideo(), 1);
    // One error message for each video that failed, naming its files.
    const std::string lines = log.Text();
    EXPECT_EQ(CountOf(lines, "[message]"), 2u) << lines;
    EXPECT_EQ(CountOf(lines, "message: Can't load opaque WebM video: video/no_such_video.webm"), 1u);
    EXPECT_EQ(CountOf(lines, "'video/no_such_colour.ogv' and 'video/no_such_mask.ogv'"), 1u);
}

TEST(CutscenePlayerTest, AnUnknownCutscenePlaysNothing)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    game.Window()->PlayCutscene("no_such_cutscene");
    EXPECT_FALSE(game.Window()->IsCutscenePlaying());
    std::unique_ptr<qe::scripts::CCommandBase> command = RunCommand(game, "cut_scene", {"no_such_cutscene"});
    command->Update();
    EXPECT_TRUE(command->IsFinished());
}

} // namespace

namespace
{

// The story's point: winding the clock in the hall plays the cutscene, and level 2 follows it.
TEST(CutscenePlayerTest, WindingTheClockPlaysTheCutsceneBeforeTheNextLevel)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    window.OpenScene("HALL", false, false);
    game.PlayUntilIdle();
    qe::CScene* hall = window.GetSceneStack().GetMainView().GetScene();
    ASSERT_TRUE(hall);
    ASSERT_TRUE(hall->OnClick(mv::core::CPoint(725, 300), "l1_cabinet/crank"));
    for (int i = 0; i < 300 && !window.IsCutscenePlaying(); ++i)
        game.Step(20);
    ASSERT_TRUE(window.IsCutscenePlaying());
    game.StepFor(200);
    EXPECT_TRUE(ShowsFilm(game, 2));
    EXPECT_STREQ(window.GetLevel()->GetName().CStr(), "level_1");
    ClickSkipButton(game);
    ClickSkipButton(game);
    EXPECT_FALSE(window.IsCutscenePlaying());
    game.StepFor(200);
    EXPECT_STREQ(window.GetLevel()->GetName().CStr(), "level_2");
}

} // namespace

namespace
{

// A cutscene is not part of the save, but the step that played it is: quitting during the clock's
// film keeps the wound clock, and the next start shows the film again, then begins the level it
// leads to.
TEST(CutscenePlayerTest, QuittingDuringTheCutsceneShowsItAgainBeforeTheLevelItLeadsTo)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game::CGameWindow& window = *game.Window();
        mvtest::UseTheCrankOnTheGrandClock(game);
        for (int i = 0; i < 300 && !window.IsCutscenePlaying(); ++i)
            game.Step(20);
        EXPECT_TRUE(window.IsCutscenePlaying());
        game.Quit();
    }

    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    EXPECT_STREQ(window.GetLevel()->GetName().CStr(), "level_1");
    ASSERT_TRUE(window.IsCutscenePlaying());
    // The film may be skipped at once, as the first time.
    game.Step(200);
    game.PlayerClick(683, 733);
    for (int i = 0; i < 300 && window.GetLevel()->GetName() != mv::core::CFixedString("level_2"); ++i)
        game.Step(20);
    EXPECT_FALSE(window.IsCutscenePlaying());
    EXPECT_STREQ(window.GetLevel()->GetName().CStr(), "level_2");
}

} // namespace

namespace
{

TEST(CutscenePlayerTest, AVideoThatMayNotBeSkippedSwallowsEveryPressAndHidesTheSkipButton)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    std::unique_ptr<game::CCutscenePlayer> player = PlayerWithCutscenes(R"(<?xml version="1.0"?><cutscenes>
        <cutscene id="fixed"><video path="video/clock_wakes_1.webm" enable_skip="true"/>
        <video path="video/clock_wakes_2.ogv" enable_skip="false"/></cutscene></cutscenes>)");
    player->Init(game.Window());
    player->Start("fixed");
    const mv::core::CRect& skip = player->GetSkipRect();
    const mv::core::CPoint onSkip(skip.x + skip.width / 2, skip.y + skip.height / 2);
    ASSERT_TRUE(player->IsSkippable());
    EXPECT_TRUE(player->OnPress(onSkip));
    ASSERT_EQ(player->GetCurrentVideo(), 1);
    EXPECT_FALSE(player->IsSkippable());
    for (const mv::core::CPoint& point : {onSkip, mv::core::CPoint(683, 384)})
    {
        EXPECT_TRUE(player->OnPress(point)) << "swallowed";
        EXPECT_EQ(player->GetCurrentVideo(), 1);
    }
    EXPECT_TRUE(player->OnMouseMove(onSkip));
    uint32_t width = 0, height = 0;
    game.CaptureDrawing([&](mv::graphics::CRenderer& renderer) { player->Render(renderer); }, width, height);
    const mv::gui::CWidget* button = Child(game, "skip_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->GetFlags() & kHidden, 0u);
    player->Stop();
}

} // namespace
