#pragma once

#include "core/FixedString.h"
#include "gui/Widget.h"

namespace mv::gui
{

class CImageSource;
class CImageWidget;

// The horizontal slider: a value between 0 and 1 shown as a thumb over a track. Pressing the track
// moves the thumb there, dragging the thumb moves it continuously; each change made by the mouse is
// announced with "value_changed". The thumb travels between the left inset and the width less the
// right inset.
class CSliderWidget : public CWidget
{
public:
    CSliderWidget(const CImageSource& track, const CImageSource& thumb, const core::CFixedString& name,
                  int32_t layer, uint32_t eventMask);
    ~CSliderWidget() override;

    // The height is always the preferred height.
    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "value_changed" to the parent.
    virtual void FireEvent();

    // Clamped to 0..1.
    void SetValue(float value, bool notify);
    float GetValue() const { return m_Value; }
    // The value that puts the thumb's centre at x.
    void SetValueFromX(float x);
    bool IsDragging() const { return m_Dragging; }
    CImageWidget* GetThumb() const { return m_Thumb.get(); }
    CImageWidget* GetTrack() const { return m_Track.get(); }

private:
    void PlaceParts();
    void UpdateThumb();

    float m_Value = 0.0f;
    boost::intrusive_ptr<CImageWidget> m_Thumb;
    boost::intrusive_ptr<CImageWidget> m_Track;
    bool m_Dragging = false;
    core::CFixedString m_Sound;
};

} // namespace mv::gui
