/*
 * Tests of the cursor manager, driven through a fake host and a renderer that records its draws.
 * The fixture builds the texture manager's table from a catalogue of engine and game cursor
 * images. It sets up an application over a 1700 x 1200 client area with an 800 x 600 design size,
 * and creates the manager last. Each case sets the style, lock, freeze and cursor id, then calls
 * Update, Refresh or Render. It then checks the host's cursor events (a system cursor number, a
 * file name or "hide"), the drawn top-left corners, or the fake device's hardware cursor. The
 * static catalogue and the texture manager are shared by every case in the process, and the last
 * cases use the process-wide manager and image-source seams.
 */
#include "graphics/CursorManager.h"

#include "core/Application.h"
#include "core/FileSystem.h"
#include "core/Matrix3.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "core/StringTable.h"
#include "core/SystemIntegration.h"
#include "graphics/CursorServiceAdapter.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteImageSource.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"
#include "gui/ImageSource.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/Device.h"
#include "tests/graphics/FakeGraphics.h"
#include "tests/support/AppFolder.h"
#include "tests/support/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using mv::core::CRect;
using mv::core::CRectF;
using mv::gui::CCursorDescriptor;
using mv::gui::CCursorManager;
using mv::gui::CCursorSet;
using mv::gui::CSystemCursor;

// Records the textured draws: the texture, and the drawn rectangle's top-left corner and size
// after the transform in force.
class CRecordingRenderer : public mv::graphics::CRenderer
{
public:
    // One recorded textured draw; size is the rectangle's own, untransformed.
    struct SDraw
    {
        const mv::graphics::CTexture* texture;
        CPointF topLeft;
        CPointF size;
    };

    // The position goes through the current transform, with the translation in m[6] and m[7]; UVs
    // and colour are ignored.
    void DrawImageUV(const mv::graphics::CTexture* texture, const CRectF& rect, const float*,
                     const mv::core::CColor&) override
    {
        // For example, an identity matrix with m[6] = 10 records x = 5 as 15; with the fixture's
        // renderer, corners come out in design units.
        const mv::core::Matrix3 m = GetTransform();
        draws.push_back(
            {texture,
             CPointF(rect.x * m.m[0] + rect.y * m.m[3] + m.m[6], rect.x * m.m[1] + rect.y * m.m[4] + m.m[7]),
             CPointF(rect.width, rect.height)});
    }

    // Appended in draw order and never cleared here, so callers clear it before each Render they
    // check.
    std::vector<SDraw> draws;
};

// The catalogue of the tests: the engine's cursors and a few of a game, all cut from one surface.
std::string Catalogue()
{
    // An image id and the size of its single part.
    struct SImage
    {
        const char* id;
        int width;
        int height;
    };
    // Every image is cut at (0, 0) of the same surface, so only the sizes tell them apart;
    // game_lens_acc is the hardware image of game_lens, and the engine pointer has no such image.
    const SImage images[] = {{"gui_cursors_pointer", 32, 16}, {"gui_cursors_hand", 20, 20},
                             {"gui_cursors_text", 8, 24},     {"gui_cursors_hourglass", 24, 24},
                             {"game_lens", 40, 30},           {"game_lens_acc", 32, 32},
                             {"game_key_icon", 12, 10}};
    // One 256 x 128 surface; that width is what the hardware-cursor case reads back from the
    // device.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n<surfaces>\n"
                      "<surface path=\"cursors.png\" width=\"256\" height=\"128\"/>\n</surfaces>\n"
                      "<group id=\"cursors\" flags=\"\">\n";
    for (const SImage& image : images)
    {
        // The part's rectangle starts at the origin, so each texture's size is exactly width x
        // height.
        xml += std::string("<image id=\"") + image.id +
               "\" path=\"cursors.png\"><part rect_x=\"0\" rect_y=\"0\"" + " rect_w=\"" +
               std::to_string(image.width) + "\" rect_h=\"" + std::to_string(image.height) + "\"/></image>\n";
    }
    return xml + "</group>\n</resources>\n";
}

// The catalogue of every test of this file, loaded once per process.
mv::graphics::CTextureCatalog* TestCatalogue()
{
    // Static, so the catalogue lives for the whole process and the texture manager can keep
    // building from it.
    static mv::graphics::CTextureCatalog catalog;
    // A missing blob means the catalogue was never built; later calls skip the parse.
    if (!catalog.GetBlob())
    {
        const std::string xml = Catalogue();
        // EXPECT rather than ASSERT: the catalogue is returned even if building failed, and the
        // failure is reported in the calling test.
        EXPECT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
    }
    return &catalog;
}

// The texture manager's newest table becomes the one of this file's catalogue, which a case of
// another file may have replaced with its own (building from the catalogue of the newest table does
// nothing).
void BuildTextures()
{
    // Called before the manager is created, so the engine cursors resolve against this catalogue's
    // table.
    mv::graphics::CTextureManager::Instance().BuildTextureInfo(*TestCatalogue());
}

class CursorManagerTest : public ::testing::Test
{
protected:
    // Order matters: the folder is entered before any file access, the fake device is installed
    // before textures and screen mode, and the manager comes last so its construction finds the
    // textures and the host.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        graphicstest::UseFakeDevice();
        BuildTextures();
        m_Application = std::make_unique<mv::core::CApplication>();
        // The fake host reports this client area; design coordinates are derived from it.
        m_Host.clientRect = CRect(0, 0, 1700, 1200);
        m_Application->SetSystemIntegration(&m_Host);
        // Design 800 x 600 in a window of 1700 x 1200: scale 2, bars of 50 pixels left and right.
        m_Renderer.SetSourceSize(800, 600);
        // Windowed mode (false) keeps the letterbox bars outside the viewport; one case switches
        // to full screen.
        ASSERT_TRUE(m_Renderer.SetScreenMode(false, true, 1700, 1200));
        m_Manager = std::make_unique<CCursorManager>();
    }

    // Reverse of SetUp: the manager goes before the application it talks to, and the device is
    // released before the folder is left.
    void TearDown() override
    {
        m_Manager.reset();
        m_Application.reset();
        mv::graphics::CD3DDevice::Instance()->Release(false);
        m_Folder.Leave();
    }

    // The game's set: a lens with a hardware-cursor image, a key with an icon and a named system
    // cursor, and a cursor whose textures do not exist.
    static CCursorSet GameSet()
    {
        CCursorSet set;
        // Its texture has a "_acc" companion, so it can use the hardware cursor.
        set.Add(CCursorDescriptor(200, "game_lens", "", CSystemCursor(32649)));
        // The host shows this cursor as its number followed by the file name.
        set.Add(CCursorDescriptor(201, "game_key", "game_key_icon", CSystemCursor(32513, u"key.cur")));
        // Neither texture exists in the catalogue, yet the descriptor is still added.
        set.Add(CCursorDescriptor(202, "missing", "missing_icon", CSystemCursor(32514)));
        return set;
    }

    void Deactivate()
    {
        // A deactivation message passed through the application's own handler; the assertion
        // confirms it took effect.
        m_Host.current = mv::core::SWindowMessage{nullptr, plat::WM_ACTIVATEAPP, 0, 0, 0, 1};
        m_Application->OnWindowMessage();
        ASSERT_FALSE(m_Application->IsActive());
    }

    // The drawn cursors' top-left corners.
    std::vector<CPointF> Drawn()
    {
        // Cleared first so the result holds only this Render's draws.
        m_Renderer.draws.clear();
        m_Manager->Render(&m_Renderer);
        std::vector<CPointF> corners;
        for (const CRecordingRenderer::SDraw& draw : m_Renderer.draws)
            corners.push_back(draw.topLeft);
        return corners;
    }

    mvtest::CAppFolder m_Folder;
    mvtest::CFakeHost m_Host;
    std::unique_ptr<mv::core::CApplication> m_Application;
    CRecordingRenderer m_Renderer;
    std::unique_ptr<CCursorManager> m_Manager;
};

// A new manager holds the four engine cursors 100..103 with their system cursors, and starts on
// the pointer.
TEST_F(CursorManagerTest, StartsWithTheEngineCursorsResolvedAndCentred)
{
    const CCursorSet& set = m_Manager->GetCursors();
    ASSERT_EQ(set.Count(), 4);
    const int32_t ids[] = {100, 101, 102, 103};
    const uint32_t system[] = {32512, 32649, 32513, 32514};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(set.At(i).GetId(), ids[i]);
        EXPECT_EQ(set.At(i).GetSystemCursor().GetId(), system[i]);
        EXPECT_TRUE(set.At(i).IsResolved());
    }
    EXPECT_EQ(m_Manager->GetCursor(), 100);
    CCursorDescriptor pointer = set.At(0);
    // The drawn sprite takes its size from the catalogue part: 32 x 16.
    EXPECT_EQ(pointer.GetCursorSprite().GetTextureSize(), CPointF(32, 16));
    // No "gui_cursors_pointer_acc": the drawn cursor, not the hardware one.
    EXPECT_EQ(pointer.GetDeviceCursorTexture(), nullptr);
}

// In the default system style, Update reports each cursor's system id, plus its file name when the
// descriptor names one.
TEST_F(CursorManagerTest, SystemStyleAsksTheHostForTheDescriptorsCursor)
{
    m_Manager->AddCursors(GameSet());
    struct SCase
    {
        int32_t id;
        const char* shown;
    };
    const SCase cases[] = {{100, "32512"}, {101, "32649"}, {102, "32513"},
                           {103, "32514"}, {200, "32649"}, {201, "32513 key.cur"}};
    for (const SCase& c : cases)
    {
        // Cleared per case so each Update's events are checked alone.
        m_Host.cursorEvents.clear();
        m_Manager->SetCursor(c.id);
        m_Manager->Update();
        EXPECT_EQ(m_Host.cursorEvents, std::vector<std::string>{c.shown}) << c.id;
    }
}

// Sets the hand first so that a change is visible.
TEST_F(CursorManagerTest, AnUnknownIdLeavesTheCursorAsItWas)
{
    m_Manager->SetCustomCursors(true);
    m_Manager->SetCursor(101);
    m_Manager->Update();
    m_Host.cursorEvents.clear();
    // 555 is in no set, so the current cursor stays 101 and Update sends no event.
    m_Manager->SetCursor(555);
    m_Manager->Update();
    EXPECT_TRUE(m_Host.cursorEvents.empty());
    m_Host.MoveTo(400, 250);
    // Still the hand (20 x 20), centred on (175, 125).
    EXPECT_EQ(Drawn(), std::vector<CPointF>{CPointF(165, 115)});
}

// Setting the mouse position resets the cursor to the pointer 100, even from the unknown 555, but
// not when locked and not for 103.
TEST_F(CursorManagerTest, MouseMovesResetToThePointerUnlessLockedOrWaiting)
{
    struct SCase
    {
        int32_t current;
        bool locked;
        int32_t after;
    };
    const SCase cases[] = {
        {101, false, 100}, {555, false, 100}, {103, false, 103}, {101, true, 101}, {103, true, 103}};
    for (const SCase& c : cases)
    {
        m_Manager->SetLocked(c.locked);
        m_Manager->SetCursor(c.current);
        // The position is stored as given in every case.
        m_Manager->SetMousePosition(CPoint(300, 200));
        EXPECT_EQ(m_Manager->GetCursor(), c.after) << c.current << " " << c.locked;
        EXPECT_EQ(m_Manager->GetMousePosition(), CPoint(300, 200));
    }
}

// Locking hides the system cursor; after unlocking, the next Update shows the hand's 32649 again.
TEST_F(CursorManagerTest, LockedHidesTheSystemCursorUntilUnlocked)
{
    m_Manager->SetCursor(101);
    m_Manager->SetLocked(true);
    m_Manager->Update();
    EXPECT_EQ(m_Host.cursorEvents, std::vector<std::string>{"hide"});
    m_Manager->SetLocked(false);
    m_Manager->Update();
    EXPECT_EQ(m_Host.cursorEvents, (std::vector<std::string>{"hide", "32649"}));
}

// The custom style hides the system cursor and draws the image itself.
TEST_F(CursorManagerTest, CustomStyleDrawsTheImageCentredOnTheMouse)
{
    m_Manager->SetCustomCursors(true);
    m_Manager->SetCursor(100);
    m_Host.cursorEvents.clear();
    m_Manager->Update();
    EXPECT_EQ(m_Host.cursorEvents, std::vector<std::string>{"hide"});
    // Client (400, 250) is design ((400 - 50) / 2, 250 / 2) = (175, 125); the 32 x 16 image is
    // centred there.
    m_Host.MoveTo(400, 250);
    m_Renderer.draws.clear();
    m_Manager->Render(&m_Renderer);
    ASSERT_EQ(m_Renderer.draws.size(), 1u);
    // (175 - 16, 125 - 8): half of 32 x 16 taken off the design point.
    EXPECT_EQ(m_Renderer.draws[0].topLeft, CPointF(159, 117));
    EXPECT_EQ(m_Renderer.draws[0].size, CPointF(32, 16));
    // Odd window pixels are truncated to whole design units.
    m_Host.MoveTo(401, 253);
    // x: (401 - 50) / 2 = 175.5, truncated to 175, giving 159; y: 253 / 2 = 126.5, truncated to
    // 126, giving 118.
    EXPECT_EQ(Drawn(), std::vector<CPointF>{CPointF(159, 118)});
}

// Maps client pixels to design units: subtract the 50-pixel bar and halve; edges are inclusive.
TEST_F(CursorManagerTest, TheDrawnCursorFollowsTheViewportEdges)
{
    m_Manager->SetCustomCursors(true);
    m_Manager->Update();
    struct SCase
    {
        bool fullScreen;
        int x;
        int y;
        bool drawn;
        CPointF centre;
    };
    // Windowed points outside the viewport draw nothing; in full screen they are clamped, e.g.
    // (20, 400) becomes x 0 and y 400 / 2 = 200.
    const SCase cases[] = {
        {false, 50, 0, true, CPointF(0, 0)},          // the corner belongs to the viewport
        {false, 1650, 1200, true, CPointF(800, 600)}, // so does the far edge
        {false, 20, 400, false, CPointF()},           // over the left bar
        {false, 400, -5, false, CPointF()},           // above the window
        {true, 20, 400, true, CPointF(0, 200)},       // full screen: stuck to the edge
        {true, 1700, 1290, true, CPointF(800, 600)},
    };
    for (const SCase& c : cases)
    {
        // The mode changes for each case with the same 1700 x 1200 size, so the 50-pixel bars stay
        // the same.
        ASSERT_TRUE(m_Renderer.SetScreenMode(c.fullScreen, true, 1700, 1200));
        m_Host.MoveTo(c.x, c.y);
        const std::vector<CPointF> drawn = Drawn();
        if (!c.drawn)
        {
            EXPECT_TRUE(drawn.empty()) << c.x << "," << c.y;
            continue;
        }
        // The expected corner is the centre minus (16, 8), half the pointer's 32 x 16.
        EXPECT_EQ(drawn, std::vector<CPointF>{CPointF(c.centre.x - 16, c.centre.y - 8)})
            << c.fullScreen << " " << c.x << "," << c.y;
    }
}

// With the cursor already drawn, locking or freezing each removes the image on the next Render.
TEST_F(CursorManagerTest, LockedOrFrozenDrawsNoCursorImage)
{
    m_Manager->SetCustomCursors(true);
    m_Manager->Update();
    m_Host.MoveTo(400, 250);
    ASSERT_EQ(Drawn().size(), 1u);
    m_Manager->SetLocked(true);
    EXPECT_TRUE(Drawn().empty());
    m_Manager->SetLocked(false);
    m_Manager->SetFrozen(true);
    EXPECT_TRUE(Drawn().empty());
}

// While frozen, SetCursor is recorded but neither Update nor Refresh reaches the host; after
// unfreezing, one Refresh applies the hand.
TEST_F(CursorManagerTest, FrozenUpdatesNothing)
{
    m_Manager->SetFrozen(true);
    m_Manager->SetCursor(101);
    m_Manager->Update();
    m_Manager->Refresh();
    EXPECT_TRUE(m_Host.cursorEvents.empty());
    m_Manager->SetFrozen(false);
    m_Manager->Refresh();
    EXPECT_EQ(m_Host.cursorEvents, std::vector<std::string>{"32649"});
}

// Inactive, the manager neither hides the system cursor nor draws an image.
TEST_F(CursorManagerTest, AnInactiveApplicationKeepsItsCursorInCustomStyle)
{
    Deactivate();
    m_Host.cursorEvents.clear();
    m_Manager->SetCustomCursors(true);
    m_Manager->Update();
    EXPECT_TRUE(m_Host.cursorEvents.empty());
    m_Host.MoveTo(400, 250);
    EXPECT_TRUE(Drawn().empty());
}

// In system style the descriptor's icon is drawn next to the system cursor: (50 + 9, 60 + 9) =
// (59, 69), at the icon's 12 x 10.
TEST_F(CursorManagerTest, TheIconSitsBesideTheSystemCursor)
{
    m_Manager->AddCursors(GameSet());
    m_Manager->SetMousePosition(CPoint(50, 60));
    m_Manager->SetCursor(201);
    m_Manager->Update();
    m_Renderer.draws.clear();
    m_Manager->Render(&m_Renderer);
    ASSERT_EQ(m_Renderer.draws.size(), 1u);
    EXPECT_EQ(m_Renderer.draws[0].topLeft, CPointF(59, 69));
    EXPECT_EQ(m_Renderer.draws[0].size, CPointF(12, 10));
    // A cursor without icon, or whose textures are missing, draws nothing.
    for (int32_t id : {100, 202})
    {
        m_Manager->SetCursor(id);
        m_Manager->Update();
        EXPECT_TRUE(Drawn().empty()) << id;
    }
}

// Each style switch applies at once without Update: "hide" for custom, then the text cursor's
// 32513 back in system style.
TEST_F(CursorManagerTest, SwitchingTheStyleAppliesTheCursorAtOnce)
{
    m_Manager->SetCursor(102);
    m_Manager->SetCustomCursors(true);
    m_Manager->SetCustomCursors(false);
    EXPECT_EQ(m_Host.cursorEvents, (std::vector<std::string>{"hide", "32513"}));
}

// The extra descriptor reuses id 100 with another system cursor.
TEST_F(CursorManagerTest, AddCursorsExtendsTheSetAndTheFirstIdWins)
{
    CCursorSet set = GameSet();
    set.Add(CCursorDescriptor(100, "game_lens", "", CSystemCursor(32514)));
    m_Manager->AddCursors(set);
    const CCursorSet& cursors = m_Manager->GetCursors();
    // Four engine cursors plus four added: the duplicate is stored, and the game's cursors start
    // at index 4.
    ASSERT_EQ(cursors.Count(), 8);
    EXPECT_EQ(cursors.At(0).GetId(), 100);
    EXPECT_EQ(cursors.At(4).GetId(), 200);
    for (int i = 0; i < cursors.Count(); ++i)
        EXPECT_TRUE(cursors.At(i).IsResolved()) << i;
    m_Manager->SetCursor(100);
    m_Manager->Update();
    // A lookup by id finds the engine's 100 first, so 32512 is shown, not 32514.
    EXPECT_EQ(m_Host.cursorEvents, std::vector<std::string>{"32512"});
}

// Replacing with an empty set restores the four engine cursors; a non-empty set replaces them
// fully (3 entries).
TEST_F(CursorManagerTest, AnEmptySetGetsTheEngineCursorsFirst)
{
    m_Manager->ReplaceCursors(CCursorSet());
    ASSERT_EQ(m_Manager->GetCursors().Count(), 4);
    m_Manager->ReplaceCursors(GameSet());
    ASSERT_EQ(m_Manager->GetCursors().Count(), 3);
    m_Manager->ReplaceCursors(CCursorSet());
    // Adding to the restored engine set gives 4 + 3 = 7, with the engine's ids first.
    m_Manager->AddCursors(GameSet());
    const CCursorSet& cursors = m_Manager->GetCursors();
    ASSERT_EQ(cursors.Count(), 7);
    EXPECT_EQ(cursors.At(3).GetId(), 103);
    EXPECT_EQ(cursors.At(6).GetId(), 202);
}

// Filling the set to kCapacity succeeds, and one more Add returns false.
TEST_F(CursorManagerTest, TheSetHoldsThirtyTwoCursors)
{
    CCursorSet set;
    for (int32_t id = 0; id < CCursorSet::kCapacity; ++id)
        EXPECT_TRUE(set.Add(CCursorDescriptor(1000 + id, "", "", CSystemCursor())));
    EXPECT_FALSE(set.Add(CCursorDescriptor(2000, "", "", CSystemCursor())));
    EXPECT_EQ(set.Count(), CCursorSet::kCapacity);
    // The manager already holds the four engine cursors, so only ids 1000..1027 fit: 1000 + 32 - 4
    // - 1 = 1027.
    m_Manager->AddCursors(set);
    EXPECT_EQ(m_Manager->GetCursors().Count(), CCursorSet::kCapacity);
    EXPECT_EQ(m_Manager->GetCursors().At(CCursorSet::kCapacity - 1).GetId(), 1027);

    // Afterwards the set is empty, At(0) yields a descriptor with id -1, and Add works again.
    set.DestroyDescriptors();
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.At(0).GetId(), -1);
    EXPECT_TRUE(set.Add(CCursorDescriptor(7, "", "", CSystemCursor())));
    EXPECT_EQ(set.Count(), 1);
}

// With the custom style and device cursor on, a cursor with a "_acc" image is shown by the device.
TEST_F(CursorManagerTest, TheHardwareCursorShowsTheAccImage)
{
    plat::gpu::CDevice* device = graphicstest::FakeDevice();
    ASSERT_NE(device, nullptr);
    m_Manager->AddCursors(GameSet());
    m_Manager->SetCustomCursors(true);
    m_Manager->SetDeviceCursor(true);
    m_Manager->SetMousePosition(CPoint(10, 10));
    m_Manager->SetCursor(200);
    m_Host.cursorEvents.clear();
    m_Manager->Update();
    EXPECT_TRUE(device->IsCursorShown());
    // The hotspot starts at 9 to prove GetCursorImage writes 0.
    uint32_t width = 0, height = 0, hotX = 9, hotY = 9;
    device->GetCursorImage(width, height, hotX, hotY);
    // 256: the width of the shared surface the image is cut from.
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(hotX, 0u);
    EXPECT_EQ(hotY, 0u);
    // The system cursor is left alone and nothing is drawn.
    EXPECT_TRUE(m_Host.cursorEvents.empty());
    EXPECT_TRUE(Drawn().empty());
    // The mouse position goes to the device in screen pixels.
    m_Host.cursor = CPoint(321, 123);
    m_Manager->SetMousePosition(CPoint(1, 1));
    int32_t x = 0, y = 0;
    device->GetCursorPosition(x, y);
    EXPECT_EQ(CPoint(x, y), CPoint(321, 123));
    // A cursor without "_acc" image falls back to the drawn one.
    m_Manager->SetCursor(101);
    m_Manager->Update();
    EXPECT_EQ(m_Host.cursorEvents, std::vector<std::string>{"hide"});
}

// After ReplaceCursors, the next Update sets the device image again even though the id is
// unchanged.
TEST_F(CursorManagerTest, ReplacedCursorsLoadTheHardwareImageAgain)
{
    plat::gpu::CFakeDevice* device = graphicstest::FakeDevice();
    ASSERT_NE(device, nullptr);
    m_Manager->AddCursors(GameSet());
    m_Manager->SetCustomCursors(true);
    m_Manager->SetDeviceCursor(true);
    m_Manager->SetCursor(200);
    m_Manager->Update();
    // The textures of these tests share one surface, so a small image stands for the old set's.
    plat::gpu::CTexture* old = graphicstest::MakeFakeTexture(device, 4, 4);
    ASSERT_NE(old, nullptr);
    // Overwrites the device's cursor with a 4 x 4 image, so a reload is visible by width.
    ASSERT_EQ(device->SetCursorProperties(0, 0, old), plat::gpu::kOk);
    old->Release();

    m_Manager->ReplaceCursors(GameSet());
    m_Manager->Update();
    uint32_t width = 0, height = 0, hotX = 0, hotY = 0;
    device->GetCursorImage(width, height, hotX, hotY);
    EXPECT_EQ(width, 256u);
}

// Another start in the process builds a table without the drawn cursor's image, and the earlier
// table goes: the cursor draws nothing rather than the earlier table's image, and draws it again
// once a table has it.
TEST_F(CursorManagerTest, ACursorWhoseImageTheNewestTableLacksDrawsNothing)
{
    // The singleton shared with the other cases; the last step rebuilds this file's table so later
    // cases find their textures.
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    m_Manager->SetCustomCursors(true);
    m_Manager->SetCursor(100);
    m_Manager->Update();
    m_Host.MoveTo(400, 250);
    ASSERT_EQ(Drawn().size(), 1u);

    static mv::graphics::CTextureCatalog s_Other;
    const std::string other =
        "<?xml version=\"1.0\"?>\n<resources>\n<surfaces>\n<surface "
        "path=\"other.png\" width=\"8\" height=\"8\"/>\n</surfaces>\n<group "
        "id=\"other\">\n<image id=\"other\" path=\"other.png\"/>\n</group>\n</resources>\n";
    ASSERT_TRUE(s_Other.BuildFromXml(other.data(), other.size()));
    // The new table has only "other"; once earlier tables are dropped, the pointer's texture is
    // gone and nothing is drawn.
    ASSERT_TRUE(textures.BuildTextureInfo(s_Other));
    textures.DropEarlierTables();
    m_Manager->Update();
    EXPECT_TRUE(Drawn().empty());

    // Rebuilding from this file's catalogue makes the pointer resolve and draw again after Update.
    ASSERT_TRUE(textures.BuildTextureInfo(*TestCatalogue()));
    textures.DropEarlierTables();
    m_Manager->Update();
    EXPECT_EQ(Drawn().size(), 1u);
}

// The hooks and the cursor service act on CCursorManager::Instance(), not the fixture's m_Manager.
TEST_F(CursorManagerTest, TheHooksAndTheSeamReachTheProcessManager)
{
    mv::gui::InstallCursorManagerHooks(*m_Application);
    mv::core::SApplicationHooks& hooks = m_Application->GetHooks();
    ASSERT_TRUE(hooks.cursorManagerUpdate && hooks.cursorManagerRefresh && hooks.cursorManagerRender);
    mv::gui::InstallCursorService();
    mv::gui::CCursorService* service = mv::gui::GetCursorService();
    ASSERT_NE(service, nullptr);
    // CURSOR_HAND reaches the manager as 101.
    service->SetCursor(mv::gui::CURSOR_HAND);
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), 101);
    hooks.cursorManagerUpdate();
    hooks.cursorManagerRefresh();
    // Update and Refresh each send the hand's 32649 to the host.
    EXPECT_EQ(m_Host.cursorEvents, (std::vector<std::string>{"32649", "32649"}));
    service->SetMousePosition(CPoint(7, 8));
    EXPECT_EQ(CCursorManager::Instance().GetMousePosition(), CPoint(7, 8));
    // Setting the position through the service resets the cursor to the pointer, as for the
    // manager itself.
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), 100);
    EXPECT_FALSE(service->IsMouseInputBlocked());
    CCursorManager::Instance().SetMouseInputBlocked(true);
    EXPECT_TRUE(service->IsMouseInputBlocked());
    hooks.cursorManagerRender();
    // The blocked flag and the service are cleared so no later case inherits them.
    CCursorManager::Instance().SetMouseInputBlocked(false);
    mv::gui::SetCursorService(nullptr);
}

// Not a fixture case, so it builds the table itself.
TEST(SpriteImageSource, GuiImagesAreSpritesOfTheTextureManager)
{
    BuildTextures();
    mv::graphics::InstallSpriteImageSource();
    std::unique_ptr<mv::gui::CImageSource> image = mv::gui::MakeImageSource("gui_cursors_hand");
    EXPECT_EQ(image->GetTextureSize(), CPointF(20, 20));
    EXPECT_EQ(image->GetRect(), CRectF(0, 0, 20, 20));
    // A width of 0 keeps the texture's width: (5, 6, 20, 8).
    image->SetRect(5, 6, 0, 8);
    EXPECT_EQ(image->GetRect(), CRectF(5, 6, 20, 8));
    std::unique_ptr<mv::gui::CImageSource> copy = image->Clone();
    // The clone keeps its own texture and rectangle when the original changes.
    image->SetTexture("gui_cursors_text", true);
    EXPECT_EQ(image->GetRect(), CRectF(0, 0, 8, 24));
    EXPECT_EQ(copy->GetRect(), CRectF(5, 6, 20, 8));

    CRecordingRenderer renderer;
    copy->Render(&renderer);
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].texture,
              mv::graphics::CTextureManager::Instance().FindTexture("gui_cursors_hand"));
    // A fresh renderer has no transform, so the corner is the rectangle's own (5, 6).
    EXPECT_EQ(renderer.draws[0].topLeft, CPointF(5, 6));

    // An unknown name and a null one give images that draw nothing.
    for (const char* name : {"no_such_texture", static_cast<const char*>(nullptr)})
    {
        std::unique_ptr<mv::gui::CImageSource> empty = mv::gui::MakeImageSource(name);
        EXPECT_EQ(empty->GetTextureSize(), CPointF());
        renderer.draws.clear();
        empty->Render(&renderer);
        EXPECT_TRUE(renderer.draws.empty());
    }
    // Clears the maker that InstallSpriteImageSource installed.
    mv::gui::SetImageSourceMaker(nullptr);
}

} // namespace
