#pragma once

#include "core/FixedString.h"
#include "gui/Widget.h"

namespace mv::gui
{

class CButtonWidget;
class CImageSource;
class CImageWidget;

// The scroll bar: a value between 0 and (total - page) shown as a thumb moving along a track between
// two arrow buttons. Dragging the thumb, pressing the track (one page), releasing an arrow (one
// step) and the wheel change it; every change is announced with "value_changed".
class CScrollWidget : public CWidget
{
public:
    CScrollWidget(const CImageSource& track, const CImageSource& thumb, const CImageSource& top,
                  const CImageSource& bottom, bool vertical, const core::CFixedString& name, int32_t layer,
                  uint32_t eventMask);
    ~CScrollWidget() override;

    // Keeps its width (vertical) or height (horizontal) unless that is 0.
    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "value_changed" to the parent.
    virtual void FireEvent();

    float GetValue() const { return m_Value; }
    // Clamped to 0..(total - page); notifies also when unchanged.
    void SetValue(float value);
    // At least 1; the value keeps its proportion and is not clamped here.
    void SetTotal(float total);
    float GetTotal() const { return m_Total; }
    // 1..total.
    void SetPageSize(float page);
    float GetPageSize() const { return m_Page; }
    void SetStep(float step) { m_Step = step; }
    void SetMouseWheelK(float factor) { m_WheelFactor = factor; }
    bool IsVertical() const { return m_Vertical; }
    CButtonWidget* GetThumb() const { return m_Thumb.get(); }
    CButtonWidget* GetTopButton() const { return m_Top.get(); }
    CButtonWidget* GetBottomButton() const { return m_Bottom.get(); }
    CImageWidget* GetTrack() const { return m_Track.get(); }

private:
    // The size the parts want: their preferred sizes, or their current ones.
    core::CPointF MeasureParts(bool preferred) const;
    void ArrangeParts();
    void UpdateThumbSize();
    void UpdateThumbPosition();
    float Along(const core::CPointF& point) const { return m_Vertical ? point.y : point.x; }
    float TrackStart() const;
    float TrackLength() const;

    boost::intrusive_ptr<CButtonWidget> m_Thumb;
    boost::intrusive_ptr<CButtonWidget> m_Top;
    boost::intrusive_ptr<CButtonWidget> m_Bottom;
    boost::intrusive_ptr<CImageWidget> m_Track;
    float m_GrabOffset = 0.0f;
    float m_Value = 0.0f;
    float m_Total = 1.0f;
    float m_Page = 1.0f;
    float m_Step = 1.0f;
    float m_WheelFactor = 1.0f;
    bool m_Vertical;
    core::CFixedString m_DragSound;
    core::CFixedString m_ButtonSound;
    core::CFixedString m_SetValueSound;
};

} // namespace mv::gui
