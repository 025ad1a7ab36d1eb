/*
 * Checks that RegisterStandardWidgets makes each standard element name create the matching widget
 * class when a window is loaded from XML. It also checks that tool_tip_text on a label adds a
 * hidden tool-tip helper child. Both tests load against an empty template document and check the
 * result by runtime type with dynamic_cast.
 */
#include "gui/ButtonWidget.h"
#include "gui/CheckboxWidget.h"
#include "gui/ClipWidget.h"
#include "gui/ComboBoxWidget.h"
#include "gui/EditWidget.h"
#include "gui/FlashWidget.h"
#include "gui/ImageBoxWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/ProgressBarWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/SliderWidget.h"
#include "gui/TabWidget.h"
#include "gui/TableWidget.h"
#include "gui/ToolTipHelperWidget.h"
#include "gui/WidgetFactory.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using guitest::ParseNode;
using mv::core::CSettings;
using namespace mv::gui;

// Stored in a std::function per kind so the table can pair each element name with its class check.
template <class T> bool Is(CWidget* widget)
{
    return dynamic_cast<T*>(widget) != nullptr;
}

TEST(StandardKinds, EveryNameBuildsItsWidgetFromXml)
{
    guitest::CFakeImages images;
    CWidgetFactory::Instance().RegisterStandardWidgets();
    const std::vector<std::pair<const char*, std::function<bool(CWidget*)>>> kinds = {
        {"label_widget", Is<CLabelWidget>},
        {"image_widget", Is<CImageWidget>},
        {"button_widget", Is<CButtonWidget>},
        {"checkbox_widget", Is<CCheckboxWidget>},
        {"scroll_widget", Is<CScrollWidget>},
        {"list_widget", Is<CListWidget>},
        {"combobox_widget", Is<CComboBoxWidget>},
        {"edit_widget", Is<CEditWidget>},
        {"slider_widget", Is<CSliderWidget>},
        {"tab_widget", Is<CTabWidget>},
        {"table_widget", Is<CTableWidget>},
        {"image_box_widget", Is<CImageBoxWidget>},
        {"progress_bar_widget", Is<CProgressBarWidget>},
        {"clip_widget", Is<CClipWidget>},
        {"flash_widget", Is<CFlashWidget>},
    };
    CSettings templatesDocument;
    auto templates = ParseNode(templatesDocument, "<GUITemplates/>");
    // Each element's id is its own kind name, so the lookup below can find it by that name.
    std::string xml = "<window>";
    // A tab panel without pages reads none of its keys, so it gets one page.
    for (const auto& kind : kinds)
        xml += std::string("<") + kind.first + " id=\"" + kind.first + "\"><tabs><tab/></tabs></" +
               kind.first + ">";
    CSettings document;
    auto node = ParseNode(document, xml + "</window>");
    boost::intrusive_ptr<guitest::CProbeWindow> window(new guitest::CProbeWindow(""));
    // Every kind goes through load, layout, update and a render before the checks.
    window->Load(*node, *templates);
    window->UpdateLayout();
    window->Update();
    guitest::CRecordingRenderer renderer;
    window->RenderChild(&renderer);
    for (const auto& [name, check] : kinds)
    {
        EXPECT_TRUE(CWidgetFactory::Instance().IsRegistered(name)) << name;
        // A non-recursive lookup, so each kind must be a direct child of the window.
        const auto child = window->FindChild(mv::core::CAtom(mv::core::CFixedString(name)), false);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_TRUE(check(child.get())) << name;
    }
}

TEST(StandardKinds, ToolTipTextAddsTheWatcher)
{
    guitest::CFakeImages images;
    CWidgetFactory::Instance().RegisterStandardWidgets();
    CSettings templatesDocument;
    auto templates = ParseNode(templatesDocument, "<GUITemplates/>");
    CSettings document;
    auto node = ParseNode(document, R"(<label_widget width="40" height="10" tool_tip_text="$$tip"/>)");
    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget());
    label->Load(*node, *templates);
    // The helper is the label's only child.
    ASSERT_EQ(label->GetChildren().size(), 1u);
    auto* helper = dynamic_cast<CToolTipHelperWidget*>(label->GetChildren().front().get());
    ASSERT_NE(helper, nullptr);
    // The doubled dollar sign in the attribute comes back as a single one in the helper's text.
    EXPECT_EQ(helper->GetText(), u"$tip");
    EXPECT_TRUE(helper->GetFlags() & WIDGET_HIDDEN);
    EXPECT_EQ(helper->GetAnchors(), ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
}

} // namespace
