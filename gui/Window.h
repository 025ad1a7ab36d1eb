#pragma once

#include "core/FixedString.h"
#include "core/Point.h"
#include "core/RectF.h"
#include "gui/BaseWindow.h"
#include "gui/Insets.h"

#include <string>

namespace mv::gui
{

class CImageSource;
class CImageWidget;
class CLabelWidget;

// A window described by data: a "window" node of the GUI file names a window template, which gives
// the background image, the open and close sounds and effects, a tile step that snaps the size to
// the background's pattern and the look of the tool tip. The node gives the id, position, layout,
// children and whether the window can be dragged inside the design area.
class CWindow : public CBaseWindow
{
public:
    CWindow();
    // The background stretches with the window, nine-sliced and on whole pixels.
    CWindow(const CImageSource& background, const core::CFixedString& name);
    ~CWindow() override;

    // Snaps the background's middle part to whole tile steps.
    void SetSize(float width, float height) override;
    // The background texture's size.
    core::CPointF GetPreferredSize() const override;
    // While dragging, moves the window (in the hit-tested pass) and gives the children nothing.
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // The window and its popup, then the tool tip above both.
    void Render(graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void ShowPopup(const WindowPtr& popup) override;
    void ClosePopup() override;
    // Plays the open sound and attaches the show effect (once in the window's life).
    void OnOpen() override;
    // Plays the close sound and attaches the hide effect (once); the window may always close.
    bool OnClose() override;

    void SetMoveable(bool moveable) { m_Moveable = moveable; }
    bool IsMoveable() const { return m_Moveable; }
    bool IsDragging() const { return m_Dragging; }
    // At a point in window coordinates: centred horizontally on it, its top at it, kept inside.
    void ShowToolTip(const core::CPoint& point, const std::u16string& text);
    void HideToolTip();

    CImageWidget* GetBackground() const { return m_Background.get(); }
    CLabelWidget* GetToolTipLabel() const { return m_ToolTipLabel.get(); }
    CImageWidget* GetToolTipBackground() const { return m_ToolTipBackground.get(); }

private:
    void LoadToolTip(const core::CSettingsGroup& look, const core::CSettingsGroup& templates);
    void AdoptBackground();
    // The rectangle of the label with the frame insets applied.
    core::CRectF FrameBox(const core::CRectF& labelBox) const;

    boost::intrusive_ptr<CImageWidget> m_Background;
    boost::intrusive_ptr<CImageWidget> m_ToolTipBackground;
    CInsets m_ToolTipInsets;
    boost::intrusive_ptr<CLabelWidget> m_ToolTipLabel;
    bool m_Moveable = true;
    bool m_Dragging = false;
    core::CPointF m_GrabPoint;
    std::u16string m_ShowEffect;
    std::u16string m_HideEffect;
    core::CFixedString m_OpenSound;
    core::CFixedString m_CloseSound;
    core::CPoint m_TileStep;
};

} // namespace mv::gui
