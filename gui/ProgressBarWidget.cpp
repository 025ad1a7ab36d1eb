/*
 * Shows progress as a frame image with a fill image on top, where the fill's box is cut to the
 * value's share of the width. SetImages, SetValue and SetSize each end in RefreshFill, so the
 * fill's box and sprite always follow the latest size and value.
 */
#include "gui/ProgressBarWidget.h"

#include "core/SettingsGroup.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"

#include <algorithm>
#include <cmath>

namespace mv::gui
{

namespace
{

// Sizes this close to zero are taken as not given.
constexpr float kNoSize = 0.001f;

} // namespace

CProgressBarWidget::CProgressBarWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask),
      m_Frame(new CImageWidget(core::CFixedString(), core::CFixedString(), 0, 0)),
      m_Fill(new CImageWidget(core::CFixedString(), core::CFixedString(), 0, 0))
{
    AddChild(m_Frame);
    AddChild(m_Fill);
    // The fill clips to its own box, so narrowing the box hides the right part of the sprite
    // instead of squeezing it.
    m_Fill->AddFlags(WIDGET_CLIP);
}

CProgressBarWidget::~CProgressBarWidget() = default;

void CProgressBarWidget::SetImages(const CImageSource& frame, const CImageSource& fill)
{
    m_Frame->SetImage(frame);
    m_Fill->SetImage(fill);
    m_Frame->GetSprite().SetDrawFlags(IMAGE_NINE_SLICE);
    m_Fill->GetSprite().SetDrawFlags(IMAGE_NINE_SLICE);
    RefreshFill();
}

void CProgressBarWidget::SetValue(float value)
{
    m_Value = std::clamp(value, 0.0f, 1.0f);
    RefreshFill();
}

void CProgressBarWidget::RefreshFill()
{
    const core::CPointF size = GetSize();
    m_Fill->SetSize(size.x * m_Value, size.y);
    // The sprite keeps the whole widget size while the box shrinks, so the nine-slice image is not
    // rescaled. For example, width 200 and value 0.25 give a 50-wide box that shows the left
    // quarter of a 200-wide sprite.
    m_Fill->GetSprite().SetRect(0.0f, 0.0f, size.x, size.y);
}

void CProgressBarWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    m_Frame->SetSize(width, height);
    RefreshFill();
}

void CProgressBarWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    SetImages(*MakeImageSource(node.GetAttribute("frame").c_str()),
              *MakeImageSource(node.GetAttribute("progress").c_str()));
    // The base Load runs after the images are set, so any size it applies can be checked against
    // the fill texture below.
    CWidget::Load(node, templates);
    core::CPointF size = GetSize();
    const core::CPointF texture = m_Fill->GetSprite().GetTextureSize();
    // A width or height left at about zero falls back to the fill texture's size in that
    // direction.
    if (std::fabs(size.x) < kNoSize)
        size.x = texture.x;
    if (std::fabs(size.y) < kNoSize)
        size.y = texture.y;
    SetSize(size.x, size.y);
}

} // namespace mv::gui
