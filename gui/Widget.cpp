#include "gui/Widget.h"

#include "core/SettingsGroup.h"

namespace mv::gui
{

CWidget::CWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CBaseWidget(name), m_Layer(layer), m_EventMask(eventMask)
{
}

CWidget::~CWidget() = default;

core::CPointF CWidget::GetAbsolutePosition(bool toScreen) const
{
    const core::CPointF base =
        m_Parent != nullptr ? m_Parent->GetAbsolutePosition(toScreen) : core::CPointF();
    return base + GetPosition();
}

void CWidget::SetFocusedWidget(CWidget* widget)
{
    if (m_Parent != nullptr)
        m_Parent->SetFocusedWidget(widget);
}

void CWidget::OnChildEvent(const char* eventName, CWidget* sender)
{
    if (m_Parent != nullptr)
        m_Parent->OnChildEvent(eventName, sender);
}

void CWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    CBaseWidget::Load(node, templates);
    // Stored directly: the widget is not attached yet, so there is no parent to tell.
    node.ReadInt("layer", m_Layer);
}

void CWidget::SetParent(CBaseWidget* parent)
{
    m_Parent = parent;
}

void CWidget::ClearParent()
{
    m_Parent = nullptr;
}

void CWidget::SetFocused(bool focused)
{
    m_Focused = focused;
}

namespace
{

// One axis of the anchor rule. `nearBit` and `farBit` are the anchors of the axis's two edges.
void FollowAxis(uint32_t anchors, uint32_t nearBit, uint32_t farBit, float newParent, float oldParent,
                float& position, float& size)
{
    const bool nearEdge = (anchors & nearBit) != 0;
    const bool farEdge = (anchors & farBit) != 0;
    const float farMargin = oldParent - (position + size);
    if (nearEdge && farEdge)
    {
        size = newParent - farMargin - position;
    }
    else if (farEdge)
    {
        position = newParent - farMargin - size;
    }
    else if (!nearEdge && oldParent != 0.0f)
    {
        // A parent that had no extent gives no ratio; that axis then stays as it is.
        const float ratio = newParent / oldParent;
        position *= ratio;
        size *= ratio;
    }
}

} // namespace

void CWidget::OnParentResized(float oldParentWidth, float oldParentHeight)
{
    if (m_Parent == nullptr)
        return;
    const core::CPointF parentSize = m_Parent->GetSize();
    const core::CPointF oldPosition = GetPosition();
    const core::CPointF oldSize = GetSize();
    core::CPointF position = oldPosition;
    core::CPointF size = oldSize;
    FollowAxis(m_Anchors, ANCHOR_LEFT, ANCHOR_RIGHT, parentSize.x, oldParentWidth, position.x, size.x);
    FollowAxis(m_Anchors, ANCHOR_TOP, ANCHOR_BOTTOM, parentSize.y, oldParentHeight, position.y, size.y);
    // Not "==": a NaN coordinate counts as changed.
    if (!(position.x == oldPosition.x) || !(position.y == oldPosition.y))
        SetPosition(position.x, position.y);
    if (!(size.x == oldSize.x) || !(size.y == oldSize.y))
        SetSize(size.x, size.y);
}

void CWidget::SetLayer(int32_t layer)
{
    m_Layer = layer;
    if (m_Parent != nullptr)
        m_Parent->OnChildLayerChanged(this);
}

uint32_t CWidget::GetEventMask() const
{
    uint32_t mask = m_EventMask;
    for (const WidgetPtr& child : GetChildren())
    {
        if (child)
            mask |= child->GetEventMask();
    }
    return mask;
}

} // namespace mv::gui
