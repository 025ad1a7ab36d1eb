#pragma once

#include "gui/Widget.h"

namespace mv::gui
{

class CImageSource;
class CImageWidget;

// A frame image and a fill image revealed from the left by a value in [0, 1]: the fill keeps its
// full-width scale and clips to its own box, whose width follows the value.
class CProgressBarWidget : public CWidget
{
public:
    CProgressBarWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask);
    ~CProgressBarWidget() override;

    void SetSize(float width, float height) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;

    // Both drawn nine-sliced.
    void SetImages(const CImageSource& frame, const CImageSource& fill);
    // Clamped to [0, 1].
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    CImageWidget* GetFrame() const { return m_Frame.get(); }
    CImageWidget* GetFill() const { return m_Fill.get(); }

private:
    void RefreshFill();

    boost::intrusive_ptr<CImageWidget> m_Frame;
    boost::intrusive_ptr<CImageWidget> m_Fill;
    float m_Value = 0.0f;
};

} // namespace mv::gui
