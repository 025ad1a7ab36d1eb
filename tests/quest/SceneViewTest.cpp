/*
 * Checks how CSceneView maps a scene onto a view of a given size: the scale and offset of each fit
 * mode, that SceneToView and ViewToScene undo each other, when Render pushes a transform, and that
 * setting a scene counts a visit on it. Each test compiles a one-level quest into the structure
 * singleton, with a "wide" scene of the given size and work area plus a 400 by 300 "mini" scene,
 * then creates the level.
 */
#include "quest/SceneView.h"
#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "tests/quest/QuestTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using qe::CSceneView;

// Counts the transforms a scene is drawn under.
class CTransformCounter : public mv::graphics::CRenderer
{
public:
    // Only the push count and the last multiplied matrix are kept; pops are ignored.
    void PushTransform() override { ++m_Pushes; }
    void PopTransform() override {}
    void MultiplyTransform(const mv::core::Matrix3& matrix) override { m_Last = matrix; }
    int m_Pushes = 0;
    mv::core::Matrix3 m_Last;
};

// The LoadQuest result is only EXPECTed, so a refused document shows up later as a null level.
std::unique_ptr<qe::CLevel> MakeLevel(const char* size, const char* workArea)
{
    EXPECT_TRUE(questtest::LoadQuest(
        questtest::QuestXml(std::string(R"(<level id="L1"><scene id="wide" guid="W" flags="1" size=")") +
                                size + "\" work_area=\"" + workArea +
                                R"("/><scene id="mini" guid="M" flags="2" size="400 300"/></level>)",
                            "")));
    return qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
}

// Stretch scales each axis on its own, so a 2000 by 1000 scene in a 1000 by 250 view gives 1000 /
// 2000 = 0.5 and 250 / 1000 = 0.25. Every case must also map (321, 123) into the view and back to
// within 1e-3.
TEST(SceneViewTest, ScalesAndOffsetsOfTheFitModes)
{
    std::unique_ptr<qe::CLevel> level = MakeLevel("2000 1000", "500 0 1000 1000");
    ASSERT_NE(level, nullptr);
    const struct
    {
        const char* what;
        uint32_t mode;
        int width, height;
        CPointF scale;
        CPoint offset;
    } cases[] = {
        {"stretch", qe::kFitStretch, 1000, 250, {0.5f, 0.25f}, {0, 0}},
        {"fit, the view narrower than the work area", qe::kFitWorkArea, 500, 1000, {0.25f, 0.25f}, {500, 0}},
        {"fit, the view as wide as the work area", qe::kFitWorkArea, 500, 500, {0.5f, 0.5f}, {500, 0}},
        {"fit, the view showing the whole scene", qe::kFitWorkArea, 1000, 500, {0.5f, 0.5f}, {0, 0}},
        {"fit, halfway", qe::kFitWorkArea, 750, 500, {0.5f, 0.5f}, {250, 0}},
        {"the scene's own size", qe::kFitWorkArea, 2000, 1000, {1.0f, 1.0f}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        // A fresh view for each case, with the mode and size set before the scene.
        CSceneView view;
        view.SetFitMode(c.mode);
        view.SetViewSize(c.width, c.height);
        view.SetScene(level->FindScene("wide"));
        EXPECT_EQ(view.GetScale(), c.scale) << c.what;
        EXPECT_EQ(view.GetOffset(), c.offset) << c.what;
        const CPointF point(321.0f, 123.0f);
        const CPointF back = view.ViewToScene(view.SceneToView(point));
        EXPECT_NEAR(back.x, point.x, 1e-3f) << c.what;
        EXPECT_NEAR(back.y, point.y, 1e-3f) << c.what;
    }
}

// The work area spans the scene's full width, so there is no room outside it; a view wider than
// the scene must still get scale 1 and offset 0.
TEST(SceneViewTest, AWorkAreaAsWideAsTheSceneDividesByNothing)
{
    std::unique_ptr<qe::CLevel> level = MakeLevel("1000 500", "0 0 1000 500");
    CSceneView view;
    view.SetFitMode(qe::kFitWorkArea);
    view.SetViewSize(1500, 500);
    view.SetScene(level->FindScene("wide"));
    EXPECT_EQ(view.GetScale(), CPointF(1.0f, 1.0f));
    EXPECT_EQ(view.GetOffset(), CPoint(0, 0));
}

TEST(SceneViewTest, TheSceneDrawsWithoutTransformAtItsOwnSize)
{
    std::unique_ptr<qe::CLevel> level = MakeLevel("1366 768", "100 0 1166 768");
    CSceneView view;
    view.SetFitMode(qe::kFitWorkArea);
    view.SetViewSize(1366, 768);
    view.SetScene(level->FindScene("wide"));
    CTransformCounter renderer;
    view.Render(renderer);
    EXPECT_EQ(renderer.m_Pushes, 0);
    view.SetViewSize(683, 384);
    view.Render(renderer);
    // The renderer is reused, so a count of 1 means the full-size Render pushed nothing and the
    // half-size one pushed once.
    EXPECT_EQ(renderer.m_Pushes, 1);
    EXPECT_EQ(renderer.m_Last, mv::core::Matrix3::Translation(0, 0) * mv::core::Matrix3::Scaling(0.5f, 0.5f));
}

// Each SetScene with a scene counts a visit on it, giving "wide" two and "mini" one;
// SetScene(nullptr) leaves the view with no scene.
TEST(SceneViewTest, SwitchingScenesCountsVisits)
{
    std::unique_ptr<qe::CLevel> level = MakeLevel("800 600", "0 0 800 600");
    CSceneView view;
    view.SetScene(level->FindScene("wide"));
    view.SetScene(level->FindScene("mini"));
    view.SetScene(level->FindScene("wide"));
    view.SetScene(nullptr);
    EXPECT_EQ(view.GetScene(), nullptr);
    EXPECT_EQ(level->FindScene("wide")->GetVisits(), 2u);
    EXPECT_EQ(level->FindScene("mini")->GetVisits(), 1u);
}

} // namespace
