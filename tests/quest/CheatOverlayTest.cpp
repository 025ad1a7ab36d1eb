/*
 * Builds a level whose scene s holds two squares. The square area "spot" is centred on (100, 100)
 * and carries five action blocks; the square "arch" is centred on (300, 100) and carries an exit
 * to scene t. The tests check the cheat overlay, which marks each block with a 25-pixel box.
 * Markers of blocks that can fire go into the available list and the rest into the unavailable
 * list, and the boxes around one object spread out from its centre. The tests cover the layout,
 * that clicks are taken only once cheats are enabled, that a click fires even an unavailable
 * block, and how the markers are drawn.
 */
#include "quest/scripts/CheatOverlay.h"
#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/SceneScripts.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using mv::core::CPoint;
using qe::CLevel;
using qe::CScene;

// Five actions on one area (centre 100, 100), one of them waiting for an input that never comes,
// and an exit on a second area (centre 300, 100).
std::unique_ptr<CLevel> MakeLevel()
{
    // Each action hides its own flag area when fired; the fifth also waits on an input with guid
    // "never", which nothing supplies, so it stays unavailable.
    std::string actions;
    for (int i = 1; i <= 5; ++i)
    {
        const std::string n = std::to_string(i);
        actions +=
            "<action_block guid=\"a" + n + "\" id=\"act" + n + "\" object=\"spot\" active_object=\"item" + n +
            "\"><correct_commands><hide p1=\"flag" + n + "\"/></correct_commands>" +
            (i == 5 ? "<condition_inputs><i guid=\"never\"/></condition_inputs>" : "") + "</action_block>";
    }
    std::string flags;
    for (int i = 1; i <= 5; ++i)
        flags += "<area id=\"flag" + std::to_string(i) + "\" guid=\"f" + std::to_string(i) + "\"/>";
    // Both squares are 100 wide: spot spans 50 to 150 on both axes, and arch spans 250 to 350
    // across and 50 to 150 down.
    const std::string xml = questtest::QuestXml(
        R"(<level id="L1"><scene id="s" guid="S" flags="1" size="400 300"/><scene id="t" guid="T"/></level>)",
        R"(<scene_content guid="S"><objects>
            <area id="spot" guid="spot"><point offset="50 50"/><point offset="150 50"/><point offset="150 150"/><point offset="50 150"/></area>
            <area id="arch" guid="arch"><point offset="250 50"/><point offset="350 50"/><point offset="350 150"/><point offset="250 150"/></area>)" +
            flags + "</objects><scripts>" + actions +
            R"(<scene_block guid="e" id="exit" object="arch" scene="t"/></scripts></scene_content>)");
    EXPECT_TRUE(questtest::LoadQuest(xml));
    return qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
}

TEST(CheatOverlayTest, MarkersSpreadAroundTheirObject)
{
    std::unique_ptr<CLevel> level = MakeLevel();
    level->UpdateScripts();
    const qe::scripts::CCheatOverlay& overlay = level->FindScene("s")->GetScripts()->GetCheatOverlay();
    // The four ready actions plus the exit are available; only act5 is not.
    ASSERT_EQ(overlay.GetAvailable().size(), 5u);
    ASSERT_EQ(overlay.GetUnavailable().size(), 1u);
    // Which list and which order hold each box is not asserted, so all six boxes are gathered and
    // each expected box is searched for. 88 is 100 minus 12, half of 25 rounded down; 27 is the
    // box size plus a 2-pixel gap.
    std::vector<mv::core::CRect> boxes;
    for (const auto& marker : overlay.GetAvailable())
        boxes.push_back(marker->m_Box);
    boxes.push_back(overlay.GetUnavailable()[0]->m_Box);
    // Centre (88, 88), then 27 left, right, up and down.
    for (const mv::core::CRect& expected :
         {mv::core::CRect(88, 88, 25, 25), mv::core::CRect(61, 88, 25, 25), mv::core::CRect(115, 88, 25, 25),
          mv::core::CRect(88, 61, 25, 25), mv::core::CRect(88, 115, 25, 25),
          mv::core::CRect(288, 88, 25, 25)})
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), expected), boxes.end())
            << expected.x << "," << expected.y;
}

TEST(CheatOverlayTest, DisabledOverlayLetsClicksThrough)
{
    std::unique_ptr<CLevel> level = MakeLevel();
    level->UpdateScripts();
    CScene* scene = level->FindScene("s");
    // Cheats are off by default, so a click on the centre marker is not taken.
    EXPECT_FALSE(scene->OnCheatClick(CPoint(100, 100)));
    scene->SetCheatsEnabled(true);
    EXPECT_TRUE(scene->OnCheatClick(CPoint(100, 100)));
}

TEST(CheatOverlayTest, AnUnavailableBlockKeepsItsMarkerAndStillFires)
{
    mvtest::CLogCapture log;
    questtest::RegisterOpenScene();
    std::unique_ptr<CLevel> level = MakeLevel();
    level->UpdateScripts();
    CScene* scene = level->FindScene("s");
    scene->SetCheatsEnabled(true);
    const qe::scripts::CCheatOverlay& overlay = scene->GetScripts()->GetCheatOverlay();
    // The fifth action waits for its conditions: its marker is red, and a click fires it anyway.
    const qe::scripts::CCheat* waiting = nullptr;
    for (const auto& marker : overlay.GetUnavailable())
    {
        // act5 is found by its id in the unavailable list rather than assumed to sit at a fixed
        // index.
        if (std::string(marker->m_Block->GetIdText()) == "act5")
            waiting = marker.get();
    }
    ASSERT_NE(waiting, nullptr);
    // A click 5 pixels inside its box fires the block even though its condition is never met, and
    // that hides flag5.
    EXPECT_TRUE(scene->OnCheatClick(CPoint(waiting->m_Box.x + 5, waiting->m_Box.y + 5)));
    EXPECT_TRUE(scene->FindObject("flag5")->HasFlags(qe::kObjectHidden));
    // With no 'cheatfont' loaded the hover shows no tool tip, and the missing font is logged.
    EXPECT_FALSE(scene->UpdateHover(CPoint(100, 100), "")) << "no cheat font: no tool tips";
    EXPECT_NE(log.Text().find("Font 'cheatfont' is not found."), std::string::npos);
}

TEST(CheatOverlayTest, MarkersAreDrawnWhiteAndRed)
{
    // Renders through a headless 400 by 300 OpenGL context; the device singleton is released
    // before its adapter factory is swapped for the GL one.
    auto context = std::make_unique<plat::gpu::CHeadlessContext>(400, 300);
    mv::graphics::CD3DDevice::Instance()->Release(false);
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    mv::graphics::CRenderer renderer;
    renderer.SetContext(context.get());
    renderer.SetSourceSize(400, 300);
    ASSERT_TRUE(renderer.SetScreenMode(false, true, 400, 300));
    ASSERT_TRUE(context->IsValid());

    std::unique_ptr<CLevel> level = MakeLevel();
    level->UpdateScripts();
    qe::CSceneView view;
    view.SetViewSize(400, 300);
    view.SetScene(level->FindScene("s"));
    level->SetCheatsEnabled(true);

    ASSERT_TRUE(renderer.BeginFrame());
    renderer.Clear(mv::core::CColor(0xFF000000u));
    view.Render(renderer);
    ASSERT_TRUE(renderer.EndFrame());
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect()));
    ASSERT_EQ(width, 400u);
    // Reads one pixel from the row-major capture, masking off the top byte so only the colour
    // channels are compared.
    const auto pixel = [&](int x, int y) { return pixels[size_t(y) * width + size_t(x)] & 0xFFFFFF; };
    EXPECT_EQ(pixel(100, 100), 0xFFFFFFu) << "available action: white";
    EXPECT_EQ(pixel(100, 65), 0xFFFFFFu) << "the fourth marker, above";
    EXPECT_EQ(pixel(300, 100), 0xFFFFFFu) << "available exit: white";
    // x 112 and y 112 are the last column and row of the centre box, which spans 88 to 112; the
    // black outline is drawn there.
    EXPECT_EQ(pixel(112, 100), 0u) << "outline";
    EXPECT_EQ(pixel(100, 112), 0u) << "outline";
    EXPECT_EQ(pixel(200, 200), 0u) << "nothing else is drawn";
    // (100, 130) lies in the lower marker, which spans 115 to 139 and belongs to the waiting act5.
    // Its top channel near 200 with both lower channels at zero makes it red.
    const uint32_t red = pixel(100, 130);
    EXPECT_NEAR(int(red >> 16), 200, 2) << "the waiting action: red";
    EXPECT_EQ(red & 0xFFFF, 0u);

    // With cheats disabled, the same render leaves the marker area black.
    level->SetCheatsEnabled(false);
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.Clear(mv::core::CColor(0xFF000000u));
    view.Render(renderer);
    ASSERT_TRUE(renderer.EndFrame());
    ASSERT_TRUE(renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect()));
    EXPECT_EQ(pixel(100, 100), 0u);
    level.reset();
    renderer.ReleaseDeviceObjects(false);
}

} // namespace
