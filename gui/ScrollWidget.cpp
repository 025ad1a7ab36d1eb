/*
 * Builds a scroll bar from a track image and three buttons: the thumb and two arrows. The
 * constructor and Load measure the parts, size the widget, lay the parts out along the axis chosen
 * by Along, and then size the thumb. Thumb length and position come from the value, total and
 * page. The mouse handlers first let the base CWidget pass the event to the child buttons. They
 * compare button states from before and after that call to spot presses and releases. Every change
 * ends in SetValue, which fires "value_changed".
 */
#include "gui/ScrollWidget.h"

#include "core/Quad.h"
#include "core/SettingsGroup.h"
#include "gui/ButtonWidget.h"
#include "gui/GuiHost.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>
#include <cmath>

namespace mv::gui
{

namespace
{

CButtonWidget* NewButton(const CImageSource& image)
{
    return new CButtonWidget(image, nullptr, core::CFixedString(), 0, 0);
}

bool IsPressed(const CButtonWidget* button)
{
    return button != nullptr && button->GetState() == CButtonWidget::STATE_PRESSED;
}

} // namespace

CScrollWidget::CScrollWidget(const CImageSource& track, const CImageSource& thumb, const CImageSource& top,
                             const CImageSource& bottom, bool vertical, const core::CFixedString& name,
                             int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | EVENT_MOUSE_MOVE | EVENT_MOUSE_UP), m_Thumb(NewButton(thumb)),
      m_Top(NewButton(top)), m_Bottom(NewButton(bottom)),
      m_Track(new CImageWidget(track, core::CFixedString(), 0, 0)), m_Vertical(vertical)
{
    // The parts' current sizes set the initial size. With value 0, total 1 and page 1,
    // UpdateThumbSize makes the thumb as long as the whole track.
    const core::CPointF size = MeasureParts(false);
    CWidget::SetSize(size.x, size.y);
    ArrangeParts();
    UpdateThumbSize();
}

CScrollWidget::~CScrollWidget() = default;

core::CPointF CScrollWidget::MeasureParts(bool preferred) const
{
    const core::CPointF top = preferred ? m_Top->GetPreferredSize() : m_Top->GetSize();
    const core::CPointF bottom = preferred ? m_Bottom->GetPreferredSize() : m_Bottom->GetSize();
    const core::CPointF thumb = preferred ? m_Thumb->GetPreferredSize() : m_Thumb->GetSize();
    const core::CPointF texture = m_Track->GetSprite().GetTextureSize();
    // For a vertical bar, the width is the widest of the arrows and the track texture, and the
    // length is the track or thumb length (whichever is longer) plus both arrows. For example,
    // 16x16 arrows, a 12x100 texture and a 14x20 thumb give 16 x 132.
    if (m_Vertical)
        return core::CPointF(std::max({top.x, bottom.x, texture.x}),
                             std::max(texture.y, thumb.y) + top.y + bottom.y);
    return core::CPointF(std::max(texture.x, thumb.x) + top.x + bottom.x,
                         std::max({top.y, bottom.y, texture.y}));
}

core::CPointF CScrollWidget::GetPreferredSize() const
{
    return MeasureParts(true);
}

void CScrollWidget::ArrangeParts()
{
    const core::CPointF size = GetSize();
    const core::CPointF top = m_Top->GetSize();
    const core::CPointF bottom = m_Bottom->GetSize();
    const core::CPointF thumb = m_Thumb->GetSize();
    m_Track->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    if (m_Vertical)
    {
        // The track fills the space between the arrows and is anchored at both ends, so it
        // stretches with the bar. The thumb and arrows are centred across the bar.
        const float length = size.y - top.y - bottom.y;
        m_Track->SetAnchors(ANCHOR_TOP | ANCHOR_BOTTOM);
        m_Track->SetPosition(0.0f, top.y);
        m_Track->SetSize(size.x, length);
        m_Thumb->SetAnchors(ANCHOR_TOP);
        m_Thumb->SetPosition((size.x - thumb.x) / 2.0f, top.y);
        m_Top->SetAnchors(ANCHOR_TOP);
        m_Top->SetPosition((size.x - top.x) / 2.0f, 0.0f);
        m_Bottom->SetAnchors(ANCHOR_BOTTOM);
        m_Bottom->SetPosition((size.x - bottom.x) / 2.0f, top.y + length);
    }
    else
    {
        const float length = size.x - top.x - bottom.x;
        m_Track->SetAnchors(ANCHOR_LEFT | ANCHOR_RIGHT);
        m_Track->SetPosition(top.x, 0.0f);
        m_Track->SetSize(length, size.y);
        m_Thumb->SetAnchors(ANCHOR_LEFT);
        m_Thumb->SetPosition(top.x, (size.y - thumb.y) / 2.0f);
        m_Top->SetAnchors(ANCHOR_LEFT);
        m_Top->SetPosition(0.0f, (size.y - top.y) / 2.0f);
        m_Bottom->SetAnchors(ANCHOR_RIGHT);
        m_Bottom->SetPosition(top.x + length, (size.y - bottom.y) / 2.0f);
    }
    AddChild(m_Track);
    AddChild(m_Thumb);
    AddChild(m_Top);
    AddChild(m_Bottom);
}

float CScrollWidget::TrackStart() const
{
    return Along(m_Track->GetPosition());
}

float CScrollWidget::TrackLength() const
{
    return Along(m_Track->GetSize());
}

void CScrollWidget::UpdateThumbSize()
{
    // The thumb takes the visible fraction of the track, rounded up. For example, a 100-long track
    // with page 10 and total 40 gives a thumb of 25.
    const float length = std::ceil(TrackLength() * m_Page / m_Total);
    const core::CPointF size = m_Thumb->GetSize();
    if (m_Vertical)
        m_Thumb->SetSize(size.x, length);
    else
        m_Thumb->SetSize(length, size.y);
    UpdateThumbPosition();
}

void CScrollWidget::UpdateThumbPosition()
{
    // With track 100, total 40 and page 10, the largest value (30) puts the thumb at start + 75,
    // so its far end meets the track's end.
    const float at = TrackStart() + TrackLength() * m_Value / m_Total;
    const core::CPointF position = m_Thumb->GetPosition();
    if (m_Vertical)
        m_Thumb->SetPosition(position.x, at);
    else
        m_Thumb->SetPosition(at, position.y);
}

void CScrollWidget::SetValue(float value)
{
    m_Value = std::min(std::max(value, 0.0f), m_Total - m_Page);
    // The second max keeps 0 as the floor when total - page would be negative.
    m_Value = std::max(m_Value, 0.0f);
    UpdateThumbPosition();
    FireEvent();
}

void CScrollWidget::SetTotal(float total)
{
    total = std::max(total, 1.0f);
    // For example, value 10 with total going from 40 to 80 becomes 20.
    m_Value *= total / m_Total;
    m_Total = total;
    // A page larger than the new total is cut down to it.
    if (m_Page > m_Total)
        SetPageSize(m_Total);
    UpdateThumbSize();
}

void CScrollWidget::SetPageSize(float page)
{
    m_Page = std::min(std::max(page, 1.0f), m_Total);
    UpdateThumbSize();
}

void CScrollWidget::SetSize(float width, float height)
{
    const core::CPointF size = GetSize();
    // The cross-axis thickness stays fixed once it is nonzero; only the length follows the caller.
    if (m_Vertical && size.x != 0.0f)
        width = size.x;
    if (!m_Vertical && size.y != 0.0f)
        height = size.y;
    CWidget::SetSize(width, height);
    // The thumb is recomputed from the track's size after the resize.
    UpdateThumbSize();
}

void CScrollWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("value_changed", this);
}

bool CScrollWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // The thumb's state is read before the base dispatch, so a new press can be told apart from
    // one already held.
    const bool thumbWasPressed = IsPressed(m_Thumb.get());
    // When no child takes the press, only a press on the track counts. It pages one page toward
    // the point: forward when the point is at or past the thumb's leading edge, otherwise
    // backward.
    if (!CWidget::OnMouseDown(point, button, modifiers, pass))
    {
        if (!m_Track->GetQuad().Contains(static_cast<float>(point.x), static_cast<float>(point.y)))
            return false;
        PlayInterfaceSound(m_SetValueSound);
        const float direction = Along(m_Thumb->GetPosition()) <= Along(core::CPointF(point)) ? 1.0f : -1.0f;
        SetValue(m_Value + direction * m_Page);
        return true;
    }
    if (!thumbWasPressed && IsPressed(m_Thumb.get()))
    {
        PlayInterfaceSound(m_DragSound);
        // The grab offset is the distance from the thumb's leading edge to the pointer, so while
        // dragging the thumb stays under the same spot.
        m_GrabOffset = Along(core::CPointF(point)) - Along(m_Thumb->GetPosition());
    }
    return true;
}

bool CScrollWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    if (!IsPressed(m_Thumb.get()))
        return false;
    // The span is how far the thumb can travel. A near-zero span, where the thumb fills the track,
    // is skipped so the division below never uses it.
    const float span = TrackLength() - Along(m_Thumb->GetSize());
    if (std::fabs(span) < 0.01f)
        return false;
    // Example: track start 16, track 100, thumb 25 (span 75), total 40, page 10, grab offset 5. A
    // pointer at 60 gives (60 - 5 - 16) * 30 / 75 = 15.6.
    SetValue((Along(core::CPointF(point)) - m_GrabOffset - TrackStart()) * (m_Total - m_Page) / span);
    return true;
}

bool CScrollWidget::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // States are taken before the base dispatch. An arrow that was pressed and whose state then
    // changed counts as released, so it steps the value: the top arrow lowers it, the bottom arrow
    // raises it.
    const int32_t top = m_Top->GetState();
    const int32_t bottom = m_Bottom->GetState();
    const int32_t thumb = m_Thumb->GetState();
    if (!CWidget::OnMouseUp(point, button, modifiers, pass))
        return false;
    if (top == CButtonWidget::STATE_PRESSED && m_Top->GetState() != top)
    {
        PlayInterfaceSound(m_ButtonSound);
        SetValue(m_Value - m_Step);
    }
    else if (bottom == CButtonWidget::STATE_PRESSED && m_Bottom->GetState() != bottom)
    {
        PlayInterfaceSound(m_ButtonSound);
        SetValue(m_Value + m_Step);
    }
    else if (thumb == CButtonWidget::STATE_PRESSED && m_Thumb->GetState() != thumb)
    {
        PlayInterfaceSound(m_DragSound);
    }
    return true;
}

bool CScrollWidget::OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass)
{
    if (!CWidget::OnMouseWheel(point, notches, modifiers, pass))
        SetValue(m_Value - static_cast<float>(notches) * m_WheelFactor);
    return true;
}

void CScrollWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    // The old parts are detached and purged before replacements are built from the template.
    RemoveChild(m_Track);
    RemoveChild(m_Thumb);
    RemoveChild(m_Top);
    RemoveChild(m_Bottom);
    PurgeClosedChildren();
    const core::SettingsGroupPtr look = FindTemplate(templates, "scroll_template", node);
    m_DragSound = look->GetAttribute("sound_on_drag_and_drop").c_str();
    m_ButtonSound = look->GetAttribute("sound_on_button_press").c_str();
    m_SetValueSound = look->GetAttribute("sound_on_set_value").c_str();
    look->ReadBool("vertical", m_Vertical);
    m_Thumb = NewButton(*MakeImageSource(look->GetAttribute("thumb_image").c_str()));
    m_Track = new CImageWidget(core::CFixedString(look->GetAttribute("back_image").c_str()),
                               core::CFixedString(), 0, 0);
    m_Top = NewButton(*MakeImageSource(look->GetAttribute("top_image").c_str()));
    m_Bottom = NewButton(*MakeImageSource(look->GetAttribute("bottom_image").c_str()));
    // The new parts' preferred sizes set the widget size before the layout.
    const core::CPointF preferred = GetPreferredSize();
    CWidget::SetSize(preferred.x, preferred.y);
    ArrangeParts();
    UpdateThumbSize();
    // Total comes first so the page can be limited by it, then the value is clamped to total -
    // page.
    SetTotal(node.GetFloat("max_value"));
    SetPageSize(node.GetFloat("page_size"));
    SetValue(node.GetFloat("value"));
    // Wheel factor and step stay at 1 unless the node gives them.
    float wheel = 1.0f;
    node.ReadFloat("mouse_wheel_k", wheel);
    SetMouseWheelK(wheel);
    float step = 1.0f;
    node.ReadFloat("button_value", step);
    SetStep(step);
    // The base Load runs last, so it can still change the size and position set above.
    CWidget::Load(node, templates);
}

} // namespace mv::gui
