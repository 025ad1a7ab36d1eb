#pragma once

#include "gui/Widget.h"

#include <memory>

namespace mv::misc::anim
{
class CClip;
}

namespace mv::gui
{

// An animation clip filling the widget, restarted from its beginning whenever the widget is
// attached to a parent. Draws no children.
class CClipWidget : public CWidget
{
public:
    CClipWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask);
    ~CClipWidget() override;

    void SetSize(float width, float height) override;
    // The clip's own rectangle.
    core::CPointF GetPreferredSize() const override;
    // "clip": the clip to load by name; the widget takes its size.
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void SetParent(CBaseWidget* parent) override;

    misc::anim::CClip& GetClip() { return *m_Clip; }

private:
    std::unique_ptr<misc::anim::CClip> m_Clip;
};

} // namespace mv::gui
