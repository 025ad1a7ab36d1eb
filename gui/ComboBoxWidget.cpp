/*
 * Builds a drop-down from four child parts made in Load from a template: a background image, a
 * label, a button and a list that is flagged hidden and disabled while closed. Opening or closing
 * the list changes the box's own height through SetSize. Clicks arrive through OnMouseDown and the
 * parts' events through OnChildEvent. When the list reports "line_selected", the box closes the
 * list, copies the chosen row into the label and sends "line_selected" on to its parent. Until
 * Load has run, only the list exists, so IsLoaded guards every method that touches the other
 * parts.
 */
#include "gui/ComboBoxWidget.h"

#include "core/Quad.h"
#include "core/SettingsGroup.h"
#include "gui/ButtonWidget.h"
#include "gui/GuiHost.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

// The list counts as closed only when both flags are set; IsListOpen treats any other mix as open.
constexpr uint32_t kHiddenDisabled = WIDGET_HIDDEN | WIDGET_DISABLED;
constexpr uint32_t kLeftRightTop = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP;

CListWidget* NewList(uint32_t eventMask)
{
    // The list starts with an empty image source; only the list made in Load is then loaded from
    // the template.
    return new CListWidget(*MakeImageSource(""), nullptr, core::CFixedString(), 0, eventMask);
}

bool Contains(const CWidget* part, const core::CPoint& point)
{
    // A null part, as before Load, never contains the point; the integer point is tested in floats
    // against the part's quad.
    return part != nullptr &&
           part->GetQuad().Contains(static_cast<float>(point.x), static_cast<float>(point.y));
}

} // namespace

// Mouse-down is always added to the mask so the box can open and close its list. The list made
// here is not added as a child; it only lets the row calls work before Load.
CComboBoxWidget::CComboBoxWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | EVENT_MOUSE_DOWN), m_List(NewList(0))
{
    m_List->AddFlags(kHiddenDisabled);
}

CComboBoxWidget::~CComboBoxWidget() = default;

bool CComboBoxWidget::IsListOpen() const
{
    // Example: a list with only WIDGET_HIDDEN set still counts as open.
    return (m_List->GetFlags() & kHiddenDisabled) != kHiddenDisabled;
}

void CComboBoxWidget::SetSize(float width, float height)
{
    // Once loaded, the width is kept but the height is always derived. For example, a button 24
    // high and an open list 120 high give 144, whatever height was asked for.
    if (m_Button)
    {
        height = m_Button->GetSize().y;
        if (IsListOpen())
            height += m_List->GetSize().y;
    }
    CWidget::SetSize(width, height);
}

core::CPointF CComboBoxWidget::GetPreferredSize() const
{
    if (!IsLoaded())
        return core::CPointF();
    // The content width is the widest of three values: the list without its scroll bar, the
    // background texture and the label. For example, with a list of 150 and a bar of 16 (giving
    // 134), a texture of 100 and a label of 120, the content is 134. A button of 24 by 24 then
    // gives a preferred size of 158 by 24.
    const float content =
        std::max({m_List->GetPreferredSize().x - m_List->GetScrollBarWidth(),
                  m_BackImage->GetSprite().GetTextureSize().x, m_Label->GetPreferredSize().x});
    const core::CPointF button = m_Button->GetPreferredSize();
    return core::CPointF(content + button.x, button.y);
}

void CComboBoxWidget::ShowList(bool show)
{
    if (!IsLoaded())
        return;
    const float width = GetSize().x;
    const float buttonHeight = m_Button->GetSize().y;
    // Closing flags the list hidden and disabled, shrinks the box to the button's height and sends
    // no event.
    if (!show)
    {
        m_List->AddFlags(kHiddenDisabled);
        SetSize(width, buttonHeight);
        return;
    }
    // The flags are cleared before SetSize because SetSize reads IsListOpen to choose the height.
    m_List->RemoveFlags(kHiddenDisabled);
    SetSize(width, buttonHeight + m_List->GetSize().y);
    // The list is placed directly under the button row.
    m_List->SetPosition(0.0f, buttonHeight);
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("list_showed", this);
}

void CComboBoxWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("line_selected", this);
}

void CComboBoxWidget::SetText(const std::u16string& text)
{
    if (!IsLoaded())
        return;
    m_Label->SetText(text);
    FireEvent();
}

void CComboBoxWidget::ShowSelectedText(bool notify)
{
    const int32_t selected = m_List->GetSelectedIndex();
    // A negative index means nothing is chosen, so the label shows empty text.
    const std::u16string text = selected >= 0 ? m_List->GetLineText(static_cast<uint32_t>(selected)) : u"";
    // The notify path goes through SetText, which also fires "line_selected"; the other path
    // changes only the label and sends nothing.
    if (notify)
        SetText(text);
    else
        m_Label->SetText(text);
}

int32_t CComboBoxWidget::GetLineCount() const
{
    return m_List->GetLineCount();
}

void CComboBoxWidget::AddLine(const std::u16string& text)
{
    m_List->AddLine(text);
}

std::u16string CComboBoxWidget::GetLineText(uint32_t index) const
{
    return m_List->GetLineText(index);
}

int32_t CComboBoxWidget::FindLine(const std::u16string& text) const
{
    return m_List->FindLine(text);
}

void CComboBoxWidget::SetLineText(uint32_t index, const std::u16string& text)
{
    m_List->SetLineText(index, text);
}

void CComboBoxWidget::RemoveLine(uint32_t index)
{
    m_List->RemoveLine(index);
}

int32_t CComboBoxWidget::GetSelectedIndex() const
{
    return m_List->GetSelectedIndex();
}

void CComboBoxWidget::SetSelectedIndex(int32_t index, bool notify)
{
    if (!IsLoaded())
        return;
    // With notify, the list's own event, reaching OnChildEvent, closes the list and updates the
    // label, so nothing more is done here.
    m_List->SetSelectedIndex(index, notify);
    if (notify)
        return;
    ShowList(false);
    ShowSelectedText(false);
}

void CComboBoxWidget::Clear()
{
    if (!IsLoaded())
        return;
    m_List->Clear();
    // Clearing empties the rows, then blanks the label and still sends "line_selected".
    SetText(std::u16string());
}

void CComboBoxWidget::OnChildEvent(const char* eventName, CWidget* sender)
{
    // The base handler runs first, so the parts' events are passed on before the box reacts to
    // them.
    CWidget::OnChildEvent(eventName, sender);
    if (sender == nullptr || !IsLoaded())
        return;
    if (sender == m_List.get() && EqualsIgnoreCase(eventName, "line_selected"))
    {
        ShowList(false);
        ShowSelectedText(true);
    }
    else if (sender == m_Button.get() && EqualsIgnoreCase(eventName, "pressed"))
    {
        // Each press of the button flips the list between open and closed.
        ShowList(!IsListOpen());
    }
}

bool CComboBoxWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // The list's flags are taken before the parts see the click, so a row choice that closes the
    // list can be detected below.
    const uint32_t listFlags = m_List->GetFlags();
    // The parts only ever see the hit-tested pass, whichever pass reached the box.
    bool result = CWidget::OnMouseDown(point, button, modifiers, false);
    if (!IsLoaded())
        return result;
    const bool inLabel = Contains(m_Label.get(), point);
    const bool inList = Contains(m_List.get(), point);
    const bool inButton = Contains(m_Button.get(), point);
    // A hit-tested click on the label toggles the list, and the open sound plays only when
    // opening. Returning true marks the click as used.
    if (!pass && inLabel)
    {
        if (IsListOpen())
        {
            ShowList(false);
        }
        else
        {
            PlayInterfaceSound(m_OpenSound);
            ShowList(true);
        }
        result = true;
    }
    // The select sound plays only when this click changed the list's flags and landed in the list
    // alone.
    if (!pass && m_List->GetFlags() != listFlags && inList && !inButton && !inLabel)
        PlayInterfaceSound(m_SelectSound);
    // A click outside every part closes the list, on either pass.
    if (!inLabel && !inList && !inButton)
        ShowList(false);
    return result;
}

void CComboBoxWidget::ArrangeParts()
{
    // The box first takes its preferred size, and the parts are laid out from that.
    const core::CPointF preferred = GetPreferredSize();
    SetSize(preferred.x, preferred.y);
    const core::CPointF size = GetSize();
    const float buttonWidth = m_Button->GetSize().x;
    // The label and background fill the width left of the button, and the button sits right after
    // them. The list gets the scroll bar width back, so its rows line up with the label. For
    // example, a width of 158 with a 24 button gives a label of 134 and a list 150 wide.
    m_Label->SetSize(size.x - buttonWidth, size.y);
    m_Label->SetAnchors(kLeftRightTop);
    m_BackImage->SetSize(m_Label->GetSize().x, size.y);
    m_BackImage->SetAnchors(kLeftRightTop);
    m_Button->SetAnchors(ANCHOR_RIGHT | ANCHOR_TOP);
    m_Button->SetPosition(m_Label->GetSize().x, 0.0f);
    m_List->SetSize(size.x - buttonWidth + m_List->GetScrollBarWidth(), m_List->GetPreferredSize().y);
    m_List->SetAnchors(kLeftRightTop);
}

void CComboBoxWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // The old parts are removed and purged first, so a second Load does not leave duplicates among
    // the children.
    RemoveChild(m_BackImage);
    RemoveChild(m_Label);
    RemoveChild(m_Button);
    RemoveChild(m_List);
    PurgeClosedChildren();
    const core::SettingsGroupPtr look = FindTemplate(templates, "combobox_template", node);
    // The sounds, and the look of every part, come from the template rather than from the node.
    m_OpenSound = look->GetAttribute("sound_on_open").c_str();
    m_SelectSound = look->GetAttribute("sound_on_select").c_str();
    m_Button = new CButtonWidget(*MakeImageSource(""), nullptr, core::CFixedString(), 0, 0);
    m_Button->Load(*look, templates);
    m_Label = new CLabelWidget();
    m_Label->Load(*look, templates);
    m_Label->SetInsets(ReadInsets(*look, "label_insets"));
    m_BackImage = new CImageWidget(core::CFixedString(look->GetAttribute("back_image").c_str()),
                                   core::CFixedString(), 0, 0);
    m_BackImage->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    // Unlike the placeholder list made in the constructor, this list receives wheel events.
    m_List = NewList(EVENT_MOUSE_WHEEL);
    m_List->Load(*look, templates);
    m_List->SetListHeight(node.GetInt("list_height"));
    // The list starts closed, whatever its Load set.
    m_List->AddFlags(kHiddenDisabled);
    m_Label->SetColor(m_List->GetStateColor(CListWidget::COLOR_NORMAL));
    // The node's rows go into the new list before ArrangeParts sizes it.
    for (const std::u16string& text : ReadStringRows(node))
        AddLine(text);
    ArrangeParts();
    AddChild(m_BackImage);
    AddChild(m_Label);
    AddChild(m_Button);
    AddChild(m_List);
    // This runs after the parts are children, so the list's notification reaches this box and the
    // label follows the chosen row; the parent also receives "line_selected".
    SetSelectedIndex(node.GetInt("selected"), true);
    // The base Load runs last, after all the parts are built.
    CWidget::Load(node, templates);
}

} // namespace mv::gui
