// The HUD's speech bubble, inventory, item ring and hint button on the demo game's data.

#include "tests/game/DemoGame.h"

#include "anim/Clip.h"
#include "core/FontManager.h"
#include "core/Quad.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/InputRouter.h"
#include "platform/WindowsMessages.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CDemoGame;

// The demo game started in its garden, its opening lines spoken.
class HudPanelsTest : public ::testing::Test
{
protected:
    // Hiding the bubble after the opening lines gives each test an empty bubble and timings of its
    // own.
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        m_Game.PlayUntilIdle();
        Hud().GetReplicaBubble()->Hide();
    }

    game::CGameWindow& Window() { return *m_Game.Window(); }
    game::CGameHud& Hud() { return Window().GetHud(); }
    qe::CSceneObject* Object(const char* path) { return Window().GetLevel()->FindObjectByPath(path); }
    // A window message as the host receives it, at the window pixel over a design point.
    void Send(uint32_t message, uint32_t buttons, const CPoint& point)
    {
        // Send goes through the host's message path with a window pixel, unlike Move and Click,
        // and then steps one 20 ms frame.
        m_Game.SendMessage(message, buttons, m_Game.WindowPoint(point.x, point.y));
        m_Game.Step(20);
    }
    void Move(const CPoint& point)
    {
        m_Game.PlayerMove(point.x, point.y);
        m_Game.Step(20);
    }
    // Click does not step; the caller runs the frames.
    void Click(const CPoint& point) { m_Game.PlayerClick(point.x, point.y); }
    // The window pixel over a design point; 0 outside the window.
    uint32_t PixelAt(int x, int y)
    {
        uint32_t width = 0, height = 0;
        // A whole frame is captured on each call, so each read shows the latest drawing.
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        CPoint window;
        m_Game.App().GetInputRouter().GuiToScreen(window, CPoint(x, y));
        if (window.x < 0 || window.y < 0 || uint32_t(window.x) >= width || uint32_t(window.y) >= height)
            return 0;
        return pixels[size_t(window.y) * width + size_t(window.x)];
    }

    CDemoGame m_Game;
};

// Text builds a line of exactly length characters in five-letter words, every sixth one a space:
// Text(12) is "aaaaa aaaaa ", which gives the bubble spaces to break lines at.
std::u16string Text(size_t length)
{
    std::u16string text;
    for (size_t i = 0; i < length; ++i)
        text += i % 6 == 5 ? u' ' : u'a';
    return text;
}

// ---- Speech bubble ----

TEST_F(HudPanelsTest, AReplicaStaysFiftyMillisecondsACharacterAndAtLeastFiveSeconds)
{
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    const struct
    {
        size_t length;
        int32_t time;
    } cases[] = {{60, 5000}, {100, 5000}, {101, 5050}};
    for (const auto& c : cases)
    {
        bubble.SayText(Text(c.length).c_str());
        EXPECT_EQ(bubble.GetDisplayTime(), c.time) << c.length;
    }
    bubble.SayText(Text(60).c_str());
    // A 60-character line shows for 5000 ms: still up after 4980, gone after one more 20 ms frame,
    // with its text emptied.
    m_Game.StepFor(4980);
    EXPECT_TRUE(bubble.IsShowing());
    m_Game.Step(20);
    EXPECT_FALSE(bubble.IsShowing());
    EXPECT_EQ(bubble.GetText()[0], u'\0');
}

TEST_F(HudPanelsTest, AReplicaThatNeedsSeventyUnitsIsLaidOutNineHundredWide)
{
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    const int frameHeight =
        mv::graphics::CTextureManager::Instance().FindTexture("windows_window_replica")->GetHeight();
    bubble.SayText(u"The door is locked.");
    // A short line gets a 700-wide text box at x 333, centred on 683 (333 + 350); the 900-wide box
    // of a long line sits at 233 by the same rule.
    EXPECT_EQ(bubble.GetTextRect().width, 700);
    EXPECT_EQ(bubble.GetTextRect().x, 333);
    EXPECT_LT(bubble.GetTextRect().height, 70);
    // The frame reaches 45 units past the text on each side: 288 = 333 − 45 and 790 = 700 + 90,
    // likewise 990 = 900 + 90.
    EXPECT_EQ(bubble.GetFrameRect().x, 288);
    EXPECT_EQ(bubble.GetFrameRect().width, 790);
    // The frame's bottom lies at 12 + text height + 37, and for a short line the frame keeps its
    // texture's own height.
    EXPECT_EQ(bubble.GetFrameRect().y + bubble.GetFrameRect().height, 12 + bubble.GetTextRect().height + 37);
    EXPECT_EQ(bubble.GetFrameRect().height, frameHeight);
    bubble.SayText(Text(400).c_str());
    EXPECT_EQ(bubble.GetTextRect().width, 900);
    EXPECT_EQ(bubble.GetTextRect().x, 233);
    EXPECT_EQ(bubble.GetFrameRect().width, 990);
}

TEST_F(HudPanelsTest, AHelpBubbleStandsOnItsArrowWhateverItsText)
{
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    const int frameHeight =
        mv::graphics::CTextureManager::Instance().FindTexture("windows_bubblehelp")->GetHeight();
    for (const std::u16string& text : {std::u16string(u"Here."), Text(300)})
    {
        // The arrow's left edge is the given x and its bottom the given y; the frame sits directly
        // on the arrow's top whatever the text's length, never shorter than its texture.
        bubble.SayHelpText(text.c_str(), 500, 400);
        const mv::core::CRect& frame = bubble.GetFrameRect();
        const mv::core::CRect& arrow = bubble.GetArrowRect();
        EXPECT_EQ(arrow.x, 500);
        EXPECT_EQ(arrow.y + arrow.height, 400);
        EXPECT_EQ(frame.y + frame.height, arrow.y);
        EXPECT_GE(frame.height, frameHeight);
    }
    EXPECT_EQ(bubble.GetDisplayTime(), 0) << "a help bubble waits to be hidden";
    // After 6000 ms, past any replica's minimum, the help bubble still shows.
    m_Game.StepFor(6000);
    EXPECT_TRUE(bubble.IsShowing());
}

// The bubble is measured to the bottom of its text's last character and framed around it. The font
// manager refuses fonts of out-of-range metrics; one that reaches the bubble by another way, with
// lines as tall as the int range allows, lays the bubble out within bounds instead of overflowing.
TEST_F(HudPanelsTest, AFontOfHugeLinesLaysTheBubbleOutWithinBounds)
{
    mv::graphics::CFont* font = mv::core::CFontManager::Instance().FindResource("font_16");
    ASSERT_NE(font, nullptr);
    const mv::graphics::FontData* kept = font->GetData();
    // Copying into uint32_t words gives the FontData a 4-byte aligned copy; (m_Size + 3) / 4
    // rounds the size up so all of it fits.
    std::vector<uint32_t> storage((kept->m_Size + 3) / 4);
    std::memcpy(storage.data(), kept, kept->m_Size);
    auto* huge = reinterpret_cast<mv::graphics::FontData*>(storage.data());
    huge->m_PixHeight = INT32_MAX;
    huge->m_LineGap = INT32_MAX;
    // SRestore puts the font's own data back when the test ends, also when an ASSERT returns
    // early, so later users of font_16 get its own data again.
    struct SRestore
    {
        mv::graphics::CFont* font;
        const mv::graphics::FontData* data;
        ~SRestore() { font->SetData(data); }
    } restore{font, kept};
    font->SetData(huge);

    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    uint32_t width = 0, height = 0;
    for (const char16_t* text : {u"The door", u"The door\nis locked."})
    {
        bubble.SayText(text);
        // The replica keeps its 900 width, and its text height stays above 768 and at most 8192,
        // for one line and for two alike.
        EXPECT_EQ(bubble.GetTextRect().width, 900);
        EXPECT_GT(bubble.GetTextRect().height, 768);
        EXPECT_LE(bubble.GetTextRect().height, 8192);
        // Capturing draws a frame with the bubble at that size.
        m_Game.Capture(width, height);
        bubble.SayHelpText(text, 500, 400);
        // A help bubble lays the same text out 500 wide; its frame adds at most 14 to the height
        // bound and still stands on the arrow.
        EXPECT_EQ(bubble.GetTextRect().width, 500);
        EXPECT_LE(bubble.GetFrameRect().height, 8192 + 14);
        EXPECT_EQ(bubble.GetFrameRect().y + bubble.GetFrameRect().height, bubble.GetArrowRect().y);
        m_Game.Capture(width, height);
    }
}

TEST_F(HudPanelsTest, TheReplicaIsDrawnOverTheScene)
{
    game::CReplicaBubble& bubble = *Hud().GetReplicaBubble();
    bubble.SayText(u"The door is locked.");
    const mv::core::CRect frame = bubble.GetFrameRect();
    // The probe point lies 10 inside the text's left edge and 25 above the frame's bottom, on the
    // frame itself.
    const int x = bubble.GetTextRect().x + 10;
    const int y = frame.y + frame.height - 25;
    // The frame is dark wood over the garden's blue sky.
    const uint32_t shown = PixelAt(x, y);
    // Only the pixel's low byte is compared: low under the frame, high once the bubble is hidden
    // and the sky shows.
    EXPECT_LT(shown & 0xFF, 0x60u) << std::hex << shown;
    bubble.Hide();
    const uint32_t hidden = PixelAt(x, y);
    EXPECT_GT(hidden & 0xFF, 0xB0u) << std::hex << hidden;
}

TEST_F(HudPanelsTest, TheQuestSpeaksThroughTheReplica)
{
    // The locked door answers a press with a line of the string table.
    Click(CPoint(800, 450));
    // 200 ms let the quest's reaction run and the bubble appear.
    m_Game.StepFor(200);
    EXPECT_TRUE(Hud().GetReplicaBubble()->IsShowing());
    EXPECT_EQ(std::u16string(Hud().GetReplicaBubble()->GetText()), u"The door is locked.");
}

// ---- Inventory ----

TEST_F(HudPanelsTest, EightItemsScrollByTheLastThreeCells)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    const char* paths[] = {"HOUSE_ENTER/key",   "l1_mailbox/letter",        "LIBRARY/attic_reward",
                           "l1_cabinet/crank",  "l1_cabinet/cabinet_panel", "LIBRARY/hog1_cup",
                           "LIBRARY/hog1_bell", "LIBRARY/hog1_hat"};
    // With five items the pointer at the panel's right end leaves the scroll at 0.
    for (int i = 0; i < 5; ++i)
        inventory.AddItem(Object(paths[i]), false);
    const mv::core::CPointF anchor = inventory.GetAnchor();
    // anchor.x plus an offset at y 760 places the pointer along the panel, measured from its
    // centre.
    inventory.OnMouseMove(CPoint(int(anchor.x) + 300, 760));
    m_Game.Step(20);
    EXPECT_EQ(inventory.GetScroll(), 0.0f) << "five items never scroll";
    for (int i = 5; i < 8; ++i)
        inventory.AddItem(Object(paths[i]), false);
    const struct
    {
        int dx;
        float scroll;
    } cases[] = {{300, -270.0f}, {225, -270.0f}, {0, -180.0f}, {-225, 0.0f}, {-400, 0.0f}};
    for (const auto& c : cases)
    {
        inventory.OnMouseMove(CPoint(int(anchor.x) + c.dx, 760));
        m_Game.Step(20);
        EXPECT_EQ(inventory.GetScroll(), c.scroll) << c.dx;
    }
}

TEST_F(HudPanelsTest, TwentyCellsHoldTwentyItemsAndARemovalClosesTheGap)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    std::vector<qe::CSceneObject*> items;
    // Objects of six scenes are gathered so that at least 21 distinct ones are at hand.
    for (const char* scene : {"HOUSE_ENTER", "l1_mailbox", "HALL", "l1_cabinet", "LIBRARY", "l1_attic_chest"})
    {
        const qe::CScene* found = Window().GetLevel()->FindScene(scene);
        for (const auto& object : found->GetObjects())
            items.push_back(object);
    }
    ASSERT_GE(items.size(), 21u);
    // The 21st is refused without failing anything: the count stops at 20.
    for (size_t i = 0; i < 21; ++i)
        inventory.AddItem(items[i], false);
    EXPECT_EQ(inventory.GetCount(), 20u);
    // Removing the first item moves every later one down a cell and leaves cell 19 null; removing
    // it again returns false.
    EXPECT_TRUE(inventory.RemoveItem(items[0]));
    EXPECT_EQ(inventory.GetCount(), 19u);
    for (uint32_t i = 0; i < 19; ++i)
        EXPECT_EQ(inventory.GetItem(i), items[i + 1]);
    EXPECT_EQ(inventory.GetItem(19), nullptr);
    EXPECT_FALSE(inventory.RemoveItem(items[0]));
}

TEST_F(HudPanelsTest, ThePanelOpensAtTheBottomEdgeAndClosesAfterThePointerLeaves)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateClosed);
    // A move to the bottom edge starts the opening at once; within 300 ms the panel is open, its
    // centre on the anchor's y.
    Move(CPoint(683, 760));
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpening);
    m_Game.StepFor(300);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen);
    EXPECT_EQ(inventory.GetPanelCentre().y, inventory.GetAnchor().y);
    Move(CPoint(683, 300));
    // With the pointer gone the panel stays open for 160 ms, is closing by 220 ms and is closed
    // 300 ms later.
    m_Game.StepFor(160);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen);
    m_Game.StepFor(60);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateClosing);
    m_Game.StepFor(300);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateClosed);
    // Open(true) keeps the panel open after the pointer leaves, as the 600 ms check shows.
    inventory.Open(true);
    m_Game.StepFor(320);
    Move(CPoint(683, 300));
    m_Game.StepFor(600);
    EXPECT_EQ(inventory.GetState(), game::CInventoryPanel::StateOpen) << "kept open";
}

TEST_F(HudPanelsTest, ATakenItemFliesSevenHundredUnitsASecondIntoItsCell)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    qe::CSceneObject* key = Object("HOUSE_ENTER/key");
    // AddItem with true starts a flight from the point where the item was taken, here the key's
    // (1090, 690).
    inventory.AddItem(key, true);
    EXPECT_TRUE(inventory.IsInFlight(0));
    const mv::core::CPointF start = inventory.GetFlightPosition(0);
    EXPECT_EQ(start.x, 1090.0f);
    EXPECT_EQ(start.y, 690.0f);
    m_Game.Step(100);
    const mv::core::CPointF moved = inventory.GetFlightPosition(0);
    const float dx = moved.x - start.x;
    const float dy = moved.y - start.y;
    // After 100 ms the key has moved 70 units, 700 units a second × 0.1 s; the squared distance
    // must lie within 1 of 4900.
    EXPECT_NEAR(dx * dx + dy * dy, 70.0f * 70.0f, 1.0f);
    // Within another 1000 ms it lands.
    m_Game.StepFor(1000);
    EXPECT_FALSE(inventory.IsInFlight(0));
}

TEST_F(HudPanelsTest, ALoadRefusesMoreThanTwentyItemsAndPathsTheLevelLacks)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    qe::CStateBuffer buffer;
    buffer.Allocate(200);
    // A count of 21 is refused before any path is read.
    buffer.WriteU32(21);
    qe::CStateReader tooMany(buffer.GetData(), buffer.GetSize());
    EXPECT_FALSE(inventory.Load(tooMany, Window().GetLevel()));
    buffer.Rewind();
    // A path the level lacks fails the load and leaves the inventory empty.
    buffer.WriteU32(1).WriteFixedString(mv::core::CFixedString("HOUSE_ENTER/no_such_thing"));
    qe::CStateReader unknown(buffer.GetData(), buffer.GetSize());
    EXPECT_FALSE(inventory.Load(unknown, Window().GetLevel()));
    EXPECT_EQ(inventory.GetCount(), 0u);
    buffer.Rewind();
    // The same buffer, rewound and given the key's path, loads the key into cell 0.
    buffer.WriteU32(1).WriteFixedString(mv::core::CFixedString("HOUSE_ENTER/key"));
    qe::CStateReader good(buffer.GetData(), buffer.GetSize());
    EXPECT_TRUE(inventory.Load(good, Window().GetLevel()));
    EXPECT_EQ(inventory.GetItem(0), Object("HOUSE_ENTER/key"));
}

TEST_F(HudPanelsTest, AnItemIsNamedBesideThePointerAndANamelessOneShowsNoCaption)
{
    game::CInventoryPanel& inventory = *Hud().GetInventory();
    inventory.AddItem(Object("HOUSE_ENTER/key"), false);
    inventory.AddItem(Object("l1_cabinet/cabinet_panel"), false);
    inventory.Open(true);
    m_Game.StepFor(320);
    // caption moves the pointer and returns the hovered name, empty when GetHoveredName gives
    // null.
    const auto caption = [&inventory](const CPoint& at)
    {
        inventory.OnMouseMove(at);
        const char16_t* name = inventory.GetHoveredName();
        return std::u16string(name ? name : u"");
    };
    const mv::core::CPointF centre = inventory.GetCellCenter(0);
    EXPECT_EQ(caption(CPoint(int(centre.x), int(centre.y))), u"Key");
    // 90 right of cell 0's centre lies cell 1, holding the cabinet panel, which has no name.
    EXPECT_EQ(caption(CPoint(int(centre.x) + 90, int(centre.y))), u"") << "the panel has no name";
}

// ---- Item ring ----

TEST_F(HudPanelsTest, ARingThatHidItsItemShowsItAgainWhenItLetsGo)
{
    game::CItemRingCursor& ring = *Hud().GetItemRingCursor();
    qe::CSceneObject* letter = Object("l1_mailbox/letter");
    // Take with true hides the item in its scene while the ring carries it; GetObjectName gives
    // its level path.
    ring.Take(letter, true);
    EXPECT_EQ(ring.GetObject(), letter);
    EXPECT_TRUE(letter->HasFlags(qe::kObjectHidden));
    EXPECT_STREQ(ring.GetObjectName().CStr(), "l1_mailbox/letter");
    // Clear shows the item again; Forget lets go and returns true but leaves it hidden.
    ring.Clear();
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_FALSE(letter->HasFlags(qe::kObjectHidden));
    ring.Take(letter, true);
    EXPECT_TRUE(ring.Forget(letter));
    EXPECT_TRUE(letter->HasFlags(qe::kObjectHidden)) << "forgotten, not shown";
}

TEST_F(HudPanelsTest, ASavedRingLoadsEmptyWithItsItemBackInTheScene)
{
    game::CItemRingCursor& ring = *Hud().GetItemRingCursor();
    qe::CSceneObject* letter = Object("l1_mailbox/letter");
    ring.Take(letter, true);
    qe::CStateBuffer buffer;
    // 192 bytes hold the ring's block, as the false IsOverrun shows.
    buffer.Allocate(192);
    ring.Save(buffer);
    EXPECT_FALSE(buffer.IsOverrun());
    // Forget leaves the letter hidden, so the load is what shows it again.
    ring.Forget(letter);
    qe::CStateReader reader(buffer.GetData(), buffer.GetSize());
    // The load succeeds with the ring empty and the saved item shown in its scene again.
    EXPECT_TRUE(ring.Load(reader, Window().GetLevel()));
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_FALSE(letter->HasFlags(qe::kObjectHidden));
}

// ---- Hint button ----

TEST_F(HudPanelsTest, AUsedHintIsReadyAgainAfterFortyFiveSeconds)
{
    game::CHintButton& hint = *Hud().GetHintButton();
    const mv::core::CRect area = hint.GetArea();
    EXPECT_EQ(area, mv::core::CRect(1271, 638, 94, 129));
    const CPoint inside(area.x + 40, area.y + 60);
    Move(inside);
    // Send steps one frame, which is why ms starts at 20.
    Send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, inside);
    // The garden's key can be taken: the hint marks it and is used up.
    EXPECT_EQ(hint.GetMarkTarget(0), Object("HOUSE_ENTER/key"));
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateActivation);
    int32_t ms = 20;
    for (; hint.GetState() == game::CHintButton::StateActivation; ms += 20)
        m_Game.Step(20);
    // 1000 ms of activation: the Send frame plus 49 loop frames.
    EXPECT_EQ(ms, 1000);
    // A press while recharging is taken and changes nothing.
    EXPECT_TRUE(hint.OnMouseDown(inside));
    // Stopping at 23000 ms, 22000 ms into a recharge that runs from 1000 to 45000, samples the
    // clip half way.
    for (; hint.GetState() == game::CHintButton::StateRecharging && ms < 23000; ms += 20)
        m_Game.Step(20);
    // Half way through the recharge the resume clip stands half way: its picture is the one the
    // clip shows at 30,300 ms.
    mv::misc::anim::CClip reference;
    ASSERT_TRUE(reference.Load(mv::core::CFixedString("hint_resume"), true));
    reference.SetSize(reference.GetRectSize());
    reference.Seek(30300);
    // The widths of the first object's quads, corner 1 minus corner 0 in x, are compared.
    const mv::core::CQuad quad = hint.GetShownClip().GetObjects()[0]->GetQuad();
    const mv::core::CQuad expected = reference.GetObjects()[0]->GetQuad();
    EXPECT_NEAR(quad.corners[1].x - quad.corners[0].x, expected.corners[1].x - expected.corners[0].x, 0.2f);
    reference.Seek(20000);
    const mv::core::CQuad earlier = reference.GetObjects()[0]->GetQuad();
    // The shown picture must also be more than 1 unit wider than the clip at 20000 ms, so the clip
    // has moved on.
    EXPECT_GT(quad.corners[1].x - quad.corners[0].x, earlier.corners[1].x - earlier.corners[0].x + 1.0f);
    for (; hint.GetState() == game::CHintButton::StateRecharging && ms < 50000; ms += 20)
        m_Game.Step(20);
    // Ready at 45000 ms in all: 1000 of activation and 44000 of recharge.
    EXPECT_EQ(ms, 45000);
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateReady);
    EXPECT_EQ(hint.GetMarkTarget(0), nullptr) << "ready again, the marks go";
}

TEST_F(HudPanelsTest, TheHardDifficultyRechargesForNinetySeconds)
{
    game::CProfileManager::Instance()->GetCurrentSettings()->difficulty = 2;
    game::CHintButton& hint = *Hud().GetHintButton();
    // Init is called again after the difficulty changes, and the recharge time then reads 89000.
    hint.Init(&Window().GetSceneStack(), Hud().GetInventory());
    EXPECT_EQ(hint.GetRechargeTime(), 89000);
    hint.SetState(game::CHintButton::StateActivation);
    // Set to Activation directly, the button is still recharging one frame before 90000 ms and
    // Ready at 90000: 1000 of activation plus 89000 of recharge.
    m_Game.StepFor(90000 - 20);
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateRecharging);
    m_Game.Step(20);
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateReady);
}

TEST_F(HudPanelsTest, ALockedButtonIsHoveredButNotPressedAndAPressWithAnItemReturnsIt)
{
    game::CHintButton& hint = *Hud().GetHintButton();
    const CPoint inside(hint.GetArea().x + 40, hint.GetArea().y + 60);
    hint.SetLocked(true);
    // A locked button still takes the move but refuses the press.
    EXPECT_TRUE(hint.OnMouseMove(inside));
    EXPECT_FALSE(hint.OnMouseDown(inside));
    hint.SetLocked(false);
    Hud().GetItemRingCursor()->Take(Object("HOUSE_ENTER/key"), false);
    // Unlocked, a press made with an item on the ring is taken to return the item, and the hint is
    // not spent.
    EXPECT_TRUE(hint.OnMouseDown(inside));
    EXPECT_TRUE(Hud().GetItemRingCursor()->IsEmpty());
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateReady);
}

TEST_F(HudPanelsTest, AHintStateOutOfRangeFailsTheLoad)
{
    game::CHintButton& hint = *Hud().GetHintButton();
    qe::CStateBuffer buffer;
    buffer.Allocate(8);
    for (uint32_t state : {0u, 2u, 3u})
    {
        buffer.Rewind();
        // Each block is a state followed by a second u32, 500.
        buffer.WriteU32(state).WriteU32(500);
        qe::CStateReader reader(buffer.GetData(), buffer.GetSize());
        // States 0 and 2 load; 3 is refused.
        EXPECT_EQ(hint.Load(reader), state <= 2) << state;
    }
    // A reader over the first 4 bytes alone lacks the second u32 and fails.
    qe::CStateReader shortBlock(buffer.GetData(), 4);
    EXPECT_FALSE(hint.Load(shortBlock));
}

// ---- The aggregate ----

TEST_F(HudPanelsTest, TheHudSwitchedOffNeitherUpdatesNorTakesInput)
{
    game::CGameHud& hud = Hud();
    hud.GetReplicaBubble()->SayText(u"The door is locked.");
    // Pushed to StateOff, the HUD refuses the press and the move over the hint button.
    hud.PushState(game::CGameHud::StateOff);
    const CPoint hint(hud.GetHintButton()->GetArea().x + 40, hud.GetHintButton()->GetArea().y + 60);
    EXPECT_FALSE(hud.OnMouseDown(hint));
    EXPECT_FALSE(hud.OnMouseMove(hint));
    m_Game.StepFor(1000);
    // After 1000 ms the bubble's time is untouched and the hint is not pressed.
    EXPECT_EQ(hud.GetReplicaBubble()->GetDisplayTime(), 5000) << "not updated";
    EXPECT_EQ(hud.GetHintButton()->GetState(), game::CHintButton::StateReady);
}

TEST_F(HudPanelsTest, OpenPanelStatesSwallowEveryPressAndMove)
{
    for (uint32_t state :
         {game::CGameHud::StateNotepad, game::CGameHud::StateMap, game::CGameHud::StateGuide})
    {
        // Each panel state, pushed above play, takes a press and a move even mid-screen, and is
        // popped again.
        Hud().PushState(state);
        EXPECT_TRUE(Hud().OnMouseDown(CPoint(683, 300))) << state;
        EXPECT_TRUE(Hud().OnMouseMove(CPoint(683, 300))) << state;
        Hud().PopState();
    }
    EXPECT_FALSE(Hud().OnMouseDown(CPoint(683, 300))) << "play lets the scene have it";
}

TEST_F(HudPanelsTest, ABlockedHiddenObjectSceneHudTakesPressesButNotMoves)
{
    game::CGameHud& hud = Hud();
    game::CHintButton& hint = *hud.GetHintButton();
    const CPoint inside(hint.GetArea().x + 40, hint.GetArea().y + 60);
    hud.PushState(game::CGameHud::StateHog);
    // With input blocked in the hidden-object state the move is not taken, and the hint button's
    // shown clip stays the same object.
    hud.SetInputBlocked(true);
    const mv::misc::anim::CClip* shown = &hint.GetShownClip();
    EXPECT_FALSE(hud.OnMouseMove(inside));
    EXPECT_EQ(&hint.GetShownClip(), shown) << "the hint button was not hovered";
    // The press is taken, yet it does not use the hint.
    EXPECT_TRUE(hud.OnMouseDown(inside));
    EXPECT_EQ(hint.GetState(), game::CHintButton::StateReady);
    hud.SetInputBlocked(false);
    // Unblocked, the same move is taken again.
    EXPECT_TRUE(hud.OnMouseMove(inside));
}

TEST_F(HudPanelsTest, HoveringTheCompassTakesTheMoveAwayFromTheNewsButton)
{
    game::CGameHud& hud = Hud();
    // (40, 650) hovers the news button.
    EXPECT_TRUE(hud.OnMouseMove(CPoint(40, 650)));
    EXPECT_TRUE(hud.GetNewsButton()->IsHovered());
    // The compass lies inside the news button's corner and comes first.
    EXPECT_TRUE(hud.OnMouseMove(CPoint(100, 730)));
    EXPECT_TRUE(hud.GetCompass()->IsHovered());
    // The news button loses its hover once the compass takes the move.
    EXPECT_FALSE(hud.GetNewsButton()->IsHovered());
}

} // namespace
