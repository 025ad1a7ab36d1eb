/*
 * Lays out CHogPopupFrame around a 601 x 401 popup after setting the renderer's source size to
 * each design width. It then checks the frame and content rects, the content origin and the shift
 * that GetSceneShift reports.
 */
#include "game/minigames/HogPopupFrame.h"
#include "core/Application.h"
#include "game/minigames/DesignSize.h"
#include "graphics/Renderer.h"
#include "tests/support/AppFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

struct FrameCase
{
    int designWidth;
    mv::core::CRect frame;
    mv::core::CRect content;
    // The expected GetSceneShift: 0 at 1366, and (1366 - 1024) / 2 = 171 at 1024.
    int sceneShift;
};

class HogPopupFrameTest : public ::testing::TestWithParam<FrameCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        m_Application = std::make_unique<mv::core::CApplication>();
    }
    void TearDown() override
    {
        // The application is destroyed before the folder is left, the reverse of the order in
        // SetUp.
        m_Application.reset();
        m_Folder.Leave();
    }

    mvtest::CAppFolder m_Folder;
    std::unique_ptr<mv::core::CApplication> m_Application;
};

TEST_P(HogPopupFrameTest, CentresAFrameAroundThePopupScene)
{
    const FrameCase& c = GetParam();
    m_Application->GetRenderer().SetSourceSize(c.designWidth, 768);
    game::CHogPopupFrame frame;
    frame.Init();
    frame.Layout(601, 401);
    EXPECT_EQ(frame.GetFrameRect(), c.frame);
    // The content sits 9 px inside the frame: 373 + 9 = 382 and 124 + 9 = 133.
    EXPECT_EQ(frame.GetContentRect(), c.content);
    EXPECT_EQ(frame.GetContentOrigin(), mv::core::CPoint(c.content.x, c.content.y));
    EXPECT_EQ(game::GetSceneShift(), c.sceneShift);
}

// A 601 x 401 popup under the frame art's 10 px edge, which overlaps it by a pixel:
// x = (W - 601) / 2 - 9, y = (768 - 401) / 2 - 9 - 50 = 124, 619 x 419.
INSTANTIATE_TEST_SUITE_P(DesignWidths, HogPopupFrameTest,
                         ::testing::Values(FrameCase{1366, {373, 124, 619, 419}, {382, 133, 601, 401}, 0},
                                           FrameCase{1024, {202, 124, 619, 419}, {211, 133, 601, 401}, 171}));

} // namespace
