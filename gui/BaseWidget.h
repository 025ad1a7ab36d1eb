#pragma once

#include "core/Atom.h"
#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/PointF.h"
#include "core/RefCountedObj.h"
#include "core/VectorCursor.h"
#include "gui/Insets.h"
#include "gui/WidgetEffect.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv::core
{
class CQuad;
class CSettingsGroup;
} // namespace mv::core

namespace mv::graphics
{
class CRenderer;
}

namespace mv::gui
{

class CWidget;

// State flags of a widget.
constexpr uint32_t WIDGET_HIDDEN = 1;
constexpr uint32_t WIDGET_DISABLED = 2;
// Drawing of the widget and its subtree is clipped to its rectangle.
constexpr uint32_t WIDGET_CLIP = 4;
// Dropped by the parent's next Update.
constexpr uint32_t WIDGET_CLOSED = 8;
// Drawn at its exact position instead of whole units.
constexpr uint32_t WIDGET_KEEP_FRACTION = 16;

// Event-mask bits: which input a widget (or something below it) wants in the broadcast pass.
constexpr uint32_t EVENT_CHAR = 0x1;
constexpr uint32_t EVENT_KEY_DOWN = 0x2;
constexpr uint32_t EVENT_KEY_UP = 0x4;
constexpr uint32_t EVENT_MOUSE_MOVE = 0x8;
constexpr uint32_t EVENT_MOUSE_DOWN = 0x20;
constexpr uint32_t EVENT_MOUSE_UP = 0x40;
constexpr uint32_t EVENT_DOUBLE_CLICK = 0x80;
constexpr uint32_t EVENT_MOUSE_WHEEL = 0x100;
constexpr uint32_t EVENT_AUX20 = 0x200;
constexpr uint32_t EVENT_AUX21 = 0x400;
constexpr uint32_t EVENT_AUX22 = 0x800;
constexpr uint32_t EVENT_AUX23 = 0x1000;
constexpr uint32_t EVENT_AUX24 = 0x2000;
constexpr uint32_t EVENT_AUX25 = 0x4000;
constexpr uint32_t EVENT_AUX26 = 0x8000;

// Modifier bits that come with every input event.
constexpr uint32_t MODIFIER_SHIFT = 1;
constexpr uint32_t MODIFIER_CTRL = 2;
constexpr uint32_t MODIFIER_ALT = 4;

// Mouse buttons.
constexpr uint32_t BUTTON_LEFT = 0;
constexpr uint32_t BUTTON_RIGHT = 1;
constexpr uint32_t BUTTON_MIDDLE = 2;

// A node of the user-interface tree: identity, geometry, colour, state flags and the children in
// layer order (highest layer first, so that the first child is hit first and drawn last). Pointer
// input arrives twice (see the routing operations below): first hit-tested, then broadcast to the
// widgets whose event mask asks for it. Main thread only.
class CBaseWidget : public misc::CRefCountedObj
{
public:
    class CLayoutBox;
    using LayoutBoxPtr = std::shared_ptr<CLayoutBox>;
    using WidgetPtr = boost::intrusive_ptr<CWidget>;
    using WidgetList = std::vector<WidgetPtr>;
    using EffectPtr = boost::intrusive_ptr<CWidgetEffect>;
    using EffectList = std::vector<EffectPtr>;

    explicit CBaseWidget(const core::CFixedString& name);
    ~CBaseWidget() override;
    CBaseWidget(const CBaseWidget&) = delete;
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    // --- Geometry and look ---
    virtual void SetPosition(float x, float y);
    // With `toScreen` false the position inside the widget's window, with true on the screen.
    virtual core::CPointF GetAbsolutePosition(bool toScreen) const = 0;
    virtual void SetSize(float width, float height);
    virtual core::CPointF GetPreferredSize() const;
    virtual void SetTransform(const core::Matrix3& transform);
    virtual void SetColor(const core::CColor& color);

    // --- Notifications travelling up and down the tree ---
    virtual void SetFocusedWidget(CWidget* widget);
    virtual void OnChildEvent(const char* eventName, CWidget* sender);
    virtual void OnChildLayerChanged(CWidget* child);
    virtual void OnHiddenChanged(bool hidden);
    virtual void OnDisabledChanged(bool disabled);

    // --- Input: each returns whether the event was taken ---
    virtual bool OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool pass);
    virtual bool OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass);
    virtual bool OnKeyUp(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass);
    virtual bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass);
    virtual bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass);
    virtual bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass);
    virtual bool OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass);
    virtual bool OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass);
    virtual bool OnAuxEvent20(const core::CPoint& point, bool pass);
    virtual bool OnAuxEvent21(const core::CPoint& point, bool pass);
    virtual bool OnAuxEvent22(const core::CPoint& point, uint32_t value, bool pass);
    virtual bool OnAuxEvent23(const core::CPoint& point, uint32_t value, bool pass);
    virtual bool OnAuxEvent24(const core::CPoint& point, float a, float b, uint32_t value, bool pass);
    virtual bool OnAuxEvent25(const core::CPoint& point, float a, float b, uint32_t value, bool pass);
    virtual bool OnAuxEvent26(const core::CPoint& point, float a, uint32_t value, bool pass);

    // General keys ("id", "x", "y", "color", "tool_tip_text"), the layout box and the children.
    virtual void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates);
    // Inside (0, 0, width, height) with the size cut to whole units.
    virtual bool HitTest(const core::CPoint& localPoint) const;
    // The debug outline, then the visible children.
    virtual void Render(graphics::CRenderer* renderer);
    // Per-frame hook, skipped while disabled.
    virtual void OnUpdate();

    // --- Pointer routing: what the base input slots do ---
    // With pass false the event goes to the children under the point, first in list order, until
    // one takes it; with pass true to every enabled child whose event mask holds the event's bit.
    bool RouteMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass);
    bool RouteMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass);
    bool RouteMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass);
    bool RouteDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass);
    bool RouteMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass);
    bool RouteAuxEvent20(const core::CPoint& point, bool pass);
    bool RouteAuxEvent21(const core::CPoint& point, bool pass);
    bool RouteAuxEvent22(const core::CPoint& point, uint32_t value, bool pass);
    bool RouteAuxEvent23(const core::CPoint& point, uint32_t value, bool pass);
    bool RouteAuxEvent24(const core::CPoint& point, float a, float b, uint32_t value, bool pass);
    bool RouteAuxEvent25(const core::CPoint& point, float a, float b, uint32_t value, bool pass);
    bool RouteAuxEvent26(const core::CPoint& point, float a, uint32_t value, bool pass);

    // --- Identity, flags, geometry ---
    const core::CAtom& GetId() const { return m_Id; }
    uint32_t GetFlags() const { return m_Flags; }
    // Calls OnHiddenChanged and then OnDisabledChanged when those bits change, before storing.
    void SetFlags(uint32_t flags);
    void AddFlags(uint32_t mask) { SetFlags(m_Flags | mask); }
    void RemoveFlags(uint32_t mask) { SetFlags(m_Flags & ~mask); }
    // Disabled or closed: such a widget gets no input.
    bool IsInputBlocked() const { return (m_Flags & (WIDGET_DISABLED | WIDGET_CLOSED)) != 0; }
    const core::CPointF& GetPosition() const { return m_Position; }
    // (0, 0) for a closed widget.
    core::CPointF GetSize() const;
    const core::CColor& GetColor() const { return m_Color; }
    // Zero insets for a closed widget.
    CInsetsF GetInsets() const;
    void SetInsets(const CInsetsF& insets) { m_Insets = insets; }
    const core::Matrix3& GetTransform() const { return m_Transform; }
    // The outline in the parent's space: the size's corners through the transform, then moved.
    core::CQuad GetQuad() const;
    // Parent space to local space and back, rounded to whole units (halves away from zero).
    void ToLocal(core::CPoint& out, const core::CPoint& parentPoint) const;
    void ToParent(core::CPoint& out, const core::CPoint& localPoint) const;

    // --- Children ---
    // Ignores an empty pointer and a child already present; a child of layer 0 takes the layer of
    // the first child whose layer is not -1 (or 1).
    void AddChild(const WidgetPtr& child);
    // Marks the child closed; it leaves the list at this widget's next Update.
    bool RemoveChild(CWidget* child);
    bool RemoveChild(const WidgetPtr& child);
    void RemoveAllChildren();
    void MoveChildBefore(CWidget* child, CWidget* before);
    WidgetPtr FindChild(const core::CAtom& id, bool recursive) const;
    const WidgetList& GetChildren() const { return m_Children; }
    // Read-only walk over the children in order.
    const WidgetList& GetChildRange() const { return m_Children; }
    misc::CVectorCursor<WidgetPtr> GetChildCursor() const
    {
        return misc::CVectorCursor<WidgetPtr>(m_Children);
    }
    void SortChildren(bool force);

    // --- Frame ---
    // Purges closed children, steps the attached effects and the children, then OnUpdate.
    void Update();
    // Draws this widget as a child of its parent: under its position, transform, colour and clip.
    void RenderChild(graphics::CRenderer* renderer);

    // --- Layout ---
    const LayoutBoxPtr& GetLayoutBox() const { return m_LayoutBox; }
    // Fits, then arranges the box tree from this widget; nothing without a box.
    void UpdateLayout();
    void ArrangeLayout();

    // --- Effects and tool tip ---
    void AttachClip(const EffectPtr& effect);
    const EffectList& GetClips() const { return m_Clips; }
    const EffectList& GetClipRange() const { return m_Clips; }
    misc::CVectorCursor<EffectPtr> GetClipCursor() const { return misc::CVectorCursor<EffectPtr>(m_Clips); }
    void ClearClips() { m_Clips.clear(); }
    void SetToolTip(const std::u16string& text);

protected:
    // Drops the children flagged closed now (composite widgets that rebuild their parts on Load).
    void PurgeClosedChildren();
    // Keyboard routing: every enabled child whose mask has `bit` gets the event (pass true).
    template <class Call> bool RouteKey(uint32_t bit, Call call);

private:
    template <class Slot, class Twin>
    bool RoutePointer(const core::CPoint& point, bool pass, uint32_t bit, Slot slot, Twin twin);
    void RenderDebugOutline(graphics::CRenderer* renderer);

    core::CAtom m_Id;
    core::CPointF m_Position;
    core::CPointF m_Size;
    core::Matrix3 m_Transform;
    core::CColor m_Color;
    uint32_t m_Flags = 0;
    CInsetsF m_Insets;
    WidgetList m_Children;
    LayoutBoxPtr m_LayoutBox;
    bool m_ResortNeeded = false;
    EffectList m_Clips;
};

} // namespace mv::gui
