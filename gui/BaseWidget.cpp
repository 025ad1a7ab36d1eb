/*
 * Base behaviour of a widget: a child list kept in descending layer order, key and pointer routing
 * down that list, loading from a settings node, drawing with transform, colour, clip and effects,
 * and a per-frame update. Removal is deferred: RemoveChild only flags a child closed, and the next
 * Update unlinks it. Update and Render walk the children and effects by position through
 * PlaceAfterVisit, so a visit may change the list. Event routing and resizing walk a copy of the
 * list instead. The children's order decides both drawing, back to front, and pointer hits, front
 * first.
 */
#include "gui/BaseWidget.h"

#include "core/Quad.h"
#include "core/SettingsGroup.h"
#include "graphics/Renderer.h"
#include "gui/ApplicationSettings.h"
#include "gui/GuiMath.h"
#include "gui/LayoutBox.h"
#include "gui/ToolTipMaker.h"
#include "gui/Widget.h"
#include "gui/WidgetEffect.h"

#include <algorithm>
#include <cmath>

namespace mv::gui
{

namespace
{

// Walks over the children and effects go by position, without a copy of the list, since the
// frame's walks run every frame. A visit may add, move or remove entries (its own among them):
// the visited entry is held while it runs, and the walk goes on from where that entry stands
// afterwards, or from the place it left when it is gone. An entry added meanwhile is visited when
// it lands ahead of the walk; only a reordering of the list in the middle of a walk (none of the
// frame's own code does that) could make it pass an entry twice or not at all.
template <class Ptr>
size_t PlaceAfterVisit(const std::vector<Ptr>& list, const Ptr& visited, size_t index, bool& kept)
{
    // Returns where the walk stands after a visit; kept says whether the visited entry is still
    // listed.
    kept = true;
    // Fast path: nothing moved the visited entry.
    if (index < list.size() && list[index] == visited)
        return index;
    const auto found = std::find(list.begin(), list.end(), visited);
    kept = found != list.end();
    // Example: in [A, B, C] the visit to B at 1 removes A, so B is found at 0 and the walk goes on
    // to C at 1; if B removed itself instead, index 1 in [A, C] already names C.
    return kept ? size_t(found - list.begin()) : std::min(index, list.size());
}

template <class Ptr, class Visit> void WalkForward(const std::vector<Ptr>& list, Visit visit)
{
    for (size_t index = 0; index < list.size();)
    {
        const Ptr entry = list[index];
        visit(*entry);
        bool kept = false;
        index = PlaceAfterVisit(list, entry, index, kept);
        // When the entry is gone, the returned index already names the entry after it, so there is
        // no step.
        if (kept)
            ++index;
    }
}

template <class Ptr, class Visit> void WalkBackward(const std::vector<Ptr>& list, Visit visit)
{
    // end is one past the next entry to visit, counting down to the front of the list.
    for (size_t end = list.size(); end > 0;)
    {
        const Ptr entry = list[end - 1];
        visit(*entry);
        bool kept = false;
        // The returned place becomes the new end either way. Example: in [A, B, C] C at 2 is kept,
        // so end becomes 2 and B comes next; if C removed itself, end is min(2, 2) = 2 and B still
        // comes next.
        end = PlaceAfterVisit(list, entry, end - 1, kept);
    }
}

} // namespace

CBaseWidget::CBaseWidget(const core::CFixedString& name) : m_Id(name) {}

CBaseWidget::~CBaseWidget()
{
    // The effects are dropped first, then the box is detached so it no longer refers to this
    // widget.
    m_Clips.clear();
    if (m_LayoutBox)
        m_LayoutBox->DetachOwner();
    m_LayoutBox.reset();
    // Children that outlive us (held elsewhere) must not point back at freed memory.
    for (const WidgetPtr& child : m_Children)
    {
        // Only links that still point here are cleared; a child moved to another parent keeps its
        // own.
        if (child && child->GetParent() == this)
            child->ClearParent();
    }
    m_Children.clear();
}

void CBaseWidget::SetPosition(float x, float y)
{
    m_Position = core::CPointF(x, y);
}

void CBaseWidget::SetSize(float width, float height)
{
    // GetSize is zero for a closed widget, so a closed widget never signals a resize.
    const core::CPointF oldSize = GetSize();
    m_Size = core::CPointF(width, height);
    // The box distributes and arranges on every call, even when the size did not change.
    if (m_LayoutBox)
    {
        m_LayoutBox->Distribute();
        m_LayoutBox->Arrange(0.0f, 0.0f, true);
    }
    if (GetSize() == oldSize)
        return;
    // A copy, since a child's OnParentResized may change the child list.
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children)
        child->OnParentResized(oldSize.x, oldSize.y);
}

core::CPointF CBaseWidget::GetPreferredSize() const
{
    return core::CPointF();
}

void CBaseWidget::SetTransform(const core::Matrix3& transform)
{
    m_Transform = transform;
}

void CBaseWidget::SetColor(const core::CColor& color)
{
    m_Color = color;
}

void CBaseWidget::SetFocusedWidget(CWidget*) {}

void CBaseWidget::OnChildEvent(const char*, CWidget*) {}

void CBaseWidget::OnChildLayerChanged(CWidget*)
{
    // The sort itself waits for the end of the next Update.
    m_ResortNeeded = true;
}

void CBaseWidget::OnHiddenChanged(bool) {}

void CBaseWidget::OnDisabledChanged(bool) {}

// --- Keyboard ---

template <class Call> bool CBaseWidget::RouteKey(uint32_t bit, Call call)
{
    // A copy: a handler may add or reorder children while we walk them.
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children)
    {
        // Every unblocked child whose mask has the bit receives the key, not only the first; their
        // answers are dropped, so a key never counts as handled here.
        if (!child->IsInputBlocked() && (child->GetEventMask() & bit) != 0)
            call(*child);
    }
    return false;
}

bool CBaseWidget::OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool)
{
    return RouteKey(EVENT_CHAR, [&](CWidget& child) { child.OnChar(character, modifiers, extra, true); });
}

bool CBaseWidget::OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool)
{
    return RouteKey(EVENT_KEY_DOWN,
                    [&](CWidget& child) { child.OnKeyDown(keyCode, modifiers, extra, true); });
}

bool CBaseWidget::OnKeyUp(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool)
{
    return RouteKey(EVENT_KEY_UP, [&](CWidget& child) { child.OnKeyUp(keyCode, modifiers, extra, true); });
}

// --- Pointer ---

template <class Slot, class Twin>
bool CBaseWidget::RoutePointer(const core::CPoint& point, bool pass, uint32_t bit, Slot slot, Twin twin)
{
    const WidgetList children = m_Children;
    bool handled = false;
    for (const WidgetPtr& child : children)
    {
        if (child->IsInputBlocked())
            continue;
        if (pass && (child->GetEventMask() & bit) == 0)
            continue;
        core::CPoint local;
        // The point is turned into the child's own coordinates before the hit test and the handler
        // see it.
        child->ToLocal(local, point);
        if (!pass)
        {
            // A child that is hit but does not handle the event lets the walk go on to lower
            // children.
            if (child->HitTest(local) && slot(*child, local))
                return true;
            continue;
        }
        // With pass true, hit or not, a child whose own mask has the bit gets the event; any other
        // child only routes it on to its own children. The results are ORed together.
        const bool taken = (child->GetOwnEventMask() & bit) != 0 ? slot(*child, local) : twin(*child, local);
        handled = taken || handled;
    }
    return handled;
}

bool CBaseWidget::RouteMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    // The slot calls the child's handler and the twin forwards into the child's own routing; pass
    // goes down unchanged.
    return RoutePointer(
        point, pass, EVENT_MOUSE_MOVE,
        [&](CWidget& c, const core::CPoint& p) { return c.OnMouseMove(p, modifiers, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteMouseMove(p, modifiers, pass); });
}

bool CBaseWidget::RouteMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_MOUSE_DOWN,
        [&](CWidget& c, const core::CPoint& p) { return c.OnMouseDown(p, button, modifiers, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteMouseDown(p, button, modifiers, pass); });
}

bool CBaseWidget::RouteMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_MOUSE_UP,
        [&](CWidget& c, const core::CPoint& p) { return c.OnMouseUp(p, button, modifiers, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteMouseUp(p, button, modifiers, pass); });
}

bool CBaseWidget::RouteDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_DOUBLE_CLICK,
        [&](CWidget& c, const core::CPoint& p) { return c.OnDoubleClick(p, modifiers, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteDoubleClick(p, modifiers, pass); });
}

bool CBaseWidget::RouteMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_MOUSE_WHEEL,
        [&](CWidget& c, const core::CPoint& p) { return c.OnMouseWheel(p, notches, modifiers, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteMouseWheel(p, notches, modifiers, pass); });
}

bool CBaseWidget::RouteAuxEvent20(const core::CPoint& point, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX20, [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent20(p, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent20(p, pass); });
}

bool CBaseWidget::RouteAuxEvent21(const core::CPoint& point, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX21, [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent21(p, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent21(p, pass); });
}

bool CBaseWidget::RouteAuxEvent22(const core::CPoint& point, uint32_t value, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX22,
        [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent22(p, value, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent22(p, value, pass); });
}

bool CBaseWidget::RouteAuxEvent23(const core::CPoint& point, uint32_t value, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX23,
        [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent23(p, value, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent23(p, value, pass); });
}

bool CBaseWidget::RouteAuxEvent24(const core::CPoint& point, float a, float b, uint32_t value, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX24,
        [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent24(p, a, b, value, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent24(p, a, b, value, pass); });
}

bool CBaseWidget::RouteAuxEvent25(const core::CPoint& point, float a, float b, uint32_t value, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX25,
        [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent25(p, a, b, value, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent25(p, a, b, value, pass); });
}

bool CBaseWidget::RouteAuxEvent26(const core::CPoint& point, float a, uint32_t value, bool pass)
{
    return RoutePointer(
        point, pass, EVENT_AUX26,
        [&](CWidget& c, const core::CPoint& p) { return c.OnAuxEvent26(p, a, value, pass); },
        [&](CWidget& c, const core::CPoint& p) { return c.RouteAuxEvent26(p, a, value, pass); });
}

// Without an override a widget only routes the event on to its children; the other pointer
// handlers below do the same.
bool CBaseWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    return RouteMouseMove(point, modifiers, pass);
}

bool CBaseWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    return RouteMouseDown(point, button, modifiers, pass);
}

bool CBaseWidget::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    return RouteMouseUp(point, button, modifiers, pass);
}

bool CBaseWidget::OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    return RouteDoubleClick(point, modifiers, pass);
}

bool CBaseWidget::OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass)
{
    return RouteMouseWheel(point, notches, modifiers, pass);
}

bool CBaseWidget::OnAuxEvent20(const core::CPoint& point, bool pass)
{
    return RouteAuxEvent20(point, pass);
}

bool CBaseWidget::OnAuxEvent21(const core::CPoint& point, bool pass)
{
    return RouteAuxEvent21(point, pass);
}

bool CBaseWidget::OnAuxEvent22(const core::CPoint& point, uint32_t value, bool pass)
{
    return RouteAuxEvent22(point, value, pass);
}

bool CBaseWidget::OnAuxEvent23(const core::CPoint& point, uint32_t value, bool pass)
{
    return RouteAuxEvent23(point, value, pass);
}

bool CBaseWidget::OnAuxEvent24(const core::CPoint& point, float a, float b, uint32_t value, bool pass)
{
    return RouteAuxEvent24(point, a, b, value, pass);
}

bool CBaseWidget::OnAuxEvent25(const core::CPoint& point, float a, float b, uint32_t value, bool pass)
{
    return RouteAuxEvent25(point, a, b, value, pass);
}

bool CBaseWidget::OnAuxEvent26(const core::CPoint& point, float a, uint32_t value, bool pass)
{
    return RouteAuxEvent26(point, a, value, pass);
}

// --- Loading ---

void CBaseWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const std::string& id = node.GetAttribute("id");
    // An empty or missing id keeps the name given to the constructor.
    if (!id.empty())
        m_Id = core::CAtom(core::CFixedString(id.c_str()));
    node.ReadFloat("x", m_Position.x);
    node.ReadFloat("y", m_Position.y);
    node.ReadColor("color", m_Color);

    // The box must be ours before it loads: its minimum size already resizes this widget.
    if (m_LayoutBox)
        m_LayoutBox->DetachOwner();
    // Each Load replaces the layout box; the one it had is detached first.
    m_LayoutBox = std::make_shared<CLayoutBox>(this);
    m_LayoutBox->Load(node, templates, this);

    std::u16string toolTip;
    // An empty tool tip text adds no tool tip child.
    if (node.ReadWString("tool_tip_text", toolTip) && !toolTip.empty())
        SetToolTip(toolTip);
}

bool CBaseWidget::HitTest(const core::CPoint& localPoint) const
{
    const core::CPointF size = GetSize();
    // Half-open: with size 10 x 10 the points 0..9 hit and 10 does not; a closed widget has size
    // zero and is never hit.
    return localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < TruncToInt(size.x) &&
           localPoint.y < TruncToInt(size.y);
}

// --- Drawing ---

void CBaseWidget::Render(graphics::CRenderer* renderer)
{
    // The outline is drawn before the children, so they draw over it.
    if (IsDebugRenderEnabled())
        RenderDebugOutline(renderer);
    // Lowest layer first, so that the highest ends on top.
    WalkBackward(m_Children,
                 [renderer](CWidget& child)
                 {
                     // Hidden children are passed over but stay in the walk.
                     if ((child.GetFlags() & WIDGET_HIDDEN) == 0)
                         child.RenderChild(renderer);
                 });
}

void CBaseWidget::RenderDebugOutline(graphics::CRenderer* renderer)
{
    // Undo the widget's own scale, so the outline marks its layout size in the parent's units.
    const float* m = m_Transform.m;
    // The lengths of the matrix's first and second triples serve as the x and y scale. Example:
    // scale 2 and width 100 give 50, which the widget's own transform draws back as 100.
    const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    const float sy = std::sqrt(m[3] * m[3] + m[4] * m[4] + m[5] * m[5]);
    // A zero scale falls back to the unscaled size instead of dividing by zero.
    const float width = sx != 0.0f ? m_Size.x / sx : m_Size.x;
    const float height = sy != 0.0f ? m_Size.y / sy : m_Size.y;
    const core::CPointF p0(0.0f, 0.0f);
    const core::CPointF p1(width, 0.0f);
    const core::CPointF p2(width, height);
    const core::CPointF p3(0.0f, height);
    renderer->DrawLine(p3, p0, m_Color);
    renderer->DrawLine(p0, p1, m_Color);
    renderer->DrawLine(p1, p2, m_Color);
    renderer->DrawLine(p2, p3, m_Color);
}

void CBaseWidget::RenderChild(graphics::CRenderer* renderer)
{
    graphics::CRenderStateScope scope(renderer);
    float x = m_Position.x;
    float y = m_Position.y;
    if ((m_Flags & WIDGET_KEEP_FRACTION) == 0)
    {
        // Whole pixels unless the flag keeps fractions: trunc sends 10.7 to 10 and -0.5 to -0.
        x = std::trunc(x);
        y = std::trunc(y);
    }
    renderer->MultiplyTransform(m_Transform * core::Matrix3::Translation(x, y));
    // The colour multiplies the one already set, so a parent's tint passes on to its children.
    renderer->SetColor(renderer->GetColor().Modulated(m_Color));
    if ((m_Flags & WIDGET_CLIP) != 0)
    {
        const core::CPointF size = GetSize();
        // The clip is the widget's own size; a closed widget clips to nothing.
        renderer->SetClipRect(core::CQuad(0.0f, 0.0f, size.x, size.y));
    }
    // The effects that began the drawing end it; one attached meanwhile waits for the next frame,
    // one dropped meanwhile has ended.
    const size_t effects = m_Clips.size();
    // Bounded by both the count at the start and the current size, so an effect removed during the
    // loop is not read past the end.
    for (size_t i = 0; i < effects && i < m_Clips.size(); ++i)
    {
        const EffectPtr clip = m_Clips[i];
        clip->BeginRender(this, renderer);
    }
    // Virtual: a subclass's own drawing, which in this base draws the children.
    Render(renderer);
    for (size_t i = 0; i < effects && i < m_Clips.size(); ++i)
    {
        const EffectPtr clip = m_Clips[i];
        clip->EndRender(this, renderer);
    }
}

// --- Flags and geometry ---

void CBaseWidget::SetFlags(uint32_t flags)
{
    // The XOR keeps the bits that change; the callbacks run before m_Flags is stored, so during
    // them GetFlags still returns the old flags.
    if (((flags ^ m_Flags) & WIDGET_HIDDEN) != 0)
        OnHiddenChanged((flags & WIDGET_HIDDEN) != 0);
    if (((flags ^ m_Flags) & WIDGET_DISABLED) != 0)
        OnDisabledChanged((flags & WIDGET_DISABLED) != 0);
    m_Flags = flags;
}

core::CPointF CBaseWidget::GetSize() const
{
    // A closed widget reports zero size and insets until Update purges it.
    return (m_Flags & WIDGET_CLOSED) != 0 ? core::CPointF() : m_Size;
}

CInsetsF CBaseWidget::GetInsets() const
{
    return (m_Flags & WIDGET_CLOSED) != 0 ? CInsetsF() : m_Insets;
}

core::CQuad CBaseWidget::GetQuad() const
{
    // Uses the stored size even for a closed widget; the rectangle is transformed first and then
    // moved to the widget's position, giving parent coordinates.
    core::CQuad quad(0.0f, 0.0f, m_Size.x, m_Size.y);
    quad.Transform(m_Transform);
    quad.Translate(m_Position);
    return quad;
}

void CBaseWidget::ToLocal(core::CPoint& out, const core::CPoint& parentPoint) const
{
    // The inverse of ToParent: the position is taken off before the inverse transform is applied.
    const core::CPointF local =
        core::TransformedPoint(core::CPointF(parentPoint) - m_Position, m_Transform.Inverse());
    out = core::CPoint(RoundHalfAway(local.x), RoundHalfAway(local.y));
}

void CBaseWidget::ToParent(core::CPoint& out, const core::CPoint& localPoint) const
{
    const core::CPointF parent = core::TransformedPoint(core::CPointF(localPoint), m_Transform) + m_Position;
    out = core::CPoint(RoundHalfAway(parent.x), RoundHalfAway(parent.y));
}

// --- Children ---

void CBaseWidget::AddChild(const WidgetPtr& child)
{
    // A null child or one already listed is ignored.
    if (!child || std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end())
        return;
    // Layer 0 means take the layer of the first sibling not at -1; example: siblings at [-1, 5, 3]
    // give 5, and with none the layer is 1.
    if (child->GetLayer() == 0)
    {
        int32_t layer = 1;
        for (const WidgetPtr& sibling : m_Children)
        {
            if (sibling->GetLayer() != -1)
            {
                layer = sibling->GetLayer();
                break;
            }
        }
        child->SetLayer(layer);
    }
    // Layers compare unsigned, so -1 sorts before every other layer.
    const uint32_t layer = static_cast<uint32_t>(child->GetLayer());
    // The child goes in before the first sibling at its layer or below, so it leads its layer: in
    // [7, 5, 5, 2] a new 5 lands at index 1.
    auto place = std::find_if(m_Children.begin(), m_Children.end(),
                              [layer](const WidgetPtr& sibling)
                              { return static_cast<uint32_t>(sibling->GetLayer()) <= layer; });
    m_Children.insert(place, child);
    child->SetParent(this);
}

bool CBaseWidget::RemoveChild(CWidget* child)
{
    if (child == nullptr || child->GetParent() != this)
        return false;
    // The child stays listed and parented until the next Update purges it; meanwhile its size
    // reads zero.
    child->AddFlags(WIDGET_CLOSED);
    return true;
}

bool CBaseWidget::RemoveChild(const WidgetPtr& child)
{
    return RemoveChild(child.get());
}

void CBaseWidget::RemoveAllChildren()
{
    // Unlike RemoveChild this takes effect at once, and it also drops the layout box.
    const WidgetList children = m_Children;
    for (const WidgetPtr& child : children)
        child->ClearParent();
    m_Children.clear();
    if (m_LayoutBox)
        m_LayoutBox->DetachOwner();
    m_LayoutBox.reset();
}

void CBaseWidget::MoveChildBefore(CWidget* child, CWidget* before)
{
    if (child == nullptr || child == before || child->GetParent() != this)
        return;
    const WidgetPtr held(child);
    // Taking the layer of before keeps the list in layer order, so a stable sort leaves the child
    // just ahead of it.
    if (before != nullptr)
        child->SetLayer(before->GetLayer());
    std::erase(m_Children, held);
    auto place = std::find_if(m_Children.begin(), m_Children.end(),
                              [before](const WidgetPtr& sibling) { return sibling.get() == before; });
    // When before is null or not listed, find_if reaches the end and the child goes last, which is
    // drawn first and hit last.
    m_Children.insert(place, held);
}

CBaseWidget::WidgetPtr CBaseWidget::FindChild(const core::CAtom& id, bool recursive) const
{
    // Direct children are searched first, then each child's subtree in list order, so the nearest
    // match at the top level wins.
    for (const WidgetPtr& child : m_Children)
    {
        if (child->GetId() == id)
            return child;
    }
    if (!recursive)
        return WidgetPtr();
    for (const WidgetPtr& child : m_Children)
    {
        if (WidgetPtr found = child->FindChild(id, true))
            return found;
    }
    return WidgetPtr();
}

void CBaseWidget::SortChildren(bool force)
{
    if (!m_ResortNeeded && !force)
        return;
    // Stable and descending with -1 first; children on one layer keep their relative order.
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const WidgetPtr& a, const WidgetPtr& b)
                     { return static_cast<uint32_t>(a->GetLayer()) > static_cast<uint32_t>(b->GetLayer()); });
    m_ResortNeeded = false;
}

// --- Frame ---

void CBaseWidget::PurgeClosedChildren()
{
    // Closed children are gathered first, so nothing is erased from the list while it is being
    // walked.
    WidgetList closed;
    for (const WidgetPtr& child : m_Children)
    {
        if ((child->GetFlags() & WIDGET_CLOSED) != 0)
            closed.push_back(child);
    }
    for (const WidgetPtr& child : closed)
    {
        child->ClearParent();
        // Their layout boxes also leave this widget's box, so layout stops counting them.
        if (m_LayoutBox && child->GetLayoutBox())
            m_LayoutBox->RemoveChildBox(child->GetLayoutBox());
        std::erase(m_Children, child);
    }
}

void CBaseWidget::Update()
{
    // Purged first, so closed children take no part in this frame's update.
    PurgeClosedChildren();
    // Effects that end during this update stay attached until the next frame.
    std::erase_if(m_Clips, [](const EffectPtr& clip) { return clip->IsFinished(); });
    WalkForward(m_Clips, [this](CWidgetEffect& clip) { clip.Update(this); });
    WalkForward(m_Children, [](CWidget& child) { child.Update(); });
    // A disabled widget skips only its own OnUpdate; its effects and children still update.
    if ((m_Flags & WIDGET_DISABLED) == 0)
        OnUpdate();
    // Layer changes made during the update take effect here, before the next render walk.
    SortChildren(false);
}

void CBaseWidget::OnUpdate() {}

// --- Layout ---

void CBaseWidget::UpdateLayout()
{
    if (m_LayoutBox)
        m_LayoutBox->Layout();
}

void CBaseWidget::ArrangeLayout()
{
    if (m_LayoutBox)
        m_LayoutBox->Arrange(0.0f, 0.0f, true);
}

// --- Effects and tool tip ---

void CBaseWidget::AttachClip(const EffectPtr& effect)
{
    if (!effect)
        return;
    // Listed before Attach runs; RenderChild starts using it on the next frame.
    m_Clips.push_back(effect);
    effect->Attach(this);
}

void CBaseWidget::SetToolTip(const std::u16string& text)
{
    // No widget comes back for this text, and then nothing is added.
    const WidgetPtr tip(MakeToolTipWidget(text));
    if (!tip)
        return;
    tip->SetPosition(0.0f, 0.0f);
    const core::CPointF size = GetSize();
    // The tool tip covers the widget's size at the time of the call; AddChild then gives it a
    // layer.
    tip->SetSize(size.x, size.y);
    AddChild(tip);
}

} // namespace mv::gui
