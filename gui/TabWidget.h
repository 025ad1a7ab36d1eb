#pragma once

#include "core/Atom.h"
#include "gui/Insets.h"
#include "gui/Widget.h"

#include <utility>
#include <vector>

namespace mv::gui
{

class CButtonWidget;
class CImageWidget;

// Several pages, each a tab button and a panel of widgets, one panel shown at a time. The tabs
// stand in a row along the top or, with "alignment_left", in a column along the left; a framed
// back image lies behind the panels. Pressing a tab shows its panel and tells the parent
// "panel_selected".
class CTabWidget : public CWidget
{
public:
    using Page = std::pair<boost::intrusive_ptr<CButtonWidget>, WidgetPtr>;

    CTabWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask);
    ~CTabWidget() override;

    core::CPointF GetPreferredSize() const override;
    void OnChildEvent(const char* eventName, CWidget* sender) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "panel_selected" to the parent.
    virtual void FireEvent();

    int32_t GetPanelCount() const { return static_cast<int32_t>(m_Pages.size()); }
    // Nothing for an index outside the pages or the one shown.
    void SelectPanel(int32_t index);
    int32_t GetSelectedIndex() const { return m_Selected; }
    CWidget* GetPanel(int32_t index) const;
    CButtonWidget* GetTabButton(int32_t index) const;
    CWidget* FindPanel(const core::CAtom& id) const;
    int32_t FindPanelIndex(const core::CAtom& id) const;
    CImageWidget* GetBackImage() const { return m_BackImage.get(); }

private:
    int32_t UnselectedLayer(int32_t index) const { return GetPanelCount() - index + 2; }
    void MakePages(const core::CSettingsGroup& tabs, const core::CSettingsGroup& look,
                   const core::CSettingsGroup& templates, const CInsetsF& tabInsets, float tabSpace);
    void PlaceBackImage();
    void FitPanels();
    void RemoveParts();

    boost::intrusive_ptr<CImageWidget> m_BackImage;
    std::vector<Page> m_Pages;
    int32_t m_Selected = -1;
    float m_TabOffsetLeft = 0.0f;
    float m_TabOffsetRight = 0.0f;
    float m_TabOffsetBottom = 0.0f;
    bool m_TabsLeft = false;
};

} // namespace mv::gui
