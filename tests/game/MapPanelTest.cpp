// The map panel on the demo game's data: its places, travel between them, its saved block.
#include "game/shell/hud/MapPanel.h"
#include "core/Point.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/ArrowWay.h"
#include "tests/game/DemoGame.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using game::CGameHud;
using game::CMapPanel;
using mv::core::CPoint;

// Screen points of the demo's place pictures on the first page and of the map button.
const CPoint kGarden(386, 229);
const CPoint kLaboratory(360, 504);
const CPoint kObservatory(799, 211);
// The closed map takes a press only at this button point. The three place points hit only while
// the map is open on its first page, and the garden, laboratory and observatory there are places
// 0, 2 and 3.
const CPoint kMapButton(100, 740);

// Each test gets a fresh demo game started in a window, and a map panel built on that game's scene
// stack. The panel's places, symbols and visited flags therefore start from the demo's data, with
// no earlier play.
class MapPanelTest : public ::testing::Test
{
protected:
    // The order matters. The window is asked for before Start, and Init needs the started window's
    // scene stack. If Start fails, the fatal assertion ends SetUp before Init and the test body
    // does not run.
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        m_Map.Init(&m_Game.Window()->GetSceneStack(), nullptr);
    }

    CGameHud& Hud() { return m_Game.Window()->GetHud(); }

    std::string MainScene()
    {
        // Returns an empty string when the main view holds no scene, so callers can compare names
        // without checking for null.
        const qe::CScene* scene = m_Game.Window()->GetSceneStack().GetMainView().GetScene();
        return scene ? scene->GetName().CStr() : "";
    }

    std::vector<uint8_t> Saved() const
    {
        // The panel writes its block into a 200-byte buffer. Only the GetPosition bytes actually
        // written are kept, which is 94 for the demo's data, so the tests see exactly the saved
        // block.
        qe::CStateBuffer buffer;
        buffer.Allocate(200);
        m_Map.Save(buffer);
        return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
    }

    mvtest::CDemoGame m_Game;
    CMapPanel m_Map;
};

// HOUSE_ENTER, the garden, is place 0 on page 0 and is visited from the start. Opening a scene
// that is a place marks it visited and makes it current. POKER_MEDIUM_DARK is place 2 on page 5,
// so it also moves the current page to 5.
TEST_F(MapPanelTest, TheGardenIsVisitedFromTheStartAndScenesThatArePlacesAreMarked)
{
    const game::CMapPage& first = m_Map.GetPage(0);
    EXPECT_EQ(first.placeCount, 7u);
    EXPECT_STREQ(first.places[0].name.CStr(), "HOUSE_ENTER");
    EXPECT_TRUE(first.places[0].visited);
    EXPECT_FALSE(first.places[2].visited);
    EXPECT_EQ(m_Map.GetSaveSize(), 94u);

    m_Map.OnSceneOpened("LABORATORY");
    EXPECT_TRUE(m_Map.GetPage(0).places[2].visited);
    EXPECT_EQ(m_Map.GetCurrentPlace(), 2u);
    m_Map.OnSceneOpened("POKER_MEDIUM_DARK");
    EXPECT_EQ(m_Map.GetCurrentPage(), 5u);
    EXPECT_EQ(m_Map.GetCurrentPlace(), 2u);
    EXPECT_TRUE(m_Map.GetPage(5).places[2].visited);
    // l1_mailbox matches no place, so page 5 and place 2 stay as POKER_MEDIUM_DARK left them.
    m_Map.OnSceneOpened("l1_mailbox");
    EXPECT_EQ(m_Map.GetCurrentPage(), 5u) << "a scene that is no place changes nothing";
}

TEST_F(MapPanelTest, SymbolsComeFromTheSymbolsFileAndCountDownWhenTaken)
{
    // symbolsLeft counts the symbols still lying in a place, and -1 marks a place that has none at
    // all, such as the garden. Taking one in the laboratory drops its 1 to 0. Taking one in the
    // hall counts down the hall, place 1, and leaves the observatory, place 3, at 1.
    EXPECT_EQ(m_Map.GetPage(0).places[2].symbolsLeft, 1);
    EXPECT_EQ(m_Map.GetPage(0).places[3].symbolsLeft, 1);
    EXPECT_EQ(m_Map.GetPage(0).places[1].symbolsLeft, 1) << "the hall's symbol lies on the story's way";
    EXPECT_EQ(m_Map.GetPage(0).places[0].symbolsLeft, -1);
    m_Map.OnSpecialObjectTaken("LABORATORY");
    EXPECT_EQ(m_Map.GetPage(0).places[2].symbolsLeft, 0);
    m_Map.OnSpecialObjectTaken("HALL");
    EXPECT_EQ(m_Map.GetPage(0).places[3].symbolsLeft, 1);
    EXPECT_EQ(m_Map.GetPage(0).places[1].symbolsLeft, 0);
}

// An arrow turns to the next page only where the game links the pages and the player can travel to
// a place there: in level 2, between the workshop's page and the riverside's, once the quay is
// visited.
TEST_F(MapPanelTest, ThePageArrowsLeadOnlyWhereTheGameAllows)
{
    // SEWAGE is a place on page 1. Page 1 is not linked back to page 0, so no left arrow shows
    // even though the visited garden lies there.
    m_Map.OnSceneOpened("SEWAGE");
    EXPECT_FALSE(m_Map.CanGoLeft())
        << "page 1 does not lead back to page 0, though the garden there is reachable";
    // In level 2 the map's pages are that level's, and each opened place moves the shown page to
    // its own, as QUAY does to page 2.
    ASSERT_TRUE(m_Game.Window()->StartLevel("level_2", "DOC_OFFICE"));
    m_Map.OnSceneOpened("DOC_OFFICE");
    EXPECT_FALSE(m_Map.CanGoRight()) << "the quay is not visited yet";
    m_Map.OnSceneOpened("QUAY");
    EXPECT_EQ(m_Map.GetShownPage(), 2u);
    EXPECT_TRUE(m_Map.CanGoLeft());
    EXPECT_FALSE(m_Map.CanGoRight());
    // GARDEN here lies on the page before the quay's, so the right arrow now leads to the visited
    // quay. No left arrow shows, because the page before belongs to level 1.
    m_Map.OnSceneOpened("GARDEN");
    EXPECT_TRUE(m_Map.CanGoRight());
    EXPECT_FALSE(m_Map.CanGoLeft()) << "the cottage's places lie in the level before";
}

// Drawn, the arrows point the ways they turn the pages (read inside their badges).
TEST_F(MapPanelTest, ThePageArrowsPointTheWaysTheyTurn)
{
    ASSERT_TRUE(m_Game.Window()->StartLevel("level_2", "DOC_OFFICE"));
    m_Map.OnSceneOpened("QUAY");
    m_Map.OnMouseDown(kMapButton);
    ASSERT_TRUE(m_Map.IsOpen());
    // Renders only the map into a captured frame and reads which way the arrow drawn inside `box`
    // points.
    const auto way = [&](const mv::core::CRect& box)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = m_Game.CaptureDrawing(
            [&](mv::graphics::CRenderer& renderer) { m_Map.Render(renderer); }, width, height);
        const auto pixel = [&](int x, int y) { return m_Game.PixelAt(frame, width, x, y); };
        return std::string(mvtest::ArrowWayName(mvtest::ReadArrowWay(pixel, box)));
    };
    ASSERT_TRUE(m_Map.CanGoRight());
    EXPECT_EQ(way(mv::core::CRect(913, 23, 70, 43)), "right");
    // Opening the map shows a page before the quay's, so its right arrow is live. Presses at (948,
    // 45) fall inside the right badge (913 to 983 across, 23 to 66 down) and turn one page each
    // until page 2, where only the left arrow leads on.
    for (int page = m_Map.GetShownPage(); page < 2; ++page)
        m_Map.OnMouseDown(CPoint(948, 45));
    ASSERT_TRUE(m_Map.CanGoLeft());
    EXPECT_EQ(way(mv::core::CRect(371, 22, 72, 31)), "left");
}

TEST_F(MapPanelTest, TheMapOpensFromItsButtonAndTravelsToAVisitedPlace)
{
    m_Map.OnSceneOpened("LABORATORY");
    // The closed panel returns false for any press off its button, so the press goes on to later
    // handlers.
    EXPECT_FALSE(m_Map.OnMouseDown(CPoint(600, 400))) << "the closed map takes only its button";
    EXPECT_TRUE(m_Map.OnMouseMove(kMapButton));
    EXPECT_TRUE(m_Map.IsButtonHovered());
    ASSERT_TRUE(m_Map.OnMouseDown(kMapButton));
    EXPECT_TRUE(m_Map.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StateMap);
    EXPECT_EQ(m_Map.GetCurrentPlace(), 0u) << "the garden shown is the map's first place";

    // Over an unvisited place, neither a move nor a press is taken.
    EXPECT_FALSE(m_Map.OnMouseMove(kObservatory)) << "the observatory is not visited yet";
    EXPECT_FALSE(m_Map.OnMouseDown(kObservatory));
    // On its own place a press closes the map without a journey.
    EXPECT_TRUE(m_Map.OnMouseMove(kGarden));
    ASSERT_TRUE(m_Map.OnMouseDown(kGarden));
    EXPECT_FALSE(m_Map.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StatePlay);
    // 200 ms of play lets any scene change finish before the main view is read.
    m_Game.StepFor(200);
    EXPECT_EQ(MainScene(), "HOUSE_ENTER");

    m_Map.OnMouseDown(kMapButton);
    // Pressing the visited laboratory travels there. The scene changes within the 200 ms stepped,
    // and the current place follows to 2.
    EXPECT_TRUE(m_Map.OnMouseDown(kLaboratory));
    m_Game.StepFor(200);
    EXPECT_EQ(MainScene(), "LABORATORY");
    EXPECT_EQ(m_Map.GetCurrentPlace(), 2u);

    m_Map.OnMouseDown(kMapButton);
    EXPECT_TRUE(m_Map.OnMouseDown(kGarden));
    m_Game.StepFor(200);
    EXPECT_EQ(MainScene(), "HOUSE_ENTER");
    EXPECT_EQ(m_Map.GetCurrentPlace(), 0u);

    m_Map.OnMouseDown(kMapButton);
    EXPECT_TRUE(m_Map.OnMouseDown(CPoint(1330, 40))) << "the close area";
    EXPECT_FALSE(m_Map.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StatePlay);
}

TEST_F(MapPanelTest, OpeningCountsInTheProfileAndWaitsForItsTutorialStep)
{
    game::CProfileSettings* profile = game::CProfileManager::Instance()->GetCurrentSettings();
    ASSERT_NE(profile, nullptr);
    // counters[4] of the current profile counts map openings, so one press on the button raises it
    // by exactly 1.
    const uint16_t openings = profile->counters[4];
    m_Map.OnMouseDown(kMapButton);
    EXPECT_EQ(profile->counters[4], openings + 1);
    m_Map.OnMouseDown(CPoint(1330, 40));

    // Five ShowNextTutorial calls reach step 4, and the next line asserts that before the test
    // relies on it. At that step the button press is swallowed: the map stays shut and the count
    // stays the same.
    for (int i = 0; i < 5; ++i)
        m_Game.Window()->ShowNextTutorial();
    ASSERT_EQ(m_Game.Window()->GetTutorialStep(), 4);
    EXPECT_TRUE(m_Map.OnMouseDown(kMapButton)) << "the press is taken";
    EXPECT_FALSE(m_Map.IsOpen());
    EXPECT_EQ(profile->counters[4], openings + 1);
}

TEST_F(MapPanelTest, TheOpenMapDrawsItsPageWithTheVisitedPlacesAndTheTrail)
{
    m_Map.OnMouseDown(kMapButton);
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> open = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { m_Map.Render(renderer); }, width, height);
    // Open, the map's parchment covers (683, 600). Closed, the panel leaves that pixel opaque
    // black, as the last check expects.
    EXPECT_NE(m_Game.PixelAt(open, width, 683, 600), 0xFF000000u) << "the map's parchment";
    // The trail marker stands up and left of the garden's trail point.
    const uint32_t trail = m_Game.PixelAt(open, width, 300, 170);
    // A red channel above the green one tells the trail marker's colour. The pixel is printed in
    // hex on failure.
    EXPECT_GT((trail >> 16) & 0xFF, (trail >> 8) & 0xFF) << std::hex << trail;
    m_Map.OnMouseDown(CPoint(1330, 40));
    const std::vector<uint32_t> closed = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { m_Map.Render(renderer); }, width, height);
    EXPECT_EQ(m_Game.PixelAt(closed, width, 683, 600), 0xFF000000u);
}

TEST_F(MapPanelTest, TheSavedBlockHoldsThePageTheSymbolsAndTheVisitedMasks)
{
    // Opening the observatory and taking its one symbol makes place 3 visited with 0 symbols left,
    // as the block and the reload show below.
    m_Map.OnSceneOpened("OBSERVATORY");
    m_Map.OnSpecialObjectTaken("OBSERVATORY");
    const std::vector<uint8_t> bytes = Saved();
    // Byte 0 is the current page. Bytes 4 to 10 hold one symbol count per place of the first page,
    // with the garden's -1 stored as 0xFF. Byte 11 is that page's visited mask, one bit per place:
    // bit 0 the garden and bit 3 the observatory give 0b1001.
    ASSERT_EQ(bytes.size(), 94u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[4], 0xFF) << "the garden has no symbols";
    EXPECT_EQ(bytes[5], 1) << "the hall's symbol";
    EXPECT_EQ(bytes[6], 1);
    EXPECT_EQ(bytes[7], 0);
    EXPECT_EQ(bytes[11], 0b1001) << "garden and observatory";

    CMapPanel loaded;
    qe::CStateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_TRUE(loaded.GetPage(0).places[3].visited);
    EXPECT_FALSE(loaded.GetPage(0).places[2].visited);
    EXPECT_EQ(loaded.GetPage(0).places[3].symbolsLeft, 0);
    EXPECT_EQ(loaded.GetPage(0).places[0].symbolsLeft, -1);
}

TEST_F(MapPanelTest, ALoadRefusesAPageBeyondTheSeventhAndAShortBlock)
{
    mvtest::CLogCapture log;
    std::vector<uint8_t> bytes = Saved();
    // Page 7 lies past the last page, 6, so the load is refused. A reader over only 50 of the 94
    // bytes is refused as well. Neither refusal changes the fresh panel's page 0, and the full
    // block with page 6 then loads.
    bytes[0] = 7;
    CMapPanel loaded;
    qe::CStateReader badPage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(loaded.Load(badPage));
    bytes[0] = 6;
    qe::CStateReader shortBlock(bytes.data(), 50);
    EXPECT_FALSE(loaded.Load(shortBlock));
    EXPECT_EQ(loaded.GetCurrentPage(), 0u) << "a refused block changes nothing";
    qe::CStateReader good(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded.Load(good));
    EXPECT_EQ(loaded.GetCurrentPage(), 6u);
}

} // namespace
