#pragma once

#include "core/FixedString.h"
#include "core/Point.h"
#include "core/TimerHolder.h"
#include "gui/Widget.h"

#include <string>

namespace mv::gui
{

class CImageSource;
class CImageWidget;
class CLabelWidget;

// The push button. One texture holds a frame per state side by side (normal, over, pressed,
// disabled); each state has its own child image, and the button cross-fades the front image over
// the back one with a clock, so that the over image fades in while the pointer rests on the button.
// An optional child label carries the text, coloured per state. It tells its parent "overed",
// "lost_over" and "pressed".
class CButtonWidget : public CWidget
{
public:
    enum EState : int32_t
    {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_PRESSED = 2,
        STATE_DISABLED = 3,
    };
    static constexpr int kStateCount = 4;
    // Moves and releases also from elsewhere, and two further pointer events.
    static constexpr uint32_t kOwnEvents = 0x8848;

    // The label may be null.
    CButtonWidget(const CImageSource& image, CLabelWidget* label, const core::CFixedString& name,
                  int32_t layer, uint32_t eventMask);
    ~CButtonWidget() override;

    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // With "use_alpha", only opaque pixels of the normal image count.
    bool HitTest(const core::CPoint& localPoint) const override;
    // Cross-fades the front image over the back one.
    void OnUpdate() override;
    // The press sound, then "pressed" to the parent.
    virtual void FireEvent();

    // False without a texture. Cuts the texture into the frames its states mask names.
    bool SetImages(const CImageSource& image);
    // A disabled button still gets input but shows the disabled look and fires nothing.
    void SetDisabled(bool disabled);
    void SetText(const std::u16string& text);
    std::u16string GetText() const;
    void SetStateColor(int32_t state, const core::CColor& color);
    int32_t GetState() const { return m_State; }
    CLabelWidget* GetLabel() const { return m_Label.get(); }
    CImageWidget* GetStateImage(int32_t state) const;

private:
    void SetState(int32_t front, int32_t back);
    void SetClockSpeed(float speed);
    CImageWidget* Image(int32_t state) const { return m_Images[state].get(); }

    int32_t m_State = STATE_NORMAL;
    boost::intrusive_ptr<CImageWidget> m_Images[kStateCount];
    boost::intrusive_ptr<CLabelWidget> m_Label;
    core::CColor m_StateColors[kStateCount];
    float m_FadeTime = 0.0f;
    core::CTimerHolder m_FadeClock;
    int32_t m_Front = STATE_NORMAL;
    int32_t m_Back = STATE_OVER;
    core::CFixedString m_PressSound;
    core::CFixedString m_OverSound;
    core::CFixedString m_DisabledPressSound;
    core::CFixedStringOf<24> m_StatesMask{"nopd"};
    core::CPoint m_TileStep;
    bool m_UseAlpha = false;
};

} // namespace mv::gui
