/*
 * Maps widget type names to creator functions in one heap-allocated factory. Register refuses
 * empty creators and names already taken. Create calls the stored creator and hands back a raw new
 * widget, or logs and returns null. RegisterStandardWidgets fills in the built-in kinds as blank
 * widgets for Load to configure, and installs the tool-tip maker.
 */
#include "gui/WidgetFactory.h"

#include "core/Log.h"
#include "gui/ButtonWidget.h"
#include "gui/CheckboxWidget.h"
#include "gui/ClipWidget.h"
#include "gui/ComboBoxWidget.h"
#include "gui/EditWidget.h"
#include "gui/FlashWidget.h"
#include "gui/ImageBoxWidget.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/ProgressBarWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/SliderWidget.h"
#include "gui/TabWidget.h"
#include "gui/TableWidget.h"
#include "gui/ToolTipHelperWidget.h"
#include "gui/ToolTipMaker.h"

#include <utility>

namespace mv::gui
{

namespace
{

// The empty name passed by the standard creators.
const core::CFixedString kNoName;

CWidget* MakeToolTipHelper(const std::u16string& text)
{
    // Not yet counted: the caller takes ownership of the raw pointer.
    auto* helper = new CToolTipHelperWidget();
    helper->SetText(text);
    return helper;
}

} // namespace

CWidgetFactory& CWidgetFactory::Instance()
{
    // Allocated once and never deleted, so it stays usable while other statics are torn down at
    // exit.
    static CWidgetFactory* factory = new CWidgetFactory();
    return *factory;
}

bool CWidgetFactory::Register(const core::CFixedString& typeName, Creator creator)
{
    if (!creator)
        return false;
    // emplace leaves an existing entry alone; second is false when the name was already there.
    return m_Creators.emplace(typeName.CStr(), std::move(creator)).second;
}

bool CWidgetFactory::IsRegistered(const core::CFixedString& typeName) const
{
    return m_Creators.find(typeName.CStr()) != m_Creators.end();
}

CWidget* CWidgetFactory::Create(const core::CFixedString& typeName) const
{
    const auto found = m_Creators.find(typeName.CStr());
    if (found == m_Creators.end())
    {
        core::CLog::Instance().Write("gui", 2, "no widget type '%s' is registered", typeName.CStr());
        return nullptr;
    }
    return found->second();
}

void CWidgetFactory::RegisterStandardWidgets()
{
    Register("label_widget", [] { return new CLabelWidget(); });
    Register("image_widget", [] { return new CImageWidget(kNoName, kNoName, 0, 0); });
    // The temporary source from MakeImageSource lives only until the end of this full expression,
    // so the widget must take what it needs during construction.
    Register("button_widget", [] { return new CButtonWidget(*MakeImageSource(""), nullptr, kNoName, 0, 0); });
    Register("checkbox_widget",
             []
             {
                 return new CCheckboxWidget(*MakeImageSource(""), *MakeImageSource(""), nullptr,
                                            std::u16string(), kNoName, 0, 0);
             });
    Register("scroll_widget",
             []
             {
                 std::unique_ptr<CImageSource> none = MakeImageSource("");
                 // One empty source serves all four image parameters; it is destroyed when the
                 // lambda returns.
                 return new CScrollWidget(*none, *none, *none, *none, true, kNoName, 0, 0);
             });
    Register("list_widget", [] { return new CListWidget(*MakeImageSource(""), nullptr, kNoName, 0, 0); });
    Register("combobox_widget", [] { return new CComboBoxWidget(kNoName, 0, 0); });
    Register("edit_widget",
             []
             {
                 return new CEditWidget(*MakeImageSource(""), *MakeImageSource(""), std::u16string(), nullptr,
                                        CInsetsF(), kNoName, 0, 0);
             });
    Register("slider_widget",
             [] { return new CSliderWidget(*MakeImageSource(""), *MakeImageSource(""), kNoName, 0, 0); });
    Register("tab_widget", [] { return new CTabWidget(kNoName, 0, 0); });
    Register("table_widget", [] { return new CTableWidget(kNoName, 0, 0); });
    Register("image_box_widget", [] { return new CImageBoxWidget(kNoName, kNoName, 0, 0); });
    Register("progress_bar_widget", [] { return new CProgressBarWidget(kNoName, 0, 0); });
    Register("clip_widget", [] { return new CClipWidget(kNoName, 0, 0); });
    Register("flash_widget", [] { return new CFlashWidget(std::u16string(), 0, 0, kNoName, kNoName, 0, 0); });
    // Replaced on every call, unlike the creators, which keep their first registration.
    SetToolTipMaker(MakeToolTipHelper);
}

} // namespace mv::gui
