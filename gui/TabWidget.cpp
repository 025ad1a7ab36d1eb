/*
 * Builds a tabbed container from settings: Load reads the look template, MakePages turns each
 * "tab" child into a button and a panel, FitPanels gives every panel one size, and PlaceBackImage
 * frames the panel area. m_Pages pairs each button with its panel by index, and m_Selected names
 * the page whose panel is shown. A pressed tab reaches OnChildEvent, which calls SelectPanel to
 * swap flags and layers between the old and new page and to report "panel_selected" to the parent.
 */
#include "gui/TabWidget.h"

#include "core/SettingsGroup.h"
#include "gui/ButtonWidget.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

constexpr uint32_t kAllAnchors = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;
constexpr uint32_t kHiddenDisabled = WIDGET_HIDDEN | WIDGET_DISABLED;
// Panels sit at layer 2 and the back image at 1, while tabs take layers 3 and up and the selected
// tab -1.
constexpr int32_t kPanelLayer = 2;
constexpr int32_t kBackLayer = 1;

int CountTabs(const core::CSettingsGroup& tabs)
{
    return tabs.GetChildCount("tab");
}

} // namespace

CTabWidget::CTabWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask)
{
}

CTabWidget::~CTabWidget() = default;

CWidget* CTabWidget::GetPanel(int32_t index) const
{
    return index >= 0 && index < GetPanelCount() ? m_Pages[static_cast<size_t>(index)].second.get() : nullptr;
}

CButtonWidget* CTabWidget::GetTabButton(int32_t index) const
{
    return index >= 0 && index < GetPanelCount() ? m_Pages[static_cast<size_t>(index)].first.get() : nullptr;
}

// First match wins when ids repeat; -1 when none, which GetPanel turns into null.
int32_t CTabWidget::FindPanelIndex(const core::CAtom& id) const
{
    for (size_t i = 0; i < m_Pages.size(); ++i)
    {
        if (m_Pages[i].second->GetId() == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CWidget* CTabWidget::FindPanel(const core::CAtom& id) const
{
    return GetPanel(FindPanelIndex(id));
}

// The new page is shown before the old one is hidden, and m_Selected changes only after both,
// since its old value is needed to give the old tab its layer back.
void CTabWidget::SelectPanel(int32_t index)
{
    if (index < 0 || index >= GetPanelCount() || index == m_Selected)
        return;
    Page& page = m_Pages[static_cast<size_t>(index)];
    page.second->RemoveFlags(kHiddenDisabled);
    page.first->SetDisabled(true);
    page.first->SetLayer(-1);
    if (m_Selected >= 0)
    {
        Page& old = m_Pages[static_cast<size_t>(m_Selected)];
        old.second->AddFlags(kHiddenDisabled);
        old.first->SetDisabled(false);
        // Same layer MakePages gave it, count + 2 - index: with 3 tabs, tab 1 returns to layer 4.
        old.first->SetLayer(UnselectedLayer(m_Selected));
    }
    m_Selected = index;
    FireEvent();
}

void CTabWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("panel_selected", this);
}

void CTabWidget::OnChildEvent(const char* eventName, CWidget* sender)
{
    CWidget::OnChildEvent(eventName, sender);
    // Only "pressed", in any letter case, from one of this widget's own tab buttons selects a
    // page; the base handler sees every event first.
    if (!EqualsIgnoreCase(eventName, "pressed"))
        return;
    for (size_t i = 0; i < m_Pages.size(); ++i)
    {
        if (m_Pages[i].first.get() == sender)
        {
            SelectPanel(static_cast<int32_t>(i));
            return;
        }
    }
}

// Reads only the first page, counting on FitPanels having made all panels one size. Tabs on top,
// panel 300x200 and tab 80x24: 300x224.
core::CPointF CTabWidget::GetPreferredSize() const
{
    if (m_Pages.empty())
        return core::CPointF();
    const core::CPointF panel = m_Pages.front().second->GetSize();
    const core::CPointF tab = m_Pages.front().first->GetSize();
    return m_TabsLeft ? core::CPointF(panel.x + tab.x, panel.y) : core::CPointF(panel.x, panel.y + tab.y);
}

void CTabWidget::RemoveParts()
{
    for (const Page& page : m_Pages)
    {
        RemoveChild(page.first);
        RemoveChild(page.second);
    }
    RemoveChild(m_BackImage);
    PurgeClosedChildren();
    m_Pages.clear();
    m_BackImage.reset();
    m_Selected = -1;
}

void CTabWidget::MakePages(const core::CSettingsGroup& tabs, const core::CSettingsGroup& look,
                           const core::CSettingsGroup& templates, const CInsetsF& tabInsets, float tabSpace)
{
    const int count = CountTabs(tabs);
    for (core::SettingsGroupPtr element = tabs.GetFirstChild(); element; element = element->GetNextSibling())
    {
        if (std::string(element->GetName().CStr()) != "tab")
            continue;
        const auto k = static_cast<int32_t>(m_Pages.size());
        boost::intrusive_ptr<CButtonWidget> tab(
            new CButtonWidget(*MakeImageSource(""), nullptr, core::CFixedString(), 0, 0));
        tab->Load(look, templates);
        tab->SetAnchors(ANCHOR_LEFT | ANCHOR_TOP);
        std::u16string caption;
        element->ReadWString("caption", caption);
        tab->SetText(caption);
        const core::CPointF preferred = tab->GetPreferredSize();
        tab->SetSize(preferred.x, preferred.y);
        // The first tab starts m_TabOffsetLeft along the tab axis, across the top or down the
        // left.
        if (k == 0)
        {
            tab->SetPosition(m_TabsLeft ? 0.0f : m_TabOffsetLeft, m_TabsLeft ? m_TabOffsetLeft : 0.0f);
        }
        else
        {
            // Each later tab starts where the previous one ends, less tabSpace, so neighbours
            // overlap: previous at x 10, width 80, tabSpace 4 gives x 86.
            const CButtonWidget& previous = *m_Pages.back().first;
            const core::CPointF at = previous.GetPosition();
            const core::CPointF size = previous.GetSize();
            if (m_TabsLeft)
                tab->SetPosition(0.0f, at.y + size.y - tabSpace);
            else
                tab->SetPosition(at.x + size.x - tabSpace, 0.0f);
        }
        WidgetPtr panel(new CWidget(core::CFixedString(), 0, 0));
        panel->Load(*element, templates);
        panel->SetInsets(tabInsets);
        const core::CPointF tabSize = tab->GetSize();
        panel->SetPosition(m_TabsLeft ? tabSize.x : 0.0f, m_TabsLeft ? 0.0f : tabSize.y);
        panel->SetLayer(kPanelLayer);
        // Earlier tabs get higher layers: 3 tabs give 5, 4 and 3.
        tab->SetLayer(count + 2 - k);
        m_Pages.emplace_back(tab, panel);
    }
    if (!m_TabsLeft)
        return;
    // With tabs on the left, every tab gets the widest width and every panel starts just past it.
    float widest = 0.0f;
    for (const Page& page : m_Pages)
        widest = std::max(widest, page.first->GetSize().x);
    for (const Page& page : m_Pages)
    {
        page.first->SetSize(widest, page.first->GetSize().y);
        page.second->SetPosition(widest, 0.0f);
    }
}

// Size for every panel: across the tab axis, at least the back image's size, not yet set by
// PlaceBackImage, less m_TabOffsetBottom; along it, at least to the last tab's end plus
// m_TabOffsetRight; and at least each panel's own laid-out size. Tabs on top, back 200x150, offset
// 5, last tab ending at 250, right offset 10: start 260x145; a 280x120 panel makes it 280x145.
void CTabWidget::FitPanels()
{
    if (m_Pages.empty())
        return;
    const core::CPointF back = m_BackImage->GetSize();
    const CButtonWidget& last = *m_Pages.back().first;
    core::CPointF fit;
    if (m_TabsLeft)
        fit = core::CPointF(back.x - m_TabOffsetBottom,
                            std::max(back.y, last.GetPosition().y + last.GetSize().y + m_TabOffsetRight));
    else
        fit = core::CPointF(std::max(back.x, last.GetPosition().x + last.GetSize().x + m_TabOffsetRight),
                            back.y - m_TabOffsetBottom);
    for (const Page& page : m_Pages)
    {
        page.second->UpdateLayout();
        const core::CPointF size = page.second->GetSize();
        fit = core::CPointF(std::max(fit.x, size.x), std::max(fit.y, size.y));
    }
    for (const Page& page : m_Pages)
    {
        page.second->SetSize(fit.x, fit.y);
        page.second->ArrangeLayout();
    }
}

// Covers the panels and reaches m_TabOffsetBottom back under the tabs, using the last panel's
// position. Tabs on top, widget 300x224, panels at y 24, offset 3: image at y 21, 300x203.
void CTabWidget::PlaceBackImage()
{
    const core::CPointF size = GetSize();
    const core::CPointF panel = m_Pages.back().second->GetPosition();
    m_BackImage->SetLayer(kBackLayer);
    m_BackImage->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    m_BackImage->SetAnchors(kAllAnchors);
    if (m_TabsLeft)
    {
        m_BackImage->SetPosition(panel.x - m_TabOffsetBottom, 0.0f);
        m_BackImage->SetSize(size.x - panel.x + m_TabOffsetBottom, size.y);
    }
    else
    {
        m_BackImage->SetPosition(0.0f, panel.y - m_TabOffsetBottom);
        m_BackImage->SetSize(size.x, size.y - panel.y + m_TabOffsetBottom);
    }
    AddChild(m_BackImage);
}

void CTabWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    RemoveParts();
    const core::SettingsGroupPtr look = FindTemplate(templates, "tab_template", node);
    const CInsetsF tabInsets = ReadInsets(*look, "tab_insets");
    look->ReadFloat("tab_offset_left", m_TabOffsetLeft);
    look->ReadFloat("tab_offset_right", m_TabOffsetRight);
    look->ReadFloat("tab_offset_bottom", m_TabOffsetBottom);
    const float tabSpace = look->GetFloat("tab_space");
    m_TabsLeft = look->GetBool("alignment_left");
    MakePages(*node.GetChild("tabs"), *look, templates, tabInsets, tabSpace);
    // No pages: no back image, no selection, and the base Load is skipped.
    if (m_Pages.empty())
        return;
    m_BackImage = new CImageWidget(core::CFixedString(look->GetAttribute("back_image").c_str()),
                                   core::CFixedString(), 0, 0);
    // Tabs join the children before sizing, the back image after it, and the hidden panels last.
    for (const Page& page : m_Pages)
    {
        page.second->SetAnchors(kAllAnchors);
        AddChild(page.first);
    }
    FitPanels();
    const core::CPointF preferred = GetPreferredSize();
    SetSize(preferred.x, preferred.y);
    PlaceBackImage();
    for (const Page& page : m_Pages)
    {
        page.second->AddFlags(kHiddenDisabled);
        AddChild(page.second);
    }
    // An out-of-range "selected" leaves every panel hidden.
    SelectPanel(node.GetInt("selected"));
    CWidget::Load(node, templates);
}

} // namespace mv::gui
