#pragma once

#include "core/FixedString.h"
#include "core/TimerHolder.h"
#include "gui/Widget.h"

#include <string>

namespace mv::graphics
{
class CFont;
}

namespace mv::gui
{

class CImageSource;
class CImageWidget;
class CLabelWidget;

// The check box: a box image, a check mark over it, grey variants of both for the disabled look,
// and a label left or right of the box. A press toggles it, plays up to two sounds and tells the
// parent "check_changed"; the mark can fade in and out over a configured time.
class CCheckboxWidget : public CWidget
{
public:
    enum ECheckState : int32_t
    {
        UNCHECKED = 0,
        CHECKED = 1,
        INDETERMINATE = 2,
    };
    static constexpr int32_t kTextLeft = 0;
    static constexpr int32_t kTextRight = 1;

    CCheckboxWidget(const CImageSource& box, const CImageSource& check, const graphics::CFont* font,
                    const std::u16string& text, const core::CFixedString& name, int32_t layer,
                    uint32_t eventMask);
    ~CCheckboxWidget() override;

    core::CPointF GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    // Toggles in the hit-tested pass; the children get no press.
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // Brings the disabled look up to date, then draws the children.
    void Render(graphics::CRenderer* renderer) override;
    // Fades the check mark by the clock.
    void OnUpdate() override;
    // "check_changed" to the parent.
    virtual void FireEvent();

    bool IsChecked() const { return m_CheckState == CHECKED; }
    int32_t GetCheckState() const { return m_CheckState; }
    // Notifies also when the state does not change.
    void SetChecked(bool checked, bool notify);
    void SetIndeterminate();
    // kTextLeft or kTextRight; other values are ignored.
    void SetTextLocation(int32_t location);
    void SetIndent(float indent);
    void SetText(const std::u16string& text);
    void SetCheckTime(float milliseconds) { m_CheckTime = static_cast<int32_t>(milliseconds); }
    CLabelWidget* GetLabel() const { return m_Label.get(); }
    CImageWidget* GetBoxImage() const { return m_Box.get(); }
    CImageWidget* GetCheckImage() const { return m_Check.get(); }
    CImageWidget* GetGreyBoxImage() const { return m_GreyBox.get(); }
    CImageWidget* GetGreyCheckImage() const { return m_GreyCheck.get(); }

private:
    void ArrangeContent();
    void AddParts();
    void RemoveParts();

    bool m_Over = false;
    int32_t m_CheckState = UNCHECKED;
    boost::intrusive_ptr<CImageWidget> m_Box;
    boost::intrusive_ptr<CImageWidget> m_Check;
    boost::intrusive_ptr<CImageWidget> m_GreyBox;
    boost::intrusive_ptr<CImageWidget> m_GreyCheck;
    boost::intrusive_ptr<CLabelWidget> m_Label;
    int32_t m_TextLocation = kTextRight;
    float m_Indent = 0.0f;
    core::CFixedString m_CheckSound;
    core::CFixedString m_CheckedSound;
    core::CFixedString m_UncheckedSound;
    core::CTimerHolder m_CheckClock;
    int32_t m_CheckTime = 0;
};

} // namespace mv::gui
