/*
 * Tests three things: how the widget factory registers and creates widgets, how a window tree is
 * built from XML with templates, and how the image widget places, sizes and draws its image. The
 * factory is a singleton, so the suite setup registers the standard kinds and the templated kind
 * once for every test in the suite. CFakeImages installs itself as the image maker for one test,
 * so each image a widget asks for gets its size from the m_Textures map filled before the widget
 * is made.
 */
#include "gui/ImageWidget.h"
#include "gui/LayoutBox.h"
#include "gui/WidgetFactory.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CFakeImage;
using guitest::CFakeImages;
using guitest::ParseNode;
using mv::core::CAtom;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CRectF;
using mv::core::CSettings;
using namespace mv::gui;

// A widget kind that takes its look from a template, as the standard kinds do: the element's
// "probe_template" names a child of the templates node, whose "look" is read first, then the
// element's own.
class CTemplatedWidget : public CWidget
{
public:
    CTemplatedWidget() : CWidget(CFixedString(), 0, EVENT_MOUSE_DOWN) {}
    // The base Load runs first, so the id, layer and children come from the node. The lookup
    // result is dereferenced without a check; the "missing" case in the tree test expects an empty
    // look, so that lookup must return a group that has no "look" attribute.
    void Load(const mv::core::CSettingsGroup& node, const mv::core::CSettingsGroup& templates) override
    {
        CWidget::Load(node, templates);
        const mv::core::CSettingsGroup& look =
            *templates.GetChildByAttribute("probe", "id", node.GetAttribute("probe_template").c_str());
        m_Look = look.GetAttribute("look");
        // The node's own look replaces the template's. For example, "b" uses template "blue" and
        // gives look="green", so it ends up "green".
        if (node.HasAttribute("look"))
            m_Look = node.GetAttribute("look");
    }
    std::string m_Look;
};

class CFactoryTest : public ::testing::Test
{
protected:
    // This runs once before the suite's tests. Because the factory outlives each test, any later
    // registration of the same names is a duplicate.
    static void SetUpTestSuite()
    {
        CWidgetFactory::Instance().RegisterStandardWidgets();
        CWidgetFactory::Instance().Register("templated_widget", [] { return new CTemplatedWidget(); });
    }
};

TEST_F(CFactoryTest, RegistersOnceAndKeepsTheFirstCreator)
{
    CWidgetFactory& factory = CWidgetFactory::Instance();
    EXPECT_TRUE(factory.IsRegistered("image_widget"));
    // "vbox" is no factory kind, yet the tree test loads it. Its child ends up parented to the
    // window.
    EXPECT_FALSE(factory.IsRegistered("vbox"));
    EXPECT_FALSE(factory.IsRegistered(""));
    // A duplicate name is refused and the first creator is kept. The Create below still yields a
    // CTemplatedWidget even after the standard kinds are registered again.
    EXPECT_FALSE(factory.Register("templated_widget", [] { return nullptr; }));
    factory.RegisterStandardWidgets();
    // The raw pointer from Create is adopted by the intrusive pointer. An unknown name gives
    // nullptr.
    boost::intrusive_ptr<CWidget> made(factory.Create("templated_widget"));
    EXPECT_NE(dynamic_cast<CTemplatedWidget*>(made.get()), nullptr);
    EXPECT_EQ(factory.Create("no_such_widget"), nullptr);
}

TEST_F(CFactoryTest, TreeBuildsFromXmlWithTemplates)
{
    CSettings templatesDocument;
    auto templates = ParseNode(templatesDocument, R"(<GUITemplates>
        <probe id="red" look="red" layer="9"/><probe id="blue" look="blue"/></GUITemplates>)");
    CSettings document;
    auto node = ParseNode(document, R"(<window id="main" orient="vertical">
        <templated_widget id="a" probe_template="red"/>
        <vbox><templated_widget id="b" probe_template="blue" look="green" tool_tip_text="x"/></vbox>
        <templated_widget id="c" probe_template="missing"/>
        <image_widget id="pic"/></window>)");
    // The window starts with an empty name and takes the id "main" from the node's id.
    boost::intrusive_ptr<guitest::CProbeWindow> window(new guitest::CProbeWindow(""));
    window->Load(*node, *templates);
    EXPECT_STREQ(window->GetId().CStr(), "main");
    // The four children are a, b, c and pic. The vbox adds no child of its own: b's parent is the
    // window itself, as checked below.
    ASSERT_EQ(window->GetChildren().size(), 4u);
    // The lookup is by id. The cast yields null for widgets that are not CTemplatedWidget, such as
    // "pic".
    auto find = [&](const char* id)
    { return dynamic_cast<CTemplatedWidget*>(window->FindChild(CAtom(CFixedString(id)), false).get()); };
    ASSERT_NE(find("a"), nullptr);
    EXPECT_EQ(find("a")->m_Look, "red");
    // A template's layer does not count, only the node's own.
    EXPECT_EQ(find("a")->GetLayer(), 1);
    EXPECT_EQ(find("b")->m_Look, "green");
    // An unknown template name leaves the look empty.
    EXPECT_EQ(find("c")->m_Look, "");
    EXPECT_EQ(find("b")->GetParent(), window.get());
    EXPECT_NE(window->FindChild(CAtom(CFixedString("pic")), false), nullptr);
    // The layout box holds the same four children as the window.
    EXPECT_EQ(window->GetLayoutBox()->GetChildren().size(), 4u);
}

TEST(ImageWidget, FitModesPlaceTheImage)
{
    CFakeImages images;
    images.m_Textures["pic"] = CPointF(64, 32);
    struct SCase
    {
        int32_t mode;
        CRectF rect;
    };
    // The texture is 64 x 32 and the widget is 128 x 128. STRETCH fills the whole widget. ASPECT
    // scales by min(128/64, 128/32) = 2 to 128 x 64, centred at y = (128-64)/2 = 32. SHRINK and
    // CENTER keep the smaller image at 64 x 32, at x = (128-64)/2 = 32 and y = (128-32)/2 = 48.
    // The unknown mode 7 places the image the same way as STRETCH.
    const SCase cases[] = {
        {CImageWidget::FIT_STRETCH, {0, 0, 128, 128}},
        {CImageWidget::FIT_ASPECT, {0, 32, 128, 64}},
        {CImageWidget::FIT_SHRINK, {32, 48, 64, 32}},
        {CImageWidget::FIT_CENTER, {32, 48, 64, 32}},
        {7, {0, 0, 128, 128}},
    };
    for (const SCase& test : cases)
    {
        boost::intrusive_ptr<CImageWidget> image(new CImageWidget("pic", "image", 0, 0));
        // A new image widget takes its size from the texture and starts with WIDGET_DISABLED set.
        EXPECT_EQ(image->GetSize(), CPointF(64, 32));
        EXPECT_NE(image->GetFlags() & WIDGET_DISABLED, 0u);
        // The mode is set before the resize, and the expected rectangle is the one left after the
        // SetSize that follows.
        image->SetFitMode(test.mode);
        image->SetSize(128, 128);
        EXPECT_EQ(image->GetSprite().GetRect(), test.rect) << test.mode;
    }
}

TEST(ImageWidget, ShrinkOnlyShrinksLargeImagesAndCentredPrefersImageSize)
{
    CFakeImages images;
    images.m_Textures["big"] = CPointF(200, 100);
    boost::intrusive_ptr<CImageWidget> image(new CImageWidget("big", "image", 0, 0));
    image->SetFitMode(CImageWidget::FIT_SHRINK);
    image->SetSize(100, 100);
    // Here 200 x 100 in a 100 x 100 widget shrinks by 0.5 to 100 x 50, centred at y = (100-50)/2 =
    // 25.
    EXPECT_EQ(image->GetSprite().GetRect(), CRectF(0, 25, 100, 50));
    EXPECT_EQ(image->GetPreferredSize(), CPointF());
    image->SetFitMode(CImageWidget::FIT_CENTER);
    // The expected 100 x 50 matches the sprite rectangle left by the shrink above, not the 200 x
    // 100 texture.
    EXPECT_EQ(image->GetPreferredSize(), CPointF(100, 50));
}

TEST(ImageWidget, LoadTakesMissingSizesFromTheImage)
{
    CFakeImages images;
    images.m_Textures["pic"] = CPointF(64, 32);
    struct SCase
    {
        const char* xml;
        CPointF size;
    };
    // Any size the node leaves out comes from the texture: width="100" keeps the height 32. An
    // unknown image has a zero-sized fake texture, so the size becomes 0 x 0.
    const SCase cases[] = {
        {R"(<image_widget image="pic"/>)", {64, 32}},
        {R"(<image_widget image="pic" width="100"/>)", {100, 32}},
        {R"(<image_widget image="nothing"/>)", {0, 0}},
    };
    for (const SCase& test : cases)
    {
        CSettings document;
        boost::intrusive_ptr<CImageWidget> image(new CImageWidget("", "", 0, 0));
        image->Load(*ParseNode(document, test.xml), *mv::core::CSettingsGroup::GetEmptyGroup());
        EXPECT_EQ(image->GetSize(), test.size) << test.xml;
    }
}

TEST(ImageWidget, DrawsItsImageAndCopiesAGivenSprite)
{
    CFakeImages images;
    images.m_Textures["pic"] = CPointF(10, 20);
    CFakeImage sprite(&images.m_Textures);
    sprite.SetTexture("pic", true);
    // The widget is built from a sprite object instead of an image name.
    boost::intrusive_ptr<CImageWidget> image(new CImageWidget(sprite, "image", 0, 0));
    EXPECT_EQ(image->GetSize(), CPointF(10, 20));
    guitest::CRecordingRenderer renderer;
    image->RenderChild(&renderer);
    // The widget draws its own sprite and not the object passed in, which stays at zero renders.
    // The draw goes through Render, not RenderInRect.
    EXPECT_EQ(static_cast<CFakeImage&>(image->GetSprite()).m_Renders, 1);
    EXPECT_EQ(sprite.m_Renders, 0);
    // A new image keeps the widget's size.
    image->SetImage("other");
    EXPECT_EQ(image->GetSize(), CPointF(10, 20));
}

} // namespace
