// The notepad and the news button on the demo game's data, driven directly with points and a
// fixed time step.
#include "game/shell/hud/NotepadPanel.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/NewsButton.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "tests/game/DemoGame.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::CGameHud;
using game::CNewsButton;
using game::CNotepadPanel;
using mv::core::CPoint;

// Starts the demo game with a window, so the HUD and its state stack exist for the panels built in
// each test.
class NotepadPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
    }

    CGameHud& Hud() { return m_Game.Window()->GetHud(); }

    // Opened as the news button opens it: in the HUD's notepad state.
    void Open(CNotepadPanel& notepad)
    {
        // The state is pushed before the panel opens, so that closing the notepad has a state to
        // pop, which brings the HUD back to StatePlay.
        Hud().PushState(CGameHud::StateNotepad);
        notepad.Open();
    }

    mvtest::CDemoGame m_Game;
};

// Saves into a 100-byte buffer and keeps only the bytes written up to GetPosition. The notepad's
// block takes 75 of them.
std::vector<uint8_t> Saved(const CNotepadPanel& notepad)
{
    qe::CStateBuffer buffer;
    buffer.Allocate(100);
    notepad.Save(buffer);
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

// The notepad's block: the page byte, then the blob's count and the note bytes.
std::vector<uint8_t> Block(int8_t page, uint32_t count, int8_t fill)
{
    // The count's four bytes come low byte first, matching Save's layout with 70 at byte 1 and the
    // first note at byte 5; only counts below 256 fit this way. A fill of -1 becomes 0xFF, an
    // empty slot.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(page), static_cast<uint8_t>(count), 0, 0, 0};
    bytes.insert(bytes.end(), count, static_cast<uint8_t>(fill));
    return bytes;
}

TEST_F(NotepadPanelTest, ThreeNotesOpenOnTheThirdWithItsPageNumbers)
{
    CNotepadPanel notepad;
    for (const char* note : {"70", "71", "72"})
        notepad.AddNote(note);
    EXPECT_EQ(notepad.GetNote(0), 70);
    EXPECT_EQ(notepad.GetNote(2), 72);
    EXPECT_EQ(notepad.GetNote(3), -1);
    Open(notepad);
    EXPECT_TRUE(notepad.IsOpen());
    // Opening shows the newest note, index 2 of three.
    EXPECT_EQ(notepad.GetPage(), 2);
    EXPECT_EQ(notepad.GetPageNumber(0), u"- 5 -");
    EXPECT_EQ(notepad.GetPageNumber(1), u"- 6 -");
}

TEST_F(NotepadPanelTest, TheCornersTurnToNotesThatExist)
{
    CNotepadPanel notepad;
    for (const char* note : {"70", "71", "72"})
        notepad.AddNote(note);
    Open(notepad);
    // x 1000 is on the right page and x 400 on the left page. A move over the open panel returns
    // true even when no corner shows.
    EXPECT_TRUE(notepad.OnMouseMove(CPoint(1000, 300)));
    EXPECT_FALSE(notepad.IsCornerRightShown()) << "the newest note is the last one";
    EXPECT_TRUE(notepad.OnMouseMove(CPoint(400, 300)));
    EXPECT_TRUE(notepad.IsCornerLeftShown());
    EXPECT_TRUE(notepad.OnMouseDown(CPoint(400, 300)));
    EXPECT_EQ(notepad.GetPage(), 1);
    notepad.OnMouseMove(CPoint(150, 300));
    EXPECT_FALSE(notepad.IsCornerLeftShown()) << "too near the edge";
    notepad.OnMouseMove(CPoint(400, 300));
    notepad.OnMouseDown(CPoint(400, 300));
    EXPECT_EQ(notepad.GetPage(), 0);
    notepad.OnMouseMove(CPoint(400, 300));
    EXPECT_FALSE(notepad.IsCornerLeftShown()) << "nothing before the first note";
    notepad.OnMouseMove(CPoint(1000, 300));
    EXPECT_TRUE(notepad.IsCornerRightShown());
    // A click with no corner shown is swallowed and changes nothing.
    notepad.OnMouseMove(CPoint(683, 20));
    // The press still returns true, so the click goes no further than the notepad.
    EXPECT_TRUE(notepad.OnMouseDown(CPoint(683, 20)));
    EXPECT_EQ(notepad.GetPage(), 0);
    EXPECT_TRUE(notepad.IsOpen());
}

TEST_F(NotepadPanelTest, AClickAtTheBottomOrOnCloseClosesAndPopsTheHudState)
{
    CNotepadPanel notepad;
    notepad.AddNote("70");
    Open(notepad);
    // A press at y 720 is at the bottom of the screen, which closes the panel and pops the HUD
    // state.
    EXPECT_TRUE(notepad.OnMouseDown(CPoint(300, 720)));
    EXPECT_FALSE(notepad.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StatePlay);
    EXPECT_FALSE(notepad.OnMouseDown(CPoint(300, 720))) << "a closed notepad takes nothing";

    Open(notepad);
    const mv::core::CRect close = notepad.GetCloseButton().rect;
    ASSERT_GT(close.width, 0);
    // The close button's right edge meets 1366, the design screen's width.
    EXPECT_EQ(close.x + close.width, 1366);
    notepad.OnMouseMove(CPoint(close.x + 5, 5));
    EXPECT_EQ(notepad.GetCloseButton().state, game::CStateButton::StateHovered);
    notepad.OnMouseDown(CPoint(close.x + 5, 5));
    EXPECT_FALSE(notepad.IsOpen());
    EXPECT_EQ(Hud().GetState(), CGameHud::StatePlay);
}

TEST_F(NotepadPanelTest, AFullNotepadOverwritesItsLastSlotAndRefusesIdsAboveOneHundredTwentySeven)
{
    mvtest::CLogCapture log;
    CNotepadPanel notepad;
    // Seventy-one notes with ids 0 to 70 fill the 70 slots, so page 69 is the last one. Id 70
    // overwrites slot 69, and id 2010, above 127, is refused with a log line.
    for (int i = 0; i < 71; ++i)
        notepad.AddNote(std::to_string(i % 100).c_str());
    EXPECT_EQ(notepad.GetPage(), 69);
    EXPECT_EQ(notepad.GetNote(68), 68);
    EXPECT_EQ(notepad.GetNote(69), 70) << "the 71st note replaces the 70th";
    notepad.AddNote("2010");
    EXPECT_EQ(notepad.GetNote(69), 70);
    EXPECT_NE(log.Text().find("Note 2010 not added"), std::string::npos);
}

TEST_F(NotepadPanelTest, TheSavedBlockIsThePageAndSeventyNoteBytes)
{
    CNotepadPanel notepad;
    notepad.AddNote("70");
    notepad.AddNote("71");
    const std::vector<uint8_t> bytes = Saved(notepad);
    // 75 bytes = 1 page byte + 4 count bytes + 70 note bytes. Byte 0 is page 1 (the newer note),
    // byte 1 is the count's low byte 70, byte 5 is the first note 70, and byte 7 is the unused
    // third slot at 0xFF.
    ASSERT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 70);
    EXPECT_EQ(bytes[5], 70);
    EXPECT_EQ(bytes[7], 0xFF);

    CNotepadPanel loaded;
    qe::CStateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(loaded.GetPage(), 1);
    EXPECT_EQ(loaded.GetNote(1), 71);
    EXPECT_EQ(loaded.GetNote(2), -1);
}

TEST_F(NotepadPanelTest, ALoadRefusesPagesNoteCountsAndIdsOutOfRange)
{
    struct SCase
    {
        std::vector<uint8_t> block;
        bool accepted;
    };
    // The cases accept page -1 with all slots empty, and page 69. They refuse page 70, page -2,
    // any count other than 70, a note byte of 200, and a three-byte block. A note byte of 127 is
    // accepted.
    std::vector<uint8_t> highNote = Block(0, 70, -1);
    highNote[5] = 200;
    std::vector<uint8_t> topNote = Block(0, 70, -1);
    topNote[5] = 127;
    const SCase cases[] = {
        {Block(-1, 70, -1), true}, {Block(69, 70, 5), true}, {Block(70, 70, 5), false},
        {Block(-2, 70, 5), false}, {Block(0, 69, 5), false}, {Block(0, 71, 5), false},
        {highNote, false},         {topNote, true},          {std::vector<uint8_t>(3, 0), false},
    };
    mvtest::CLogCapture log;
    for (const SCase& test : cases)
    {
        CNotepadPanel notepad;
        // Each panel starts with note 70, so a refused load can be seen to leave it in place.
        notepad.AddNote("70");
        qe::CStateReader reader(test.block.data(), static_cast<uint32_t>(test.block.size()));
        // The page byte is printed as signed, so -1 and -2 read as such in a failure message.
        EXPECT_EQ(notepad.Load(reader), test.accepted) << int(int8_t(test.block[0]));
        if (!test.accepted)
            EXPECT_EQ(notepad.GetNote(0), 70) << "a refused block leaves the notes alone";
    }
}

TEST_F(NotepadPanelTest, TheOpenNotepadDrawsItsPageAndTheNote)
{
    CNotepadPanel notepad;
    notepad.AddNote("70");
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { notepad.Render(renderer); }, width, height);
    // Opaque black at the centre means the closed panel drew nothing there.
    EXPECT_EQ(m_Game.PixelAt(pixels, width, 683, 384), 0xFF000000u) << "a closed notepad draws nothing";

    Open(notepad);
    pixels = m_Game.CaptureDrawing([&](mv::graphics::CRenderer& renderer) { notepad.Render(renderer); },
                                   width, height);
    // The note's paper, light and warm, around the screen's centre; the notepad's dark back at
    // its edge.
    const uint32_t paper = m_Game.PixelAt(pixels, width, 433, 544);
    // Red above 0xD0 and green above 0xC0 at this point mark the light, warm paper.
    EXPECT_GT((paper >> 16) & 0xFF, 0xD0u);
    EXPECT_GT((paper >> 8) & 0xFF, 0xC0u);
    // Near the bottom-left corner the notepad's back is drawn rather than the empty capture's
    // black.
    EXPECT_NE(m_Game.PixelAt(pixels, width, 40, 740), 0xFF000000u);
}

// The ivy creeping down the left page ends over the top of the note's left paper: the note lies over
// it, its frame's top edge drawn whole there as it is beside the ivy.
TEST_F(NotepadPanelTest, TheIvyLeavesTheNotesFrameWhole)
{
    CNotepadPanel notepad;
    notepad.AddNote("70");
    Open(notepad);
    uint32_t width = 0;
    uint32_t height = 0;
    const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
        [&](mv::graphics::CRenderer& renderer) { notepad.Render(renderer); }, width, height);
    // The left paper's frame runs along the row 204 to 207 from x 83 to 623; the ivy hangs from the
    // top of the screen over x 190 to 260, the frame clear of it at x 400.
    for (int y = 205; y <= 206; ++y)
        for (int x = 190; x < 260; ++x)
            EXPECT_EQ(m_Game.PixelAt(pixels, width, x, y), m_Game.PixelAt(pixels, width, 400, y))
                << "the frame's top edge at " << x << "," << y;
}

// --- The news button ---

TEST_F(NotepadPanelTest, ANewNoteAnimatesTheNewsButtonForItsTimeThenShowsNews)
{
    CNewsButton news;
    EXPECT_EQ(news.GetState(), CNewsButton::StateNormal);
    news.SetHasNews(true);
    EXPECT_EQ(news.GetState(), CNewsButton::StateNewMessage);
    // While the new-message animation runs, the button takes no hover.
    EXPECT_FALSE(news.OnMouseMove(CPoint(50, 700))) << "no hover while the note arrives";
    // Twenty-eight steps of 100 ms, 2800 ms of game time, still show the animation; one more step,
    // to 2900 ms, ends it. So the animation lasts more than 2800 ms and at most 2900 ms.
    for (int elapsed = 0; elapsed < 2800; elapsed += 100)
    {
        m_Game.Step(100);
        news.Update();
    }
    EXPECT_EQ(news.GetState(), CNewsButton::StateNewMessage);
    m_Game.Step(100);
    news.Update();
    EXPECT_EQ(news.GetState(), CNewsButton::StateNews);
    EXPECT_TRUE(news.OnMouseMove(CPoint(50, 700)));
    EXPECT_EQ(news.GetState(), CNewsButton::StateNewsHovered);
    EXPECT_TRUE(news.IsHovered());
    EXPECT_FALSE(news.OnMouseMove(CPoint(500, 300)));
    EXPECT_EQ(news.GetState(), CNewsButton::StateNews);
}

TEST_F(NotepadPanelTest, APressOnTheNewsButtonClearsTheNewsAndEntersTheNotepadState)
{
    CNewsButton news;
    news.SetHasNews(true);
    // A press away from the button returns false and keeps the news; (50, 700) is on the button.
    EXPECT_FALSE(news.OnMouseDown(CPoint(500, 300)));
    EXPECT_TRUE(news.OnMouseDown(CPoint(50, 700)));
    EXPECT_FALSE(news.HasNews());
    EXPECT_EQ(news.GetState(), CNewsButton::StateNormal);
    EXPECT_EQ(Hud().GetState(), CGameHud::StateNotepad);
}

TEST_F(NotepadPanelTest, TheNewsButtonIgnoresPressesDuringATutorialPopUp)
{
    CNewsButton news;
    // Two calls leave the tutorial at step 1 with its pop-up showing, so the press is ignored and
    // the HUD stays in play.
    m_Game.Window()->ShowNextTutorial();
    m_Game.Window()->ShowNextTutorial();
    ASSERT_EQ(m_Game.Window()->GetTutorialStep(), 1);
    EXPECT_FALSE(news.OnMouseDown(CPoint(50, 700)));
    EXPECT_EQ(Hud().GetState(), CGameHud::StatePlay);
}

TEST_F(NotepadPanelTest, TheNewsFlagIsSavedAndLoadedWithoutChangingThePicture)
{
    CNewsButton news;
    news.SetHasNews(true);
    qe::CStateBuffer buffer;
    buffer.Allocate(4);
    news.Save(buffer);
    // The flag takes four bytes. Loading brings back HasNews but leaves the picture at
    // StateNormal, and a reader with only two bytes fails.
    ASSERT_EQ(buffer.GetPosition(), 4u);
    CNewsButton loaded;
    qe::CStateReader reader(buffer.GetData(), 4);
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_TRUE(loaded.HasNews());
    EXPECT_EQ(loaded.GetState(), CNewsButton::StateNormal);
    qe::CStateReader shortReader(buffer.GetData(), 2);
    EXPECT_FALSE(loaded.Load(shortReader));
}

} // namespace
