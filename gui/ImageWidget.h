#pragma once

#include "gui/Widget.h"

#include <memory>

namespace mv::gui
{

class CImageSource;

// One image drawn inside the widget's box, placed by the fit mode. Starts disabled: it draws but
// takes no pointer input unless its owner enables it.
class CImageWidget : public CWidget
{
public:
    static constexpr int32_t FIT_STRETCH = 0;
    // Fit keeping the aspect.
    static constexpr int32_t FIT_ASPECT = 1;
    // Fit keeping the aspect only when the image is larger than the widget, else centred.
    static constexpr int32_t FIT_SHRINK = 2;
    // Natural size, centred.
    static constexpr int32_t FIT_CENTER = 3;

    CImageWidget(const core::CFixedString& textureName, const core::CFixedString& name, int32_t layer,
                 uint32_t eventMask);
    CImageWidget(const CImageSource& image, const core::CFixedString& name, int32_t layer,
                 uint32_t eventMask);
    ~CImageWidget() override;

    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    // The widget keys, then "image" of the node itself; a missing width or height takes the image's.
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer* renderer) override;

    // Neither changes the widget's size.
    void SetImage(const char* textureName);
    void SetImage(const CImageSource& image);
    void SetFitMode(int32_t mode);
    int32_t GetFitMode() const { return m_FitMode; }
    CImageSource& GetSprite() { return *m_Image; }
    const CImageSource& GetSprite() const { return *m_Image; }
    // Places the image's draw rectangle in the widget by the fit mode.
    void UpdateImageRect();

private:
    void Init();

    std::unique_ptr<CImageSource> m_Image;
    int32_t m_FitMode = FIT_STRETCH;
};

} // namespace mv::gui
