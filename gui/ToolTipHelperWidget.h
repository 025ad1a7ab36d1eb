#pragma once

#include "core/LocalizedString.h"
#include "core/Point.h"
#include "gui/Widget.h"

#include <string>

namespace mv::gui
{

// The invisible child that covers a widget with a tool-tip text: it notices the pointer resting on
// its owner and, after more than 500 ms of game time, asks the window on top to show the tip 30
// units below the pointer; it hides the tip when the pointer leaves.
class CToolTipHelperWidget : public CWidget
{
public:
    // The pointer must rest longer than this.
    static constexpr uint32_t kDelayMs = 500;
    static constexpr int32_t kOffsetBelow = 30;

    CToolTipHelperWidget();
    ~CToolTipHelperWidget() override;

    // Always false, so the owner's other children still get the move.
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    void OnUpdate() override;
    // Keeps covering the owner.
    void SetParent(CBaseWidget* parent) override;

    void SetText(const std::u16string& text) { m_Text.SetSource(text); }
    std::u16string GetText() const { return m_Text.CStr(); }
    void ResetHover() { m_HoverStart = 0; }

private:
    uint32_t m_HoverStart = 0;
    bool m_Shown = false;
    core::CPoint m_LastPoint;
    core::CLocalizedString m_Text;
};

} // namespace mv::gui
