/*
 * A horizontal slider made of a track image and a thumb image. The constructor and Load build the
 * parts, take the size from the track texture, and call PlaceParts to centre and add them.
 * UpdateThumb turns the value into an x inside the insets, and SetValueFromX does the reverse
 * around the thumb's centre. A press on the thumb sets m_Dragging, and later moves and the release
 * go through SetValueFromX. A press on the track band jumps straight there.
 */
#include "gui/SliderWidget.h"

#include "core/RectF.h"
#include "core/SettingsGroup.h"
#include "gui/GuiHost.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

constexpr uint32_t kAllAnchors = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;

CImageWidget* NewImage(const std::string& textureName)
{
    return new CImageWidget(core::CFixedString(textureName.c_str()), core::CFixedString(), 0, 0);
}

} // namespace

CSliderWidget::CSliderWidget(const CImageSource& track, const CImageSource& thumb,
                             const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | EVENT_MOUSE_MOVE | EVENT_MOUSE_UP),
      m_Thumb(new CImageWidget(thumb, core::CFixedString(), 0, 0)),
      m_Track(new CImageWidget(track, core::CFixedString(), 0, 0))
{
    // Anchored on all sides, the track stretches with the widget.
    m_Track->SetAnchors(kAllAnchors);
    const core::CPointF texture = m_Track->GetSprite().GetTextureSize();
    SetSize(texture.x, texture.y);
    PlaceParts();
}

CSliderWidget::~CSliderWidget() = default;

void CSliderWidget::PlaceParts()
{
    const float height = GetSize().y;
    // The thumb is centred vertically and starts at the left edge; UpdateThumb then sets its x.
    m_Thumb->SetPosition(0.0f, (height - m_Thumb->GetSize().y) / 2.0f);
    m_Thumb->SetAnchors(ANCHOR_LEFT | ANCHOR_TOP);
    m_Thumb->GetSprite().AddDrawFlags(IMAGE_WHOLE_PIXELS);
    m_Track->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    m_Track->SetPosition(0.0f, (height - m_Track->GetSize().y) / 2.0f);
    AddChild(m_Track);
    AddChild(m_Thumb);
    UpdateThumb();
}

core::CPointF CSliderWidget::GetPreferredSize() const
{
    const core::CPointF track = m_Track->GetSprite().GetTextureSize();
    const core::CPointF thumb = m_Thumb->GetSprite().GetTextureSize();
    return core::CPointF(track.x, std::max(track.y, thumb.y));
}

void CSliderWidget::SetSize(float width, float)
{
    CWidget::SetSize(width, GetPreferredSize().y);
    UpdateThumb();
}

void CSliderWidget::UpdateThumb()
{
    // Returns early while there is no thumb.
    if (!m_Thumb)
        return;
    const CInsetsF insets = GetInsets();
    // Example: width 200, insets 10 and 10, thumb 20 give a travel of 160. Value 0.5 then puts the
    // thumb at x 90.
    const float travel = GetSize().x - insets.left - insets.right - m_Thumb->GetSize().x;
    m_Thumb->SetPosition(insets.left + travel * m_Value, m_Thumb->GetPosition().y);
}

void CSliderWidget::SetValue(float value, bool notify)
{
    m_Value = std::clamp(value, 0.0f, 1.0f);
    UpdateThumb();
    if (notify)
        FireEvent();
}

void CSliderWidget::SetValueFromX(float x)
{
    const CInsetsF insets = GetInsets();
    const float thumb = m_Thumb->GetSize().x;
    const float range = GetSize().x - insets.left - insets.right - thumb;
    // Using the same numbers, x 100 gives at = 80, so the value is 0.5. Points beyond either end
    // clamp to 0 or to the range, and a range of 0 or less gives value 0.
    const float at = std::clamp(x - insets.left - thumb / 2.0f, 0.0f, std::max(range, 0.0f));
    SetValue(range > 0.0f ? at / range : 0.0f, true);
}

void CSliderWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("value_changed", this);
}

bool CSliderWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // The base result is ignored here, and a hit on the thumb takes precedence over the track
    // band.
    CWidget::OnMouseDown(point, button, modifiers, pass);
    const core::CPointF thumbAt = m_Thumb->GetPosition();
    const core::CPointF thumbSize = m_Thumb->GetSize();
    if (core::CRectF(thumbAt.x, thumbAt.y, thumbSize.x, thumbSize.y).Contains(point.x, point.y))
    {
        m_Dragging = true;
        PlayInterfaceSound(m_Sound);
        return true;
    }
    // The band covers the full width but only the track's height, so presses inside the insets
    // still count and are clamped.
    const core::CRectF band(0.0f, m_Track->GetPosition().y, GetSize().x, m_Track->GetSize().y);
    if (band.Contains(point.x, point.y))
    {
        SetValueFromX(static_cast<float>(point.x));
        PlayInterfaceSound(m_Sound);
        return true;
    }
    return false;
}

bool CSliderWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (!m_Dragging)
        return false;
    SetValueFromX(static_cast<float>(point.x));
    return true;
}

bool CSliderWidget::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseUp(point, button, modifiers, pass);
    // Any mouse up ends the drag. Only a drag that was under way applies the final position and
    // plays the sound.
    const bool wasDragging = m_Dragging;
    m_Dragging = false;
    if (!wasDragging)
        return false;
    SetValueFromX(static_cast<float>(point.x));
    PlayInterfaceSound(m_Sound);
    return true;
}

void CSliderWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::SettingsGroupPtr look = FindTemplate(templates, "slider_template", node);
    m_Sound = look->GetAttribute("sound").c_str();
    SetInsets(ReadInsets(*look, "insets"));
    // The old parts are removed and purged before new ones are built from the template's texture
    // names.
    RemoveChild(m_Track);
    RemoveChild(m_Thumb);
    PurgeClosedChildren();
    m_Track = NewImage(look->GetAttribute("slider_image"));
    m_Track->SetAnchors(kAllAnchors);
    m_Thumb = NewImage(look->GetAttribute("thumb_image"));
    const core::CPointF texture = m_Track->GetSprite().GetTextureSize();
    SetSize(texture.x, texture.y);
    PlaceParts();
    // The loaded value is applied with notification. The base Load comes last, after the parts and
    // value are set.
    SetValue(node.GetFloat("value"), true);
    UpdateThumb();
    CWidget::Load(node, templates);
}

} // namespace mv::gui
