#pragma once

#include "gui/BaseWidget.h"

namespace mv::gui
{

// Base of every window: a widget tree of its own with an owner (the window that shows it as its
// popup), at most one modal popup on top, and the widget that holds its keyboard focus. While a
// popup is open every key and pointer event goes to the popup alone. A window is the coordinate
// origin of the widgets inside it.
class CBaseWindow : public CBaseWidget
{
public:
    using WindowPtr = boost::intrusive_ptr<CBaseWindow>;

    explicit CBaseWindow(const core::CFixedString& name);
    ~CBaseWindow() override;

    // With `toScreen`, the position through every owner; without, the origin (0, 0).
    core::CPointF GetAbsolutePosition(bool toScreen) const override;
    void SetFocusedWidget(CWidget* widget) override;

    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool pass) override;
    bool OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass) override;
    bool OnKeyUp(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass) override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass) override;
    bool OnAuxEvent20(const core::CPoint& point, bool pass) override;
    bool OnAuxEvent21(const core::CPoint& point, bool pass) override;
    bool OnAuxEvent22(const core::CPoint& point, uint32_t value, bool pass) override;
    bool OnAuxEvent23(const core::CPoint& point, uint32_t value, bool pass) override;
    bool OnAuxEvent24(const core::CPoint& point, float a, float b, uint32_t value, bool pass) override;
    bool OnAuxEvent25(const core::CPoint& point, float a, float b, uint32_t value, bool pass) override;
    bool OnAuxEvent26(const core::CPoint& point, float a, uint32_t value, bool pass) override;

    // Its own tree unless hidden, then the popup above it (also when the window is hidden).
    void Render(graphics::CRenderer* renderer) override;
    // Drawn between the window's tree and its popup, while it shows one.
    virtual void RenderUnderPopup(graphics::CRenderer*) {}
    // Drops a popup that closed itself, then steps the popup's tree.
    void OnUpdate() override;

    // Replaces any popup (the old one is told OnClose but not asked).
    virtual void ShowPopup(const WindowPtr& popup);
    // The popup leaves only when its OnClose agrees.
    virtual void ClosePopup();
    virtual void OnOpen();
    virtual bool OnClose();

    WindowPtr GetPopup() const { return m_Popup; }
    CBaseWidget* GetOwner() const { return m_Owner; }
    // The focused widget while it is still inside this window and not closed; else the focus is
    // dropped and the result is null.
    CWidget* GetFocusedWidget();

private:
    // The popup when there is one (held for the call), and whether it may take input.
    template <class Call> bool ToPopup(Call call);
    template <class Call> bool ToPopupAt(const core::CPoint& point, Call call);
    bool IsInThisWindow(const CWidget* widget) const;

    CBaseWidget* m_Owner = nullptr;
    WindowPtr m_Popup;
    // Counted, so that a key can never reach a widget that was freed after it left the tree.
    WidgetPtr m_Focused;
};

} // namespace mv::gui
