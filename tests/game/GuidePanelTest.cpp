// The strategy guide on the demo game's data: its pages, contents, locked chapters and saved block.
// One demo load serves every case.
#include "game/shell/hud/GuidePanel.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/DemoGame.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/GuideSpreadCheck.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>
#include <string>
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
// The first page of each chapter of the contents, in the story's order, and the page after each
// chapter's pages.
const int32_t kFirstPages[] = {1, 10, 18, 25, 43, 47, 55, 33, 61, 64, 74, 80};
const int32_t kEndPages[] = {10, 18, 25, 33, 47, 55, 61, 43, 64, 74, 80, 82};
// A plain spot of the page between a spread's upper and lower cards.
const CPoint kPlainPage(400, 360);

CPoint ContentsEntry(int entry)
{
    return CPoint(906, entry == 12 ? 643 : 95 + 42 * entry + 17);
}

// One game serves every case. Each case begins as the new game began: the story, the symbols and the
// difficulty it had, the HUD in play (a case's own guide may be left open) and no tutorial showing.
class GuidePanelTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_Game = std::make_unique<mvtest::CDemoGame>();
        s_Game->AskForWindow();
        s_Started = s_Game->Start();
        const game::CProfileSettings* profile = game::CProfileManager::Instance()->GetCurrentSettings();
        if (profile)
            s_Start = *profile;
    }
    static void TearDownTestSuite() { s_Game.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Started) << "the demo game did not start";
        m_Profile = game::CProfileManager::Instance()->GetCurrentSettings();
        ASSERT_NE(m_Profile, nullptr);
        m_Profile->mainStoryCompleted = s_Start.mainStoryCompleted;
        m_Profile->counters[3] = s_Start.counters[3];
        m_Profile->difficulty = s_Start.difficulty;
        if (Hud().GetState() == CGameHud::StateGuide)
            Hud().PopState();
        if (m_Game.Window()->GetTutorialStep() >= 0)
            m_Game.Window()->SkipTutorial();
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

    // The pixels of `area` darker than the page's paper: words and lines drawn there.
    int CountInk(const std::vector<uint32_t>& pixels, uint32_t width, const mv::core::CRect& area)
    {
        int ink = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                ink += Brightness(m_Game.PixelAt(pixels, width, x, y)) < 160 ? 1 : 0;
        return ink;
    }

    // The brightness (the mean of red, green and blue) of the darkest pixel of `area`.
    int Darkest(const std::vector<uint32_t>& pixels, uint32_t width, const mv::core::CRect& area)
    {
        int darkest = 255;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                darkest = std::min(darkest, Brightness(m_Game.PixelAt(pixels, width, x, y)));
        return darkest;
    }

    static int Brightness(uint32_t pixel)
    {
        return int(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
    }

    // Where cards once misled: the eight queens off their board's squares, the planks' red one as a
    // mouse pointer, the pump that makes water flow again without its wheel or any water.
    void ExpectTheDrawnPictures(const std::vector<uint32_t>& pixels, uint32_t width, int32_t page)
    {
        struct SPoint
        {
            const char* what;
            int32_t page;
            CPoint point;
            bool (*expected)(uint32_t pixel);
        };
        const auto red = [](uint32_t pixel)
        { return int((pixel >> 16) & 0xFF) > int((pixel >> 8) & 0xFF) + 80; };
        const auto blue = [](uint32_t pixel) { return int(pixel & 0xFF) > int((pixel >> 16) & 0xFF) + 60; };
        const auto brass = [](uint32_t pixel)
        { return int((pixel >> 16) & 0xFF) > int(pixel & 0xFF) + 30 && ((pixel >> 16) & 0xFF) > 150; };
        // The queens' board lies at (20, 40) of the gear loft's first card, 112 square, its squares
        // 11.76 wide and 10.92 high from 8.96 in; the queens stand row by row in columns 1 5 8 6 3 7 2 4.
        std::vector<SPoint> points;
        const int columns[] = {1, 5, 8, 6, 3, 7, 2, 4};
        for (int row = 0; row < 8; ++row)
            points.push_back({"a queen on its square", 39,
                              CPoint(299 + 20 + int(14.84f + 11.76f * float(columns[row] - 1)),
                                     96 + 40 + int(14.42f + 10.92f * float(row))),
                              red});
        points.push_back({"the red plank out of the crate", 40, CPoint(300 + 290, 373 + 88), red});
        points.push_back({"the pump's wheel on its axle", 47, CPoint(729 + 115 + 14, 373 + 101), brass});
        points.push_back({"water under the pump's spout", 47, CPoint(729 + 146, 373 + 140), blue});
        for (const SPoint& point : points)
        {
            if (point.page != page)
                continue;
            const uint32_t pixel = m_Game.PixelAt(pixels, width, point.point.x, point.point.y);
            EXPECT_TRUE(point.expected(pixel)) << point.what << " at " << point.point.x << ", "
                                               << point.point.y << ": " << std::hex << pixel;
        }
    }

    static std::unique_ptr<mvtest::CDemoGame> s_Game;
    static bool s_Started;
    static game::CProfileSettings s_Start;
    mvtest::CDemoGame& m_Game = *s_Game;
    game::CProfileSettings* m_Profile = nullptr;
};

std::unique_ptr<mvtest::CDemoGame> GuidePanelTest::s_Game;
bool GuidePanelTest::s_Started = false;
game::CProfileSettings GuidePanelTest::s_Start;

// The demo's chapters each fill one spread, the workshop hall's ten (one for the hall, one a room):
// the next spread is the next chapter's first, and it must be open. The workshop hall's last spread
// is the last before the chapters that open later.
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
    const SCase cases[] = {{47, false, 0, 1, true},  {42, false, 24, 1, false}, {42, true, 0, 1, true},
                           {64, true, 0, 1, true},   {74, true, 0, 1, false},   {42, false, 25, 1, true},
                           {74, false, 25, 1, true}, {42, false, 34, 2, false}, {42, false, 35, 2, true},
                           {80, true, 35, 1, false}, {41, false, 0, 1, true},   {55, false, 0, 1, true}};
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
    for (const SCase& test : {SCase{0, 1}, SCase{7, 33}, SCase{6, 55}, SCase{11, 80}, SCase{3, 25}})
    {
        ASSERT_TRUE(guide.OnMouseDown(kBack) || guide.GetPage() == 0);
        ASSERT_EQ(guide.GetPage(), 0);
        EXPECT_TRUE(guide.OnMouseDown(ContentsEntry(test.entry)));
        EXPECT_EQ(guide.GetPage(), test.page) << test.entry;
        EXPECT_FALSE(guide.IsLockedDialog());
    }
    EXPECT_EQ(guide.GetPageNumber(0), u"- 7 -") << "the book's fourth spread";
    EXPECT_TRUE(guide.OnMouseDown(kNext));
    EXPECT_EQ(guide.GetPage(), 43) << "the attic's one spread turns on to level 2's toolbox";
    EXPECT_EQ(guide.GetPageNumber(1), u"- 10 -");
    EXPECT_TRUE(guide.OnMouseDown(kNext));
    EXPECT_EQ(guide.GetPage(), 47) << "the toolbox, then the yard";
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
    {
        // The dialog says one thing and has one button: its frame is one dark board, without a pale
        // title band across its top, from its rounded top down to its words (the box is 400 by 300 in
        // the middle of the screen, its words from 70 down; beside x 650 only plain page lies behind).
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
            [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
        const int board = Brightness(m_Game.PixelAt(pixels, width, 650, 420));
        for (int y = 246; y < 300; y += 8)
            EXPECT_NEAR(Brightness(m_Game.PixelAt(pixels, width, 650, y)), board, 8) << y;
    }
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
    for (int i = 0; i < 10; ++i)
        guide.OnMouseDown(kNext);
    EXPECT_EQ(guide.GetSymbolPage(), 8);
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
    EXPECT_EQ(guide.GetSymbolPage(), 8) << "the section opens where it was left";
    for (int i = 0; i < 8; ++i)
        guide.OnMouseDown(kPrev);
    ASSERT_EQ(guide.GetSymbolPage(), 0);
    EXPECT_TRUE(guide.CanGoPrev()) << "the first symbols spread has its way back too";
    ASSERT_TRUE(guide.OnMouseDown(kPrev));
    EXPECT_FALSE(guide.IsSymbolsSection());
    EXPECT_EQ(guide.GetPage(), 0) << "back to the contents the section was opened from";
    guide.OnMouseDown(ContentsEntry(0));
    guide.OnMouseDown(kBookmark);
    ASSERT_TRUE(guide.OnMouseDown(kPrev));
    EXPECT_EQ(guide.GetPage(), 1) << "back to the chapter's spread the section was opened from";
}

// Every way back is a button drawn where it takes the click: to the contents from any spread, and
// in the symbols section back to the spread that was open; so is a spread's bookmark to the symbols.
TEST_F(GuidePanelTest, TheWaysBackAreButtonsAPlayerSees)
{
    struct SCase
    {
        const char* view;
        uint32_t page;
        bool symbols;
        CPoint button;
        bool drawn;
    };
    const SCase cases[] = {
        {"a spread, to the contents", 40, false, kBack, true},
        {"the symbols, to the contents", 40, true, kBack, true},
        {"the symbols, to the spread", 40, true, kSymbolsExit, true},
        {"the symbols from the contents, to the contents", 0, true, kBack, true},
        {"the symbols from the contents have no spread to go back to", 0, true, kSymbolsExit, false},
        {"a spread has no way out of the symbols", 40, false, kSymbolsExit, false},
        {"a spread, to the symbols by its bookmark", 40, false, kBookmark, true},
        {"the symbols have no bookmark to themselves", 40, true, kBookmark, false}};
    for (const SCase& test : cases)
    {
        CGuidePanel guide;
        ASSERT_TRUE(LoadPages(guide, test.page, 0));
        guide.OnMouseDown(kGuideButton);
        if (test.symbols)
            guide.OnMouseDown(test.page == 0 ? ContentsEntry(12) : kBookmark);
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
            [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
        const uint32_t page = m_Game.PixelAt(pixels, width, kPlainPage.x, kPlainPage.y);
        // The button's face left of its label, near its left edge; the bookmark below its symbol.
        const CPoint face = test.button == kBack       ? CPoint(303, 48)
                            : test.button == kBookmark ? CPoint(1140, 300)
                                                       : CPoint(806, 48);
        EXPECT_EQ(m_Game.PixelAt(pixels, width, face.x, face.y) != page, test.drawn) << test.view;
    }
}

// A symbol shows on its card once found; a symbol still to be found has a card that says so and
// where to look, so that no spread of the section stands blank, whatever the count.
TEST_F(GuidePanelTest, EverySymbolsSpreadShowsItsSymbolsOrWhereToLook)
{
    const mvtest::CDemoPictures pictures;
    const mvtest::CGuideSpreadCheck check(pictures);
    for (const uint16_t found : {uint16_t(0), uint16_t(5)})
    {
        SetProgress(false, found, 1);
        CGuidePanel guide;
        guide.OnMouseDown(kGuideButton);
        ASSERT_TRUE(guide.OnMouseDown(ContentsEntry(12)));
        for (int page = 0; page <= CGuidePanel::kLastSymbolPage; ++page)
        {
            ASSERT_EQ(guide.GetSymbolPage(), page);
            uint32_t width = 0;
            uint32_t height = 0;
            const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
                [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
            for (int slot = 0; slot < CGuidePanel::kSlotCount && 4 * page + slot < 35; ++slot)
            {
                const int symbol = 4 * page + slot + 1;
                check.ExpectCard(m_Game, pixels, width, guide, slot);
                EXPECT_EQ(guide.GetPictureName(slot) == "guide_symbol_not_found", symbol > found)
                    << "symbol " << symbol << " of " << found << " found";
            }
            guide.OnMouseDown(kNext);
        }
    }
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
// next chapter's first, so that no spread stands blank. A few cards are read on the drawn frame where
// their picture was once misleading.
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
        for (bool more = true;
             more && guide.GetPage() >= kFirstPages[chapter] && guide.GetPage() < kEndPages[chapter];)
        {
            uint32_t width = 0;
            uint32_t height = 0;
            const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
                [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
            check.Expect(m_Game, pixels, width, guide);
            ExpectTheDrawnPictures(pixels, width, guide.GetPage());
            more = guide.CanGoNext();
            guide.OnMouseDown(kNext);
        }
    }
    EXPECT_FALSE(guide.CanGoNext()) << "the secret chapter ends the book";
}

// Cards that once drew a stand-in for what their words name: the shed's lock as a crate, the secret
// room's music box as a chest; and the music box and the lock the rooms themselves show.
TEST_F(GuidePanelTest, TheCardsDrawWhatTheirWordsName)
{
    const struct
    {
        const char* path;
        const char* drawn;
        const char* standIn;
    } cards[] = {{"textures/hud/guide_page_219.png", "padlock", "crate"},
                 {"textures/hud/guide_page_319.png", "music_box", "chest"}};
    const mvtest::CDemoPictures pictures;
    for (const auto& card : cards)
    {
        const auto scene =
            std::find_if(pictures.Scenes().begin(), pictures.Scenes().end(),
                         [&](const mvtest::CDemoPictures::SScene& s) { return s.path == card.path; });
        ASSERT_NE(scene, pictures.Scenes().end()) << card.path;
        const auto shaped = [&](const char* shape)
        {
            return std::count_if(scene->things.begin(), scene->things.end(),
                                 [&](const mvtest::CDemoPictures::SThing& thing)
                                 { return thing.shape == shape; });
        };
        EXPECT_EQ(shaped(card.drawn), 1) << card.path << " \"" << scene->title.text << "\"";
        EXPECT_EQ(shaped(card.standIn), 0) << card.path << " \"" << scene->title.text << "\"";
    }
    EXPECT_EQ(pictures.ItemShapeOf("textures/bonus/music_box.png"), "music_box");
    // The lock the card shows is the one the shed's drawer shows.
    std::smatch lock;
    const std::string quest = mvtest::ReadSourceFile("demo/game/properties/quest.xml");
    ASSERT_TRUE(std::regex_search(quest, lock, std::regex("id=\"drawer_lock\"[^>]*image_id=\"([^\"]+)\"")));
    EXPECT_EQ(pictures.ItemShapeOf(pictures.PathOf(lock[1])), "padlock");
}

// The shed's card shows the cupboard the shed shows: the shape the shed paints where its popup's area
// lies, named in the card's words as the popup's title names it, and no drawer in either.
TEST_F(GuidePanelTest, TheShedsCardDrawsAndNamesTheShedsCupboard)
{
    const mvtest::CDemoPictures pictures;
    const auto scene = [&](const std::string& path) -> const mvtest::CDemoPictures::SScene*
    {
        for (const mvtest::CDemoPictures::SScene& s : pictures.Scenes())
            if (s.path == path)
                return &s;
        ADD_FAILURE() << path << " is no picture";
        return nullptr;
    };
    const mvtest::CDemoPictures::SScene* card = scene("textures/hud/guide_page_218.png");
    const mvtest::CDemoPictures::SScene* shed = scene("textures/scenes/l2_shed.jpg");
    const mvtest::CDemoPictures::SScene* popup = scene("textures/scenes/l2_shed_drawer.jpg");
    ASSERT_TRUE(card && shed && popup);
    // The middle of the popup's area, from its first and third corners.
    std::smatch corners;
    const std::string quest = mvtest::ReadSourceFile("demo/game/properties/quest.xml");
    ASSERT_TRUE(
        std::regex_search(quest, corners,
                          std::regex("id=\"area_drawer\"[^>]*>\\s*<point offset=\"(\\d+) (\\d+)\"/><point "
                                     "[^>]*/><point offset=\"(\\d+) (\\d+)\"")));
    const int x = (std::stoi(corners[1]) + std::stoi(corners[3])) / 2;
    const int y = (std::stoi(corners[2]) + std::stoi(corners[4])) / 2;
    std::string shown;
    for (const mvtest::CDemoPictures::SThing& thing : shed->things)
        if (thing.box.Contains(x, y))
            shown = thing.shape;
    ASSERT_FALSE(shown.empty()) << "the shed paints nothing at " << x << ", " << y;
    const auto drawn = [&](const std::string& shape)
    {
        return std::count_if(card->things.begin(), card->things.end(),
                             [&](const mvtest::CDemoPictures::SThing& thing)
                             { return thing.shape == shape; });
    };
    EXPECT_EQ(drawn(shown), 1) << "the card draws no " << shown;
    EXPECT_EQ(drawn("drawer"), 0);
    const auto lower = [](std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    const std::string name = lower(popup->title.text.substr(popup->title.text.rfind(' ') + 1));
    std::string words;
    for (const std::string& line : pictures.Lines(card->path))
        words += lower(line) + " ";
    EXPECT_NE(words.find(name), std::string::npos) << "the card's words name no " << name << ": " << words;
    EXPECT_EQ(words.find("drawer"), std::string::npos) << words;
}

// The workshop hall's spreads each name the room their puzzles are in, as the hall's notice board
// promises.
TEST_F(GuidePanelTest, EachWorkshopSpreadNamesItsRoom)
{
    const char16_t* const rooms[] = {u"In the hall: the doors and the lamps",
                                     u"Door 1: the music room",
                                     u"Door 2: the clock room",
                                     u"Door 3: the conservatory",
                                     u"Door 4: the study",
                                     u"Door 5: the games room",
                                     u"Door 6: the gear loft",
                                     u"Door 7: the storeroom",
                                     u"Door 8: the cellar",
                                     u"Door 9: the strongroom"};
    CGuidePanel guide;
    guide.OnMouseDown(kGuideButton);
    ASSERT_TRUE(guide.OnMouseDown(ContentsEntry(7)));
    for (const char16_t* room : rooms)
    {
        EXPECT_EQ(guide.GetSpreadHeading(), room) << guide.GetPage();
        guide.OnMouseDown(kNext);
    }
    ASSERT_TRUE(LoadPages(guide, 43, 0));
    EXPECT_EQ(guide.GetSpreadHeading(), u"") << "a spread of one place needs no heading";

    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(LoadPages(guide, 39, 0));
    const std::vector<uint32_t> withHeading = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
    EXPECT_GT(CountInk(withHeading, width, mv::core::CRect(726, 30, 380, 40)), 100) << "the heading is drawn";
}

// The contents: the chapters in the story's order by names that do not collide, those still locked
// faded, and on the left page how the guide is used.
TEST_F(GuidePanelTest, TheContentsShowTheStorysChaptersAndWhichAreLocked)
{
    const char16_t* const titles[] = {u"The garden",      u"The hall",          u"The cabinet",
                                      u"The attic",       u"The toolbox",       u"The yard",
                                      u"The shed",        u"The workshop hall", u"The laboratory",
                                      u"The observatory", u"The map",           u"The secret chapter"};
    CGuidePanel guide;
    guide.OnMouseDown(kGuideButton);
    for (int chapter = 0; chapter < 12; ++chapter)
    {
        ASSERT_TRUE(LoadPages(guide, uint32_t(kFirstPages[chapter]), 0));
        EXPECT_EQ(guide.GetChapterTitle(), titles[chapter]) << chapter;
    }

    struct SCase
    {
        bool completed;
        uint16_t symbols;
        bool faded[12];
    };
    const SCase cases[] = {
        {false, 0, {false, false, false, false, false, false, false, false, true, true, true, true}},
        {true, 0, {false, false, false, false, false, false, false, false, false, false, false, true}},
        {false, 25, {false, false, false, false, false, false, false, false, true, true, true, false}},
        {true, 35, {}}};
    for (const SCase& test : cases)
    {
        SetProgress(test.completed, test.symbols, 1);
        CGuidePanel contents;
        contents.OnMouseDown(kGuideButton);
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
            [&](mv::graphics::CRenderer& renderer) { contents.Render(renderer); }, width, height);
        for (int entry = 0; entry < 12; ++entry)
        {
            const CPoint centre = ContentsEntry(entry);
            const int darkest =
                Darkest(pixels, width, mv::core::CRect(centre.x - 150, centre.y - 12, 300, 24));
            EXPECT_EQ(darkest > 120, test.faded[entry])
                << "entry " << entry << " darkest " << darkest << ", story " << test.completed << ", symbols "
                << test.symbols;
        }
        EXPECT_GT(CountInk(pixels, width, mv::core::CRect(300, 90, 370, 420)), 2000)
            << "the left page says how the guide is used";
    }
}

// The book's pages: the close button inside the book's corner, the right-hand cards and page number
// level with the left-hand ones, and no pale band across the pages.
TEST_F(GuidePanelTest, TheSpreadsPagesStandLevel)
{
    CGuidePanel guide;
    ASSERT_TRUE(LoadPages(guide, 1, 0));
    guide.OnMouseDown(kGuideButton);
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { guide.Render(renderer); }, width, height);
    const uint32_t page = m_Game.PixelAt(pixels, width, kPlainPage.x, kPlainPage.y);
    // The first row from `fromY` on where anything but the plain page shows within 20 of `x`.
    const auto firstRowOff = [&](int x, int fromY, int toY)
    {
        for (int y = fromY; y < toY; ++y)
        {
            for (int dx = -20; dx <= 20; ++dx)
            {
                if (m_Game.PixelAt(pixels, width, x + dx, y) != page)
                    return y;
            }
        }
        return -1;
    };
    struct SPair
    {
        const char* what;
        int leftX;
        int rightX;
        int fromY;
        int toY;
    };
    const SPair pairs[] = {{"the upper cards", 489, 916, 80, 130},
                           {"the lower cards", 490, 919, 355, 400},
                           {"the page numbers", 500, 900, 650, 700}};
    for (const SPair& pair : pairs)
    {
        const int left = firstRowOff(pair.leftX, pair.fromY, pair.toY);
        EXPECT_NE(left, -1) << pair.what;
        EXPECT_EQ(firstRowOff(pair.rightX, pair.fromY, pair.toY), left) << pair.what;
    }
    EXPECT_EQ(m_Game.PixelAt(pixels, width, 700, 200), m_Game.PixelAt(pixels, width, 700, 500))
        << "the gutter's colour from top to bottom";
    const uint32_t corner = m_Game.PixelAt(pixels, width, 683, 3);
    for (const int x : {1160, 1250})
        EXPECT_EQ(m_Game.PixelAt(pixels, width, x, 3), corner) << x << ": the close button runs off the top";
    EXPECT_NE(m_Game.PixelAt(pixels, width, 1160, 44), page) << "the close button in the book's corner";
    EXPECT_TRUE(guide.OnMouseDown(CPoint(1360, 2))) << "the corner's margin takes the click";
    EXPECT_FALSE(guide.IsOpen());
}

// After a click that takes away what the pointer was over (the locked page's dialog, the book), the
// pointer shows at once what lies under it now, before the mouse moves again.
TEST_F(GuidePanelTest, ThePointerFollowsWhatTheGuideLeavesUnderIt)
{
    SetProgress(false, 0, 1);
    m_Game.PlayUntilIdle();
    mv::gui::CCursorManager& cursors = mv::gui::CCursorManager::Instance();
    m_Game.PlayerClick(kGuideButton.x, kGuideButton.y);
    game::CGuidePanel& guide = *Hud().GetGuide();
    ASSERT_TRUE(guide.IsOpen());
    m_Game.PlayerClick(ContentsEntry(9).x, ContentsEntry(9).y);
    ASSERT_TRUE(guide.IsLockedDialog());
    const CPoint ok(683, 768 - 290);
    m_Game.PlayerMove(ok.x, ok.y);
    m_Game.Step(20);
    ASSERT_EQ(cursors.GetCursor(), mv::gui::CURSOR_HAND) << "over the dialog's button";
    m_Game.PlayerClick(ok.x, ok.y);
    ASSERT_FALSE(guide.IsLockedDialog());
    EXPECT_EQ(cursors.GetCursor(), mv::gui::CURSOR_ARROW) << "the contents' fold lies under it";

    m_Game.PlayerMove(kClose.x, kClose.y);
    m_Game.Step(20);
    ASSERT_EQ(cursors.GetCursor(), mv::gui::CURSOR_HAND) << "over the close button";
    m_Game.PlayerClick(kClose.x, kClose.y);
    ASSERT_FALSE(guide.IsOpen());
    const int32_t afterClose = cursors.GetCursor();
    m_Game.PlayerMove(kClose.x + 1, kClose.y + 1);
    m_Game.Step(20);
    EXPECT_EQ(afterClose, cursors.GetCursor()) << "the scene's pointer where the close button was";
    EXPECT_NE(afterClose, mv::gui::CURSOR_HAND);
}

} // namespace
