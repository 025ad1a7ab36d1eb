// The demo's hidden-object scenes played as a player plays them: real clicks on the window, a fixed
// time step, the whole game application on the demo's data.

#include "tests/game/DemoGame.h"

#include "core/Color.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Rect.h"
#include "game/minigames/Hog.h"
#include "game/minigames/HogItemList.h"
#include "game/minigames/HogPopupFrame.h"
#include "game/minigames/HogRewardPanel.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/MapPanel.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "gui/CursorService.h"
#include "gui/Widget.h"
#include "quest/AreaObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/DemoPictures.h"
#include "tests/support/PixelDifferences.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CDemoGame;

constexpr uint16_t kHidden = 2;
// The reward dialog's window at the design width 1366, and its light band's rows in it.
const mv::core::CRect kWindow(458, 139, 450, 410);
constexpr int kBandTop = 13;
constexpr int kBandBottom = 74;

class CDemoHogWholeGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        m_Game.PlayUntilIdle();
    }

    game::CGameWindow& Window() { return *m_Game.Window(); }
    game::CHog& Hog() { return *game::CHog::GetCurrent(); }
    game::CHogItemList& List() { return Hog().GetItemList(); }

    std::string MainScene()
    {
        const qe::CScene* scene = Window().GetSceneStack().GetMainView().GetScene();
        return scene ? scene->GetName().CStr() : "";
    }

    // Walks through a scene exit with a click and waits for the fade and the scene's scripts.
    void WalkTo(const CPoint& exit, const std::string& scene)
    {
        m_Game.PlayerClick(exit.x, exit.y);
        m_Game.StepFor(800);
        m_Game.PlayUntilIdle();
        ASSERT_EQ(MainScene(), scene);
    }

    void EnterHogScene(const std::string& from, const CPoint& exit, const std::string& scene)
    {
        Window().OpenScene(from.c_str(), false, false);
        m_Game.StepFor(100);
        m_Game.PlayUntilIdle();
        WalkTo(exit, scene);
        ASSERT_NE(game::CHog::GetCurrent(), nullptr);
        ASSERT_EQ(Window().GetHud().GetState(), game::CGameHud::StateHog);
    }

    void ClickAndWait(const CPoint& point, uint32_t ms = 1100)
    {
        m_Game.PlayerClick(point.x, point.y);
        m_Game.StepFor(ms);
    }

    static CPoint Rounded(const mv::core::CPointF& point) { return CPoint(int(point.x), int(point.y)); }

    // Finds every item of the main scene that can be found now, one click each.
    void FindMainItems()
    {
        for (int i = 0; i < List().GetMainCount(); ++i)
        {
            qe::CSceneObject* item = List().GetItem(i);
            if (List().IsFound(i) || item->HasFlags(1 | kHidden))
                continue;
            ClickAndWait(Rounded(game::CHogItemList::GetObjectPosition(item)));
            EXPECT_TRUE(List().IsFound(i)) << item->GetId();
        }
    }

    int IndexOf(const qe::CSceneObject* object)
    {
        for (int i = 0; i < List().GetItemCount(); ++i)
        {
            if (List().GetItem(i) == object)
                return i;
        }
        return -1;
    }

    CPoint InPopup(const qe::CSceneObject& object)
    {
        const CPoint origin = Hog().GetPopupFrame().GetContentOrigin();
        const mv::core::CPointF at =
            game::CHogItemList::GetObjectPosition(const_cast<qe::CSceneObject*>(&object));
        return CPoint(origin.x + int(at.x), origin.y + int(at.y));
    }

    void FindPopupItems()
    {
        for (int i = List().GetMainCount(); i < List().GetItemCount(); ++i)
        {
            qe::CSceneObject* item = List().GetItem(i);
            if (List().IsFound(i))
                continue;
            ClickAndWait(InPopup(*item));
            EXPECT_TRUE(List().IsFound(i)) << item->GetId();
        }
    }

    // The reward panel's button hands out the rewards; the scene ends and returns to `previous`.
    void CollectRewardAndReturn(const std::string& previous)
    {
        ASSERT_TRUE(List().IsDone());
        m_Game.StepFor(2000);
        const mv::core::CRect button = List().GetRewardPanel().GetButtonRect();
        ClickAndWait(CPoint(button.x + button.width / 2, button.y + button.height / 2), 1200);
        m_Game.StepFor(800);
        m_Game.PlayUntilIdle();
        EXPECT_EQ(MainScene(), previous);
        EXPECT_NE(Window().GetHud().GetState(), game::CGameHud::StateHog);
    }

    // The picture that the inventory (and a reward panel) shows for an item.
    mv::graphics::CTexture* InventoryTexture(const char* path)
    {
        qe::CSceneObject* item = Window().GetLevel()->FindObjectByPath(path);
        if (item && item->GetType() == qe::kTypeGroup)
            item = static_cast<qe::CGroupObject*>(item)->FindChild("__inv");
        const auto* image = dynamic_cast<const qe::CImageObject*>(item);
        EXPECT_NE(image, nullptr) << path;
        return image ? image->GetTexture() : nullptr;
    }

    // Drawn alone on black, an item picture with a caption shows two bands of rows, the shape and
    // under it, past a clear gap, the caption; without one, a single band.
    bool HasNoCaption(mv::graphics::CTexture* texture)
    {
        if (!texture)
            return false;
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.CaptureDrawing(
            [&](mv::graphics::CRenderer& renderer) {
                renderer.DrawImage(texture, mv::core::CRectF(0.0f, 0.0f, 96.0f, 96.0f), 0,
                                   mv::core::CColor());
            },
            width, height);
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < 96; ++y)
        {
            bool drawn = false;
            for (int x = 0; x < 96 && !drawn; ++x)
                drawn = (m_Game.PixelAt(pixels, width, x, y) & 0xFFFFFFu) != 0;
            bands += drawn && !inBand;
            inBand = drawn;
        }
        return bands == 1;
    }

    // The pixels of a box of the screen, row by row.
    std::vector<uint32_t> Box(const mv::core::CRect& box)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        std::vector<uint32_t> inside;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                inside.push_back(m_Game.PixelAt(pixels, width, x, y));
        return inside;
    }

    // The parts of the things lying over a find beside it (a book over the hat, a crate over a gear),
    // clear of the find's own picture.
    std::vector<std::vector<uint32_t>> Coverings(const std::vector<mv::core::CRect>& boxes)
    {
        std::vector<std::vector<uint32_t>> shown;
        for (const mv::core::CRect& box : boxes)
            shown.push_back(Box(box));
        return shown;
    }

    // A thing lying over a find is scenery: taking the find leaves it where it lay.
    void ExpectCoveringsStay(const std::vector<mv::core::CRect>& boxes,
                             const std::vector<std::vector<uint32_t>>& before)
    {
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_LT(mvtest::Differences(before[i], Box(boxes[i]), 24), 20)
                << "the thing lying at " << boxes[i].x << ", " << boxes[i].y << " goes with the find";
    }

    // The light of the pixels of a box of a frame: the sum of their channels.
    int64_t Light(const std::vector<uint32_t>& frame, uint32_t width, const mv::core::CRect& box)
    {
        int64_t light = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
            {
                const uint32_t pixel = m_Game.PixelAt(frame, width, x, y);
                light += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
            }
        return light;
    }

    // The reward's dialog is modal. The HUD's buttons and the menu button lie dimmed under its
    // darkened screen, at most half as bright as they were in `searching`; the pointer over them is
    // the plain one, and a press on them opens nothing.
    void ExpectTheRewardDialogAloneTakesThePointer(const std::vector<uint32_t>& searching)
    {
        const struct
        {
            const char* name;
            CPoint at;
        } parts[] = {
            {"the menu button", {54, 54}}, {"the hint lamp", {1318, 720}}, {"the guide button", {1216, 738}}};
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = m_Game.Capture(width, height);
        game::CHintButton& hint = *Window().GetHud().GetHintButton();
        const uint32_t hintState = hint.GetState();
        for (const auto& part : parts)
        {
            const mv::core::CRect box(part.at.x - 10, part.at.y - 10, 21, 21);
            EXPECT_LT(Light(frame, width, box) * 2, Light(searching, width, box))
                << part.name << " is not dimmed";
            m_Game.PlayerMove(part.at.x, part.at.y);
            m_Game.StepFor(100);
            EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW) << part.name;
            ClickAndWait(part.at, 300);
            EXPECT_EQ(Window().GetPopup(), nullptr) << part.name << " opens the menu";
            EXPECT_EQ(Window().GetHud().GetState(), game::CGameHud::StateHog)
                << part.name << " opens a panel";
            EXPECT_EQ(hint.GetState(), hintState) << part.name << " uses the hint";
            if (Window().GetPopup())
                Window().ClosePopup();
        }
        EXPECT_TRUE(List().IsDone());
    }

    // The reward's dialog writes its title in its window's light band, and stands its reward's picture
    // and name in the middle of the screen. Text and pictures are the pixels far from the window's own
    // colour in their row.
    void ExpectTheRewardDialogsWordsInTheBandAndItsRewardCentred()
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = m_Game.Capture(width, height);
        const auto marked = [&](int x, int y)
        {
            const uint32_t a = m_Game.PixelAt(frame, width, x, y);
            const uint32_t b = m_Game.PixelAt(frame, width, kWindow.x + 40, y);
            int difference = 0;
            for (int shift : {0, 8, 16})
                difference += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            return difference > 60;
        };
        int titleRows = 0;
        // From the window's top down to the reward's picture.
        for (int y = kWindow.y + 4; y < kWindow.y + 130; ++y)
        {
            bool inRow = false;
            for (int x = kWindow.x + 40; x < kWindow.x + kWindow.width - 40 && !inRow; ++x)
                inRow = marked(x, y);
            if (!inRow)
                continue;
            ++titleRows;
            EXPECT_TRUE(y >= kWindow.y + kBandTop && y < kWindow.y + kBandBottom) << "the title's row " << y;
        }
        EXPECT_GT(titleRows, 8) << "no title";
        // The reward's picture and its name under it.
        int left = kWindow.x + kWindow.width, right = 0;
        for (int y = kWindow.y + 130; y < kWindow.y + 240; ++y)
            for (int x = kWindow.x + 40; x < kWindow.x + kWindow.width - 40; ++x)
                if (marked(x, y))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right) << "no reward";
        EXPECT_NEAR((left + right) / 2, kWindow.x + kWindow.width / 2, 3) << left << " to " << right;
    }

    // The popup's picture reaches the frame's painted edge on every side: between the picture and the
    // frame's outer edge lies only the frame, nowhere the scene behind (the rounded outer corners, the
    // softened outermost pixels and the close button aside).
    void ExpectPopupFillsItsFrame()
    {
        constexpr uint32_t kFrameEdge = 0x8A5A2A;
        constexpr int kCorner = 16;
        const game::CHogPopupFrame& frame = Hog().GetPopupFrame();
        constexpr int kSoftEdge = 2;
        const mv::core::CRect& rect = frame.GetFrameRect();
        const mv::core::CRect outer(rect.x + kSoftEdge, rect.y + kSoftEdge, rect.width - 2 * kSoftEdge,
                                    rect.height - 2 * kSoftEdge);
        const mv::core::CRect content = frame.GetContentRect();
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        int through = 0;
        CPoint first;
        for (int y = outer.y; y < outer.y + outer.height; ++y)
            for (int x = outer.x; x < outer.x + outer.width; ++x)
            {
                const bool corner = (x < outer.x + kCorner || x >= outer.x + outer.width - kCorner) &&
                                    (y < outer.y + kCorner || y >= outer.y + outer.height - kCorner);
                if (content.Contains(x, y) || corner || frame.GetCloseRect().Contains(x, y))
                    continue;
                const uint32_t pixel = m_Game.PixelAt(pixels, width, x, y);
                bool edge = true;
                for (int shift : {16, 8, 0})
                    edge &= std::abs(int((pixel >> shift) & 0xFF) - int((kFrameEdge >> shift) & 0xFF)) <= 24;
                if (!edge && through++ == 0)
                    first = CPoint(x, y);
            }
        EXPECT_EQ(through, 0) << "the scene shows inside the popup's frame, first at " << first.x << ", "
                              << first.y;
    }

    // The colour drawn at a point of the screen.
    uint32_t PixelOnScreen(const CPoint& at)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        return m_Game.PixelAt(pixels, width, at.x, at.y);
    }
    static bool Brass(uint32_t colour)
    {
        return (colour >> 16 & 0xFF) > 180 && (colour >> 8 & 0xFF) > 130 && (colour & 0xFF) < 110;
    }
    // Grey steel, a screw's head: bright, and every channel alike.
    static bool Steel(uint32_t colour)
    {
        const int r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
        return std::min({r, g, b}) > 130 && std::max({r, g, b}) - std::min({r, g, b}) < 30;
    }
    // The oil cans the inventory holds, by the object each is.
    std::vector<const qe::CSceneObject*> OilCansHeld()
    {
        const game::CInventoryPanel& inventory = *Window().GetHud().GetInventory();
        const qe::CLevel& level = *Window().GetLevel();
        std::vector<const qe::CSceneObject*> cans;
        for (uint32_t cell = 0; cell < inventory.GetCount(); ++cell)
            for (const char* can : {"l2_toolbox/oil", "BOILER_ROOM/shed_reward"})
                if (inventory.GetItem(cell) == level.FindObjectByPath(can))
                    cans.push_back(inventory.GetItem(cell));
        return cans;
    }

    CDemoGame m_Game;
};

TEST_F(CDemoHogWholeGameTest, EveryItemOfTheAtticIsFoundByClicksAndTheSceneReturnsToTheHall)
{
    // The stairs of the hall lead up to the attic.
    EnterHogScene("HALL", CPoint(200, 500), "LIBRARY");
    EXPECT_EQ(List().GetItemCount(), 13);
    // The small book over the hat and the small crate over the gear.
    const std::vector<mv::core::CRect> coverings = {mv::core::CRect(1178, 324, 20, 16),
                                                    mv::core::CRect(296, 296, 32, 16)};
    const std::vector<std::vector<uint32_t>> covered = Coverings(coverings);
    // A found item flies to its line of the list for a second, then leaves the scene.
    qe::CSceneObject* first = List().GetItem(0);
    m_Game.PlayerClick(int(game::CHogItemList::GetObjectPosition(first).x),
                       int(game::CHogItemList::GetObjectPosition(first).y));
    EXPECT_TRUE(List().IsFound(0));
    EXPECT_TRUE(List().IsFlying());
    m_Game.StepFor(1000);
    EXPECT_FALSE(List().IsFlying());
    EXPECT_TRUE(first->HasFlags(kHidden | 4));
    FindMainItems();
    EXPECT_FALSE(List().IsDone()) << "two items wait in the chest";
    m_Game.StepFor(1000);
    ExpectCoveringsStay(coverings, covered);

    ClickAndWait(Rounded(Window().GetLevel()->FindObjectByPath("LIBRARY/area_chest")->GetPosition()), 200);
    ASSERT_TRUE(Hog().IsPopupOpen());
    // The chest's lid lifts first; the finds lie under it. The close-up's title says so, and the
    // lid's brass latch shows at its front edge (its plate's left part, beside the ring).
    qe::CScene* chest = Window().GetLevel()->FindScene("l1_attic_chest");
    const mvtest::CDemoPictures pictures;
    const std::vector<std::string> chestWords = pictures.Lines("textures/scenes/l1_attic_chest.jpg");
    ASSERT_FALSE(chestWords.empty());
    EXPECT_NE(chestWords[0].find("latch"), std::string::npos) << chestWords[0];
    EXPECT_NE(chestWords[0].find("lid"), std::string::npos) << chestWords[0];
    const CPoint origin = Hog().GetPopupFrame().GetContentOrigin();
    const CPoint latch = origin + CPoint(237, 213);
    EXPECT_TRUE(Brass(PixelOnScreen(latch))) << std::hex << PixelOnScreen(latch);
    ClickAndWait(InPopup(*chest->FindObject("chest_lid")), 600);
    EXPECT_TRUE(chest->FindObject("chest_lid")->HasFlags(kHidden));
    FindPopupItems();
    EXPECT_EQ(List().GetFoundCount(), List().GetItemCount());
    CollectRewardAndReturn("HALL");

    // The search's reward is the coin that the cabinet's screws want: the story goes on through the
    // attic. The player carries it from the inventory to the panel in the cabinet's close-up.
    qe::CLevel& level = *Window().GetLevel();
    game::CInventoryPanel& inventory = *Window().GetHud().GetInventory();
    ASSERT_EQ(inventory.GetCount(), 1u);
    EXPECT_EQ(inventory.GetItem(0), level.FindObjectByPath("LIBRARY/attic_reward"));
    // The perfect search's achievement holds the presses while it shows.
    m_Game.StepFor(5000);
    ClickAndWait(Rounded(level.FindObjectByPath("HALL/area_cabinet")->GetPosition()), 600);
    game::CSceneStack& stack = Window().GetSceneStack();
    ASSERT_EQ(stack.GetMinisceneCount(), 1u);
    const game::CMinisceneView& cabinet = stack.GetMinisceneView(0);
    ASSERT_EQ(cabinet.GetScene(), level.FindScene("l1_cabinet"));
    m_Game.PlayerMove(683, 760);
    m_Game.StepFor(400);
    ClickAndWait(CPoint(503, 723), 100);
    qe::CSceneObject* panel = level.FindObjectByPath("l1_cabinet/cabinet_panel");
    // The four screws the coin turns show in the panel's corners, steel beside the slot of each head.
    std::vector<CPoint> screws;
    for (int dx : {-61, 61})
        for (int dy : {-61, 61})
            screws.push_back(cabinet.GetScenePosition() + Rounded(panel->GetPosition()) +
                             CPoint(dx + 5, dy + 5));
    for (const CPoint& screw : screws)
        EXPECT_TRUE(Steel(PixelOnScreen(screw)))
            << screw.x << ", " << screw.y << ": " << std::hex << PixelOnScreen(screw);
    ClickAndWait(cabinet.GetScenePosition() + Rounded(panel->GetPosition()), 1000);
    EXPECT_TRUE(panel->HasFlags(1)) << "the screws are out";
    for (const CPoint& screw : screws)
        EXPECT_FALSE(Steel(PixelOnScreen(screw))) << "a screw stays at " << screw.x << ", " << screw.y;
    EXPECT_EQ(inventory.GetCount(), 0u) << "the coin is used up";
    // The crank behind the panel is a thin picture; a click on its middle takes it all the same.
    qe::CSceneObject* crank = level.FindObjectByPath("l1_cabinet/crank");
    ClickAndWait(cabinet.GetScenePosition() + Rounded(crank->GetPosition()), 1200);
    ASSERT_EQ(inventory.GetCount(), 1u);
    EXPECT_EQ(inventory.GetItem(0), crank);
}

TEST_F(CDemoHogWholeGameTest, TheShedListsItsDuplicatesOnceAndFindsItsItemsByTheirOwnShapes)
{
    ASSERT_TRUE(Window().StartLevel("level_2", nullptr));
    m_Game.StepFor(100);
    m_Game.PlayUntilIdle();
    EXPECT_TRUE(Window().GetHud().GetMap()->GetPage(1).places[7].visited)
        << "the workshop, where level 2 starts";
    EnterHogScene("DOC_OFFICE", CPoint(60, 430), "BOILER_ROOM");
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> searching = m_Game.Capture(width, height);
    // The list panel's left corner holds the searches' small emblem, not an empty box as wide as
    // the HUD's corner box: beside the emblem the panel goes on unbroken.
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = m_Game.Capture(width, height);
        EXPECT_EQ(m_Game.PixelAt(pixels, width, 217, 700), m_Game.PixelAt(pixels, width, 260, 700));
    }
    // Pictures carry no caption of their own: the reward panel writes the reward's name under it,
    // and the cursor and the speech bubble speak for the items.
    EXPECT_TRUE(HasNoCaption(InventoryTexture("BOILER_ROOM/shed_reward")));
    EXPECT_TRUE(HasNoCaption(InventoryTexture("l2_toolbox/oil")));
    // Ten finds in the shed and two in the drawer; the two coins share one line.
    EXPECT_EQ(List().GetMainCount(), 10);
    EXPECT_EQ(List().GetItemCount(), 12);
    qe::CScene* shed = Window().GetLevel()->FindScene("BOILER_ROOM");
    const int coinA = IndexOf(shed->FindObject("hog2_coin_a"));
    const int coinB = IndexOf(shed->FindObject("hog2_coin_b"));
    ASSERT_GE(coinA, 0);
    ASSERT_GE(coinB, 0);
    EXPECT_EQ(List().GetSlot(coinA), List().GetSlot(coinB));
    // The letter answers in its larger area, off its picture; the gear's patch is no part of it.
    const auto* letterArea = static_cast<const qe::CAreaObject*>(shed->FindObject("hog2_letter*"));
    ClickAndWait(Rounded(letterArea->GetPoints()[0]) + CPoint(4, 4));
    EXPECT_TRUE(List().IsFound(IndexOf(shed->FindObject("hog2_letter"))));
    // The small crate over the gear.
    const std::vector<mv::core::CRect> coverings = {mv::core::CRect(936, 504, 36, 40)};
    const std::vector<std::vector<uint32_t>> covered = Coverings(coverings);
    const auto* gear = static_cast<qe::CGroupObject*>(shed->FindObject("hog2_gear"));
    ClickAndWait(Rounded(gear->FindChild("patch")->GetPosition()) + CPoint(10, 10));
    EXPECT_FALSE(List().IsFound(IndexOf(gear)));
    FindMainItems();
    EXPECT_FALSE(List().IsDone()) << "two items wait in the drawer";
    m_Game.StepFor(1000);
    ExpectCoveringsStay(coverings, covered);

    // The drawer opens on a press of its area; its lock gives way to the small key lying in it,
    // and the ring behind the lock can be found once the lock is gone.
    ClickAndWait(Rounded(shed->FindObject("area_drawer")->GetPosition()), 200);
    ASSERT_TRUE(Hog().IsPopupOpen());
    ExpectPopupFillsItsFrame();
    qe::CScene* drawer = Window().GetLevel()->FindScene("l2_shed_drawer");
    qe::CSceneObject* ring = drawer->FindObject("hog2_ring");
    EXPECT_TRUE(ring->HasFlags(kHidden));
    ClickAndWait(InPopup(*drawer->FindObject("drawer_key")), 200);
    ClickAndWait(InPopup(*drawer->FindObject("drawer_lock")), 1200);
    EXPECT_TRUE(drawer->FindObject("drawer_lock")->HasFlags(kHidden));
    EXPECT_FALSE(ring->HasFlags(kHidden | 1));
    // The ring lies where the lock was: the pointer over it is the plain one, not the cog that the
    // key held over the lock showed.
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW);
    FindPopupItems();
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_ARROW)
        << "the pointer over the reward's dialog";
    m_Game.StepFor(2000);
    ExpectTheRewardDialogsWordsInTheBandAndItsRewardCentred();
    ExpectTheRewardDialogAloneTakesThePointer(searching);
    CollectRewardAndReturn("DOC_OFFICE");

    // The search's oil can in hand, the toolbox's oil can taken after it leaves the player one can.
    qe::CLevel& level = *Window().GetLevel();
    EXPECT_EQ(OilCansHeld(),
              std::vector<const qe::CSceneObject*>{level.FindObjectByPath("BOILER_ROOM/shed_reward")});
    m_Game.StepFor(5000);
    ClickAndWait(Rounded(level.FindObjectByPath("DOC_OFFICE/area_toolbox")->GetPosition()), 800);
    game::CSceneStack& stack = Window().GetSceneStack();
    ASSERT_EQ(stack.GetMinisceneCount(), 1u);
    qe::CSceneObject* oil = level.FindObjectByPath("l2_toolbox/oil");
    ClickAndWait(stack.GetMinisceneView(0).GetScenePosition() + Rounded(oil->GetPosition()), 1500);
    EXPECT_EQ(OilCansHeld(), std::vector<const qe::CSceneObject*>{oil});
}

// The toolbox's oil can taken first, the shed's search ends with no second one: its dialog offers
// nothing, and its button only ends the search.
TEST_F(CDemoHogWholeGameTest, TheShedsSearchGivesNoSecondOilCanToAPlayerHoldingTheToolboxs)
{
    ASSERT_TRUE(Window().StartLevel("level_2", nullptr));
    m_Game.StepFor(100);
    m_Game.PlayUntilIdle();
    qe::CLevel& level = *Window().GetLevel();
    ClickAndWait(Rounded(level.FindObjectByPath("DOC_OFFICE/area_toolbox")->GetPosition()), 800);
    game::CSceneStack& stack = Window().GetSceneStack();
    ASSERT_EQ(stack.GetMinisceneCount(), 1u);
    qe::CSceneObject* oil = level.FindObjectByPath("l2_toolbox/oil");
    ClickAndWait(stack.GetMinisceneView(0).GetScenePosition() + Rounded(oil->GetPosition()), 1500);
    ASSERT_EQ(OilCansHeld(), std::vector<const qe::CSceneObject*>{oil});
    EnterHogScene("DOC_OFFICE", CPoint(60, 430), "BOILER_ROOM");
    FindMainItems();
    qe::CScene* shed = level.FindScene("BOILER_ROOM");
    ClickAndWait(Rounded(shed->FindObject("area_drawer")->GetPosition()), 200);
    ASSERT_TRUE(Hog().IsPopupOpen());
    qe::CScene* drawer = level.FindScene("l2_shed_drawer");
    ClickAndWait(InPopup(*drawer->FindObject("drawer_key")), 200);
    ClickAndWait(InPopup(*drawer->FindObject("drawer_lock")), 1200);
    FindPopupItems();
    ASSERT_TRUE(List().IsDone());
    m_Game.StepFor(2000);
    // Nothing between the dialog's title and its button, where a reward's picture and name would
    // stand: no pixel there far from the window's own colour in its row.
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = m_Game.Capture(width, height);
    int marks = 0;
    for (int y = kWindow.y + 130; y < kWindow.y + 240; ++y)
        for (int x = kWindow.x + 40; x < kWindow.x + kWindow.width - 40; ++x)
            marks += mvtest::Differences({m_Game.PixelAt(frame, width, x, y)},
                                         {m_Game.PixelAt(frame, width, kWindow.x + 40, y)}, 30);
    EXPECT_EQ(marks, 0) << "the dialog offers a reward";
    CollectRewardAndReturn("DOC_OFFICE");
    EXPECT_EQ(OilCansHeld(), std::vector<const qe::CSceneObject*>{oil});
}

TEST(DemoHogWholeGameRestartTest, TheItemsFoundBeforeAQuitStayFoundAfterTheNextStart)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.Window()->OpenScene("LIBRARY", false, false);
        game.StepFor(500);
        game::CHogItemList& list = game::CHog::GetCurrent()->GetItemList();
        for (int i : {0, 1})
        {
            const mv::core::CPointF at = game::CHogItemList::GetObjectPosition(list.GetItem(i));
            game.PlayerClick(int(at.x), int(at.y));
            game.StepFor(1100);
            ASSERT_TRUE(list.IsFound(i));
        }
        ASSERT_TRUE(game.Window()->StoreState());
        game.Quit();
    }
    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    game.StepFor(500);
    ASSERT_NE(game::CHog::GetCurrent(), nullptr);
    game::CHogItemList& list = game::CHog::GetCurrent()->GetItemList();
    EXPECT_TRUE(list.IsFound(0));
    EXPECT_TRUE(list.IsFound(1));
    EXPECT_FALSE(list.IsFound(2));
    EXPECT_EQ(list.GetFoundCount(), 2);
}

TEST_F(CDemoHogWholeGameTest, FiveFastMisclicksAtTheHardestDifficultyBlockTheSearch)
{
    game::CProfileManager::Instance()->SetDifficulty(2);
    EnterHogScene("HALL", CPoint(200, 500), "LIBRARY");
    // Bare wall in the upper right corner: no item, no area, no button.
    // A click's press comes 60 ms after the previous click's wait: presses 160 ms apart.
    for (int i = 0; i < 4; ++i)
        ClickAndWait(CPoint(1300, 60), 100);
    EXPECT_FALSE(List().IsPunishing());
    // A gap of 501 ms between two presses starts the count again.
    m_Game.Step(501 - 160);
    ClickAndWait(CPoint(1300, 60), 100);
    EXPECT_FALSE(List().IsPunishing());
    for (int i = 0; i < 4; ++i)
        ClickAndWait(CPoint(1300, 60), 100);
    EXPECT_TRUE(List().IsPunishing());
    EXPECT_TRUE(
        Window().FindChild(mv::core::CAtom(mv::core::CFixedString("menu_button")), false)->IsInputBlocked());
    // While it lasts a click on an item finds nothing.
    qe::CSceneObject* cup = Window().GetLevel()->FindScene("LIBRARY")->FindObject("hog1_cup");
    ClickAndWait(Rounded(game::CHogItemList::GetObjectPosition(cup)), 100);
    EXPECT_FALSE(List().IsFound(0));
    m_Game.StepFor(6000);
    EXPECT_FALSE(List().IsPunishing());
    ClickAndWait(Rounded(game::CHogItemList::GetObjectPosition(cup)));
    EXPECT_TRUE(List().IsFound(0));
}

} // namespace
