/*
 * Wraps one owned animation clip as a widget: the clip is made with the widget, restarted whenever
 * the widget is reparented, given the widget's size, advanced in OnUpdate and drawn centred on its
 * own size. Load reads the clip name, sizes the widget to the clip's rectangle, and only then runs
 * the base Load.
 */
#include "gui/ClipWidget.h"

#include "anim/Clip.h"
#include "core/Matrix3.h"
#include "core/SettingsGroup.h"
#include "graphics/Renderer.h"

namespace mv::gui
{

CClipWidget::CClipWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Clip(std::make_unique<misc::anim::CClip>())
{
}

CClipWidget::~CClipWidget() = default;

void CClipWidget::SetParent(CBaseWidget* parent)
{
    // Stopping before Play makes the clip start over instead of carrying on from where it was.
    m_Clip->Stop();
    m_Clip->Play();
    CWidget::SetParent(parent);
}

void CClipWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    // The clip takes the size the base actually kept, not the width and height that were asked
    // for.
    const core::CPointF size = GetSize();
    m_Clip->SetSize(size.x, size.y);
}

core::CPointF CClipWidget::GetPreferredSize() const
{
    return m_Clip->GetRectSize();
}

void CClipWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const std::string& clip = node.GetAttribute("clip");
    if (!clip.empty())
        m_Clip->Load(core::CFixedString(clip.c_str()), true);
    // The widget is sized to the clip before the base Load runs, so the base Load works on a
    // widget that already has the clip's size.
    const core::CPointF preferred = GetPreferredSize();
    SetSize(preferred.x, preferred.y);
    CWidget::Load(node, templates);
}

void CClipWidget::Render(graphics::CRenderer* renderer)
{
    const core::CPointF size = m_Clip->GetSize();
    // Moves the origin by half the clip's size before drawing; the widget's own children are not
    // rendered here.
    renderer->MultiplyTransform(core::Matrix3::Translation(size.x / 2.0f, size.y / 2.0f));
    m_Clip->Draw(*renderer);
}

void CClipWidget::OnUpdate()
{
    m_Clip->Update();
}

} // namespace mv::gui
