// The demo game's widget gallery: one of every standard widget kind, built from the demo's own GUI
// files through the factory, laid out, stepped and drawn on the device without a warning.
#include "anim/Clip.h"
#include "anim/ClipsLoader.h"
#include "core/FontManager.h"
#include "gui/ButtonWidget.h"
#include "gui/ClipWidget.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetFactory.h"
#include "gui/Window.h"

#include "tests/gui/GuiFakes.h"
#include "tests/gui/GuiFonts.h"
#include "tests/gui/GuiGlBench.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{

using guitest::CGuiGlBench;
using guitest::CRouterBench;
using guitest::CTestFont;
using mv::core::CSettings;
using mv::core::SettingsGroupPtr;
using namespace mv::gui;

// Reads a demo properties file whole, from MV_TEST_SOURCE_DIR, or from the working directory when
// that is unset. A file that can't be opened yields an empty string.
std::string ReadDemoFile(const std::string& name)
{
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    std::ifstream file(std::string(source != nullptr ? source : ".") + "/demo/game/properties/" + name,
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

SettingsGroupPtr ParseFile(CSettings& document, const std::string& name)
{
    // EXPECT rather than ASSERT lets the test go on after a parse failure; the result is the
    // document's top element.
    EXPECT_TRUE(document.LoadXmlText(ReadDemoFile(name)));
    return document.GetFirstChild();
}

// The element names used anywhere below the group.
void CollectNames(const mv::core::CSettingsGroup& group, std::set<std::string>& names)
{
    // Walks depth first. The set collapses repeats, so a name's count is 0 or 1.
    for (SettingsGroupPtr child = group.GetFirstChild(); child; child = child->GetNextSibling())
    {
        names.insert(child->GetName().CStr());
        CollectNames(*child, names);
    }
}

// The ids of the "image" elements anywhere below the group.
std::vector<std::string> DeclaredImages(const mv::core::CSettingsGroup& group)
{
    std::vector<std::string> ids;
    // Recursion keeps document order and repeats, so an image declared twice is listed twice.
    for (SettingsGroupPtr child = group.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (std::string(child->GetName().CStr()) == "image")
            ids.push_back(child->GetAttribute("id"));
        const std::vector<std::string> below = DeclaredImages(*child);
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

// Loads the demo's clip library from the data folder the build leaves beside the executables.
void LoadDemoClips()
{
    const char* data = std::getenv("MV_TEST_TOOLS_DIR");
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_NE(data, nullptr);
    // The loader runs with the tools folder as the working directory. The previous directory is
    // restored afterwards so later relative paths resolve as before.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(data);
    mv::misc::anim::ClipsLoader::Instance().Load();
    std::filesystem::current_path(previous);
}

TEST(DemoGallery, ClipWidgetRestartsItsClipWhenAttachedAgain)
{
    // Adding the widget to a parent starts its clip. A clip paused before removal stays paused
    // through an Update, and adding it again restarts it from elapsed 0.
    LoadDemoClips();
    CSettings document;
    const SettingsGroupPtr node = guitest::ParseNode(document, R"(<clip_widget clip="hint_activation"/>)");
    boost::intrusive_ptr<guitest::CProbeWindow> parent(new guitest::CProbeWindow("parent"));
    boost::intrusive_ptr<CClipWidget> widget(new CClipWidget(mv::core::CFixedString(), 0, 0));
    widget->Load(*node, *mv::core::CSettingsGroup::GetEmptyGroup());
    ASSERT_FALSE(widget->GetClip().GetObjects().empty());
    const mv::misc::anim::CClipObject& object = *widget->GetClip().GetObjects().front();
    parent->AddChild(widget);
    EXPECT_EQ(object.GetState(), mv::misc::anim::CClipObject::kPlaying);
    widget->GetClip().Pause();
    parent->RemoveChild(widget);
    parent->Update();
    EXPECT_EQ(object.GetState(), mv::misc::anim::CClipObject::kPaused);
    parent->AddChild(widget);
    EXPECT_EQ(object.GetState(), mv::misc::anim::CClipObject::kPlaying);
    EXPECT_EQ(object.GetElapsed(), 0);
}

// A caption's place comes from the template the button's label is loaded from: a template that names
// no justification leaves its captions in the top-left corner.
TEST(DemoGallery, EveryButtonTemplateCentresItsCaption)
{
    // The five font names are registered with the test font, so label templates that name them
    // find a font.
    CRouterBench bench;
    for (const char* font : {"font_14", "font_16", "font_16_edit_list", "font_20", "font_28"})
        mv::core::CFontManager::Instance().AddResource(font, *CTestFont::Instance().Font());
    CSettings templates;
    const SettingsGroupPtr looks = ParseFile(templates, "guitemplates.xml");
    int captioned = 0;
    // Only button templates that name a label_template are checked. Each one gets a 400 x 50
    // texture under its image name.
    for (SettingsGroupPtr look = looks->GetFirstChild(); look; look = look->GetNextSibling())
    {
        if (std::string(look->GetName().CStr()) != "button_template" ||
            look->GetAttribute("label_template").empty())
            continue;
        const std::string id = look->GetAttribute("id");
        bench.m_Images.m_Textures[look->GetAttribute("image")] = mv::core::CPointF(400.0f, 50.0f);
        CSettings document;
        const SettingsGroupPtr node =
            guitest::ParseNode(document, "<button_widget button_template=\"" + id + "\" text=\"OK\"/>");
        boost::intrusive_ptr<CButtonWidget> button(
            new CButtonWidget(*MakeImageSource(""), nullptr, mv::core::CFixedString(), 0, 0));
        // The buttons are loaded but never attached, so the label's placement comes from Load
        // alone.
        button->Load(*node, *looks);
        const CLabelWidget* label = button->GetLabel();
        ASSERT_NE(label, nullptr) << id;
        EXPECT_EQ(label->GetTextFlags(), CLabelWidget::kCentre | CLabelWidget::kMiddle) << id;
        EXPECT_EQ(label->GetPosition(), mv::core::CPointF(0.0f, 0.0f)) << id;
        EXPECT_EQ(label->GetSize(), button->GetSize()) << id;
        ++captioned;
    }
    // At least four templates must have been checked, so a file with no matching templates fails
    // instead of passing with no cases.
    EXPECT_GE(captioned, 4);
}

TEST(DemoGallery, EveryWidgetKindLoadsAndDrawsWithoutAWarning)
{
    CRouterBench bench;
    // A 1366 x 768 drawing surface; the test stops if no valid context can be made.
    CGuiGlBench gl(1366, 768);
    ASSERT_TRUE(gl.IsValid());
    CSettings resources;
    const SettingsGroupPtr declared = ParseFile(resources, "resources.xml");
    // Every image the demo declares gets a 60 x 30 texture built from three colour values, so no
    // widget draws from an unknown image.
    for (const std::string& image : DeclaredImages(*declared))
        gl.AddTexture(image, 60, 30, {0xFF806040u, 0xFF408060u, 0xFF604080u});
    ASSERT_TRUE(CTestFont::Instance().AttachTexture());
    for (const char* font : {"font_14", "font_16", "font_16_edit_list", "font_20", "font_28"})
        mv::core::CFontManager::Instance().AddResource(font, *CTestFont::Instance().Font());

    LoadDemoClips();

    // Capture starts before the GUI files are loaded, so lines logged while parsing, loading,
    // laying out and drawing are all caught.
    mvtest::CLogCapture log;
    CSettings gui;
    CSettings templates;
    const SettingsGroupPtr windows = ParseFile(gui, "gui.xml");
    const SettingsGroupPtr looks = ParseFile(templates, "guitemplates.xml");
    const SettingsGroupPtr node = windows->GetChildByAttribute("window", "id", "widget_gallery_window");
    ASSERT_EQ(node->GetAttribute("id"), "widget_gallery_window");
    std::set<std::string> kinds;
    CollectNames(*node, kinds);
    // CollectNames collapses repeats, so each listed kind must appear at least once under the
    // gallery window.
    for (const char* kind :
         {"label_widget", "image_widget", "button_widget", "checkbox_widget", "scroll_widget", "list_widget",
          "combobox_widget", "edit_widget", "slider_widget", "tab_widget", "table_widget", "image_box_widget",
          "progress_bar_widget"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind;

    boost::intrusive_ptr<CWindow> window(new CWindow());
    window->Load(*node, *looks);
    window->UpdateLayout();
    bench.SetRoot(window);
    const auto clip = window->FindChild(mv::core::CAtom(mv::core::CFixedString("gallery_clip")), false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSize(), mv::core::CPointF(100.0f, 135.0f)) << "the clip's own rectangle";
    bench.Move(100, 100);
    bench.Frame();
    gl.Draw(*window);
    int drawn = 0;
    // Samples every 7th pixel of the top-left 800 x 400: 115 columns by 58 rows, 6670 samples, of
    // which more than 1000 must be non-zero.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 800; x += 7)
            drawn += gl.Pixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(drawn, 1000);
    // On failure the whole captured log is printed.
    const std::string lines = log.Text();
    EXPECT_EQ(lines.find("][2]: "), std::string::npos) << lines;
    EXPECT_EQ(lines.find("][3]: "), std::string::npos) << lines;
}

} // namespace
