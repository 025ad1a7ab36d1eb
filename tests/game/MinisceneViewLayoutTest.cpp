// Where a close-up's view places its scene, its frame and its close button on the screen: above the
// HUD when there is room, and always wholly on the screen.

#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include "core/PointF.h"
#include "core/Rect.h"
#include "game/shell/MinisceneView.h"
#include "quest/Scene.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CRect;

// The tests' own level: close-ups of several sizes, framed (flags 2) and frameless (flags 6).
const char* const kScenes = "<scene id=\"small\" guid=\"s1\" flags=\"2\" size=\"600 400\"/>\n"
                            "<scene id=\"tall\" guid=\"s2\" flags=\"2\" size=\"1366 768\"/>\n"
                            "<scene id=\"taller_than_the_room\" guid=\"s3\" flags=\"2\" size=\"700 640\"/>\n"
                            "<scene id=\"wide\" guid=\"s4\" flags=\"2\" size=\"1600 500\"/>\n"
                            "<scene id=\"frameless_tall\" guid=\"s5\" flags=\"6\" size=\"1366 768\"/>\n";
const char* const kContent = "<scene_content guid=\"s1\"><objects/><scripts/></scene_content>\n"
                             "<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n"
                             "<scene_content guid=\"s3\"><objects/><scripts/></scene_content>\n"
                             "<scene_content guid=\"s4\"><objects/><scripts/></scene_content>\n"
                             "<scene_content guid=\"s5\"><objects/><scripts/></scene_content>\n";

class MinisceneViewLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Screen.Start(1366));
        ASSERT_TRUE(m_Level.Build(kScenes, kContent));
    }

    game::CMinisceneView& Show(const char* scene)
    {
        m_Level.ShowAsCloseUp(scene);
        return m_Level.CloseUpView();
    }

    mvtest::CMinigameGlScreen m_Screen;
    mvtest::CMinigameQuestLevel m_Level;
};

bool Within(const CRect& inner, const CRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST_F(MinisceneViewLayoutTest, ACloseUpLiesAboveTheHudWhereItFitsAndOnTheScreenWhereItDoesNot)
{
    const CRect screen(0, 0, 1366, 768);
    const struct
    {
        const char* scene;
        CRect sceneRect;
        CRect frame;
    } cases[] = {
        // Centred in the room above the HUD, 50 units lower than the middle of that room.
        {"small", CRect(383, 159, 600, 400), CRect(366, 118, 635, 474)},
        // The middle of the room above the HUD would put the frame's top above the screen's: it slides
        // down until the two meet.
        {"taller_than_the_room", CRect(333, 41, 700, 640), CRect(316, 0, 735, 714)},
        // As tall as the screen: shown smaller, its frame as tall as the screen.
        {"tall", CRect(66, 41, 1234, 694), CRect(49, 0, 1269, 768)},
        // Wider than the screen: shown smaller, its frame as wide as the screen.
        {"wide", CRect(17, 151, 1331, 415), CRect(0, 110, 1366, 489)},
        // No frame: the scene itself fills the screen.
        {"frameless_tall", CRect(0, 0, 1366, 768), CRect(-17, -41, 1401, 842)},
    };
    for (const auto& c : cases)
    {
        const game::CMinisceneView& view = Show(c.scene);
        const CRect sceneRect(view.GetScenePosition().x, view.GetScenePosition().y, view.GetViewSize().x,
                              view.GetViewSize().y);
        EXPECT_EQ(sceneRect, c.sceneRect) << c.scene;
        EXPECT_EQ(view.GetFrameRect(), c.frame) << c.scene;
        EXPECT_TRUE(Within(sceneRect, screen)) << c.scene;
        if (!view.IsFrameless())
        {
            EXPECT_TRUE(Within(view.GetFrameRect(), screen)) << c.scene;
            EXPECT_TRUE(Within(view.GetCloseRect(), screen)) << c.scene;
        }
        // A point of the scene's far corner is shown at the scene rect's far corner, and back.
        const mv::core::CPoint& size = view.GetScene()->GetSize();
        const mv::core::CPointF corner = view.SceneToView(mv::core::CPointF(float(size.x), float(size.y)));
        EXPECT_NEAR(corner.x, float(sceneRect.x + sceneRect.width), 1.0f) << c.scene;
        EXPECT_NEAR(corner.y, float(sceneRect.y + sceneRect.height), 1.0f) << c.scene;
        const mv::core::CPointF back = view.ViewToScene(corner);
        EXPECT_NEAR(back.x, float(size.x), 0.01f) << c.scene;
        EXPECT_NEAR(back.y, float(size.y), 0.01f) << c.scene;
    }
}

} // namespace
