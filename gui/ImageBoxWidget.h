#pragma once

#include "gui/Widget.h"

#include <memory>

namespace mv::gui
{

class CImageSource;

// A nine-slice frame image, optionally around one content widget drawn inside the frame's insets.
// A press tells the parent "on_mouse_down"; moves and the wheel stop here.
class CImageBoxWidget : public CWidget
{
public:
    enum EStretch : int32_t
    {
        STRETCH_NO = 0,
        STRETCH_FIT = 1,
        STRETCH_WIDTH = 2,
        STRETCH_HEIGHT = 3,
        STRETCH_FILL = 4,
    };

    CImageBoxWidget(const core::CFixedString& frameTexture, const core::CFixedString& name, int32_t layer,
                    uint32_t eventMask);
    CImageBoxWidget(const CImageSource& frame, const core::CFixedString& name, int32_t layer,
                    uint32_t eventMask);
    ~CImageBoxWidget() override;

    void SetSize(float width, float height) override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // The children, the frame over them, then the content clipped to the inner area.
    void Render(graphics::CRenderer* renderer) override;
    void OnUpdate() override;

    // Values outside the modes are ignored.
    void SetStretchMode(int32_t mode);
    int32_t GetStretchMode() const { return m_StretchMode; }
    // Not owned: the caller keeps it alive while it is set and clears it first. Centred in the box.
    void SetContent(CWidget* content);
    CImageSource& GetFrame() { return *m_Frame; }

private:
    void Init();

    std::unique_ptr<CImageSource> m_Frame;
    CWidget* m_Content = nullptr;
    int32_t m_StretchMode = STRETCH_FIT;
};

} // namespace mv::gui
