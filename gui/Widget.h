#pragma once

#include "gui/BaseWidget.h"

namespace mv::gui
{

// Anchor bits: which parent edges a widget keeps its distance to when the parent is resized.
constexpr uint32_t ANCHOR_LEFT = 1;
constexpr uint32_t ANCHOR_RIGHT = 2;
constexpr uint32_t ANCHOR_TOP = 4;
constexpr uint32_t ANCHOR_BOTTOM = 8;

// A widget inside a tree: it knows its parent (without keeping it alive), its layer among its
// siblings, the input it wants itself and its anchors. Focus requests and child events climb to the
// parent, so that an event fired deep inside a window reaches the window.
class CWidget : public CBaseWidget
{
public:
    CWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask);
    ~CWidget() override;

    core::CPointF GetAbsolutePosition(bool toScreen) const override;
    void SetFocusedWidget(CWidget* widget) override;
    void OnChildEvent(const char* eventName, CWidget* sender) override;
    // The base keys, then "layer" of the node itself (a template's layer does not count).
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

    virtual void SetParent(CBaseWidget* parent);
    virtual void ClearParent();
    virtual void SetFocused(bool focused);
    // Follows the parent's resize by the anchors; the arguments are the parent's old size.
    virtual void OnParentResized(float oldParentWidth, float oldParentHeight);

    CBaseWidget* GetParent() const { return m_Parent; }
    int32_t GetLayer() const { return m_Layer; }
    // Tells the parent, which re-sorts its children before its next update.
    void SetLayer(int32_t layer);
    uint32_t GetAnchors() const { return m_Anchors; }
    void SetAnchors(uint32_t anchors) { m_Anchors = anchors; }
    uint32_t GetOwnEventMask() const { return m_EventMask; }
    // The own mask joined with the masks of every descendant.
    uint32_t GetEventMask() const;
    bool IsFocused() const { return m_Focused; }

protected:
    void AddEventMask(uint32_t bits) { m_EventMask |= bits; }

private:
    CBaseWidget* m_Parent = nullptr;
    int32_t m_Layer;
    uint32_t m_EventMask;
    uint32_t m_Anchors = ANCHOR_LEFT | ANCHOR_TOP;
    bool m_Focused = false;
};

} // namespace mv::gui
