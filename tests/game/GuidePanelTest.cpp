// The strategy guide on the demo game's data: its pages, contents, locked chapters and saved block.
#include "game/shell/hud/GuidePanel.h"
#include "core/Point.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/DemoGame.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/GuideSpreadCheck.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::CGameHud;
using game::CGuidePanel;
using mv::core::CPoint;

const CPoint kGuideButton(1216, 738);
const CPoint kNext(1030, 670);
const CPoint kPrev(346, 675);
const CPoint kBack(470, 50);
const CPoint kSymbolsExit(900, 40);
const CPoint kBookmark(1140, 268);
const CPoint kClose(1330, 20);
// The first page of each chapter of the contents, and the end of the book.
const int32_t kFirstPages[] = {1, 10, 18, 25, 33, 43, 47, 55, 61, 64, 74, 80, 82};

CPoint ContentsEntry(int entry)
{
    return CPoint(906, entry == 12 ? 643 : 95 + 42 * entry + 17);
}

class GuidePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        m_Profile = game::CProfileManager::Instance()->GetCurrentSettings();
        ASSERT_NE(m_Profile, nullptr);
    }

    void SetProgress(bool completed, uint16_t symbols, uint16_t difficulty)
    {
        m_Profile->mainStoryCompleted = completed ? 1 : 0;
        m_Profile->counters[3] = symbols;
        m_Profile->difficulty = difficulty;
    }

    // The guide shown at `page` (and `symbolPage`) as a saved game leaves it.
    static bool LoadPages(CGuidePanel& guide, uint32_t page, uint32_t symbolPage)
    {
        qe::CStateBuffer buffer;
        buffer.Allocate(8);
        buffer.WriteU32(page).WriteU32(symbolPage);
        qe::CStateReader reader(buffer.GetData(), 8);
        return guide.Load(reader);
    }

    CGameHud& Hud() { return m_Game.Window()->GetHud(); }

    mvtest::CDemoGame m_Game;
    game::CProfileSettings* m_Profile = nullptr;
};

// The demo's chapters each fill one spread, the workshop's ten (one for the hall, one a room): the
// next spread is the next chapter's first, and it must be open.
TEST_F(GuidePanelTest, TheNextPageDependsOnTheStoryAndTheSymbols)
{
    struct SCase
    {
        uint32_t page;
        bool completed;
        uint16_t symbols;
        uint16_t difficulty;
        bool next;
    };
    const SCase cases[] = {{47, false, 0, 1, true},  {55, false, 24, 1, false}, {55, true, 0, 1, true},
                           {64, true, 0, 1, true},   {74, true, 0, 1, false},   {55, false, 25, 1, true},
                           {74, false, 25, 1, true}, {55, false, 34, 2, false}, {55, false, 35, 2, true},
                           {80, true, 35, 1, false}, {41, false, 0, 1, true},   {42, false, 0, 1, true}};
    for (const SCase& test : cases)
    {
        SetProgress(test.completed, test.symbols, test.difficulty);
        CGuidePanel guide;
        ASSERT_TRUE(LoadPages(guide, test.page, 0));
        EXPECT_EQ(guide.CanGoNext(), test.next) << test.page << " " << test.symbols;
        EXPECT_TRUE(guide.CanGoPrev());
    }
    CGuidePanel contents;
    EXPECT_FALSE(contents.CanGoPrev());
}

TEST_F(GuidePanelTest, PicturesAreNamedByPageAndSlot)
{
    CGuidePanel guide;
    ASSERT_TRUE(LoadPages(guide, 80, 0));
    EXPECT_EQ(guide.GetPictureName(0), "guide_small_1_orin_vardek_dsrn317");
    EXPECT_EQ(guide.GetBigPictureName(0), "orin_vardek_316");
    ASSERT_TRUE(LoadPages(guide, 79, 0));
    EXPECT_EQ(guide.GetPictureName(0), "guide_small_1_orin_vardek_dsrn313");
    EXPECT_EQ(guide.GetBigPictureName(0), "orin_vardek_313");
    ASSERT_TRUE(LoadPages(guide, 1, 0));
    EXPECT_EQ(guide.GetPictureName(3), "guide_small_4_orin_vardek_dsrn004");
    EXPECT_EQ(guide.GetPageNumber(0), u"- 1 -");
    EXPECT_EQ(guide.GetPageNumber(1), u"- 2 -");
}

TEST_F(GuidePanelTest, TheButtonOpensTheBookAndTheContentsLeadToTheChapters)
{
    SetProgress(false, 25, 1);
    CGuidePanel guide;
    EXPECT_TRUE(guide.OnMouseMove(kGuideButton));
    EXPECT_TRUE(guide.IsButtonHovered());
    ASSERT_TRUE(guide.OnMouseDown(kGuideButton));
    EXPECT_TRUE(guide.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StateGuide);
    EXPECT_EQ(guide.GetPageNumber(0), u"") << "the contents page has no number";

    struct SCase
    {
        int entry;
        int32_t page;
    };
    for (const SCase& test : {SCase{0, 1}, SCase{7, 55}, SCase{11, 80}, SCase{3, 25}})
    {
        ASSERT_TRUE(guide.OnMouseDown(kBack) || guide.GetPage() == 0);
        ASSERT_EQ(guide.GetPage(), 0);
        EXPECT_TRUE(guide.OnMouseDown(ContentsEntry(test.entry)));
        EXPECT_EQ(guide.GetPage(), test.page) << test.entry;
        EXPECT_FALSE(guide.IsLockedDialog());
    }
    EXPECT_EQ(guide.GetPageNumber(0), u"- 7 -") << "the book's fourth spread";
    EXPECT_TRUE(guide.OnMouseDown(kNext));
    EXPECT_EQ(guide.GetPage(), 33) << "the attic's one spread turns on to the workshop";
    EXPECT_EQ(guide.GetPageNumber(1), u"- 10 -");
    EXPECT_TRUE(guide.OnMouseDown(kNext));
    EXPECT_EQ(guide.GetPage(), 34) << "the workshop's hall, then its first room";
    EXPECT_TRUE(guide.OnMouseDown(kPrev));
    EXPECT_TRUE(guide.OnMouseDown(kPrev));
    EXPECT_TRUE(guide.OnMouseDown(kPrev));
    EXPECT_EQ(guide.GetPage(), 18);
    EXPECT_FALSE(guide.OnMouseDown(CPoint(683, 400))) << "the middle of a page holds nothing";

    EXPECT_TRUE(guide.OnMouseDown(kClose));
    EXPECT_FALSE(guide.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StatePlay);
    EXPECT_FALSE(guide.IsButtonHovered());
    EXPECT_TRUE(guide.OnMouseDown(kGuideButton));
    EXPECT_EQ(guide.GetPage(), 18) << "the guide opens where it was closed";
}

TEST_F(GuidePanelTest, LockedChaptersShowADialogThatOnlyItsButtonEnds)
{
    SetProgress(false, 3, 1);
    CGuidePanel guide;
    guide.OnMouseDown(kGuideButton);
    ASSERT_TRUE(guide.OnMouseDown(ContentsEntry(9)));
    EXPECT_TRUE(guide.IsLockedDialog());
    EXPECT_EQ(guide.GetPage(), 0);
    EXPECT_FALSE(guide.OnMouseDown(ContentsEntry(0)));
    EXPECT_TRUE(guide.IsLockedDialog());
    EXPECT_TRUE(guide.OnMouseMove(CPoint(10, 10))) << "moves are kept from the book";
    ASSERT_TRUE(guide.OnMouseDown(CPoint(683, 768 - 290)));
    EXPECT_FALSE(guide.IsLockedDialog());

    EXPECT_TRUE(guide.OnMouseDown(ContentsEntry(11)));
    EXPECT_TRUE(guide.IsLockedDialog()) << "three symbols are not enough";
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
    EXPECT_NE(m_Game.PixelAt(pixels, width, 683 - 195, 384), 0xFF000000u) << "the dialog's frame";
}

TEST_F(GuidePanelTest, TheSymbolsSectionHasItsOwnPagesAndItsWaysBack)
{
    CGuidePanel guide;
    ASSERT_TRUE(LoadPages(guide, 40, 0));
    guide.OnMouseDown(kGuideButton);
    ASSERT_TRUE(guide.OnMouseDown(kBookmark));
    EXPECT_TRUE(guide.IsSymbolsSection());
    EXPECT_EQ(guide.GetPageNumber(0), u"- 1 -");
    EXPECT_FALSE(guide.CanGoPrev());
    for (int i = 0; i < 10; ++i)
        guide.OnMouseDown(kNext);
    EXPECT_EQ(guide.GetSymbolPage(), 8);
    EXPECT_EQ(guide.GetPictureName(3), "guide_symbols_small_pages_orin_36");
    EXPECT_EQ(guide.GetBigPictureName(0), "guide_symbol_33");
    ASSERT_TRUE(guide.OnMouseDown(kSymbolsExit));
    EXPECT_FALSE(guide.IsSymbolsSection());
    EXPECT_EQ(guide.GetPage(), 40) << "back to the spread that was open";

    guide.OnMouseDown(kBookmark);
    ASSERT_TRUE(guide.OnMouseDown(kBack));
    EXPECT_FALSE(guide.IsSymbolsSection());
    EXPECT_EQ(guide.GetPage(), 0);
    ASSERT_TRUE(guide.OnMouseDown(ContentsEntry(12)));
    EXPECT_TRUE(guide.IsSymbolsSection());
}

TEST_F(GuidePanelTest, APictureOpensLargeAndAnyClickEndsTheBigView)
{
    CGuidePanel guide;
    guide.OnMouseDown(kGuideButton);
    guide.OnMouseDown(ContentsEntry(0));
    ASSERT_NE(guide.GetPicture(0), nullptr) << "the demo has the first spread's pictures";
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
    const uint32_t picture = m_Game.PixelAt(pixels, width, 480, 250);
    EXPECT_GT((picture >> 8) & 0xFF, (picture >> 16) & 0xFF)
        << "the first picture is green " << std::hex << picture;

    ASSERT_TRUE(guide.OnMouseDown(CPoint(480, 250)));
    EXPECT_TRUE(guide.IsBigView());
    EXPECT_TRUE(guide.OnMouseDown(CPoint(10, 700)));
    EXPECT_FALSE(guide.IsBigView());
    EXPECT_TRUE(guide.IsOpen());
}

TEST_F(GuidePanelTest, ClicksDuringATutorialAreRefused)
{
    CGuidePanel guide;
    m_Game.Window()->ShowNextTutorial();
    EXPECT_FALSE(guide.OnMouseDown(kGuideButton));
    EXPECT_FALSE(guide.IsOpen());
}

TEST_F(GuidePanelTest, TheSavedPagesAreCheckedOnLoad)
{
    mvtest::CLogCapture log;
    CGuidePanel guide;
    ASSERT_TRUE(LoadPages(guide, 30, 4));
    qe::CStateBuffer buffer;
    buffer.Allocate(8);
    guide.Save(buffer);
    ASSERT_EQ(buffer.GetPosition(), 8u);
    CGuidePanel loaded;
    qe::CStateReader reader(buffer.GetData(), 8);
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(loaded.GetPage(), 30);
    EXPECT_EQ(loaded.GetSymbolPage(), 4);
    EXPECT_FALSE(LoadPages(loaded, 82, 0));
    EXPECT_FALSE(LoadPages(loaded, 0, 9));
    EXPECT_FALSE(LoadPages(loaded, 0xFFFFFFFFu, 0));
    EXPECT_EQ(loaded.GetPage(), 30) << "a refused block changes nothing";
    qe::CStateReader shortReader(buffer.GetData(), 6);
    EXPECT_FALSE(loaded.Load(shortReader));
    ASSERT_TRUE(loaded.OnMouseDown(kGuideButton));
    EXPECT_EQ(loaded.GetPage(), 25) << "the attic's fifth spread is gone: its chapter's last opens";
}

// Every chapter, opened from the contents and turned through with the next-page corner, shows on each
// spread four cards that draw their puzzle or step and say its way; its last spread turns on to the
// next chapter's first, so that no spread stands blank.
TEST_F(GuidePanelTest, EveryChapterShowsEachStepAndItsWayOnEverySpread)
{
    SetProgress(true, 35, 1);
    const mvtest::CDemoPictures pictures;
    const mvtest::CGuideSpreadCheck check(pictures);
    CGuidePanel guide;
    ASSERT_TRUE(guide.OnMouseDown(kGuideButton));
    for (int chapter = 0; chapter < 12; ++chapter)
    {
        if (guide.GetPage() != 0)
            guide.OnMouseDown(kBack);
        ASSERT_TRUE(guide.OnMouseDown(ContentsEntry(chapter)));
        ASSERT_EQ(guide.GetPage(), kFirstPages[chapter]);
        for (bool more = true; more && guide.GetPage() < kFirstPages[chapter + 1];)
        {
            uint32_t width = 0;
            uint32_t height = 0;
            const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
                [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
            check.Expect(m_Game, pixels, width, guide);
            more = guide.CanGoNext();
            guide.OnMouseDown(kNext);
        }
    }
    EXPECT_FALSE(guide.CanGoNext()) << "the secret chapter ends the book";
}

} // namespace
