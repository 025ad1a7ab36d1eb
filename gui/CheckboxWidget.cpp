/*
 * Implements the check box: a box, a check mark, their grey variants and a label, placed side by
 * side by ArrangeContent. SetChecked and SetIndeterminate choose which images show and set the
 * mark clock's direction. OnUpdate turns the clock's elapsed time into the mark's alpha, and
 * Render swaps in the grey or normal variant when the disabled flag differs from what is shown.
 * Load rebuilds every part from a template, and only a nonzero "check_time" there unpauses the
 * clock. A box built by the constructor alone starts with check time 0 and a paused clock.
 */
#include "gui/CheckboxWidget.h"

#include "core/SettingsGroup.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"
#include "gui/GuiHost.h"
#include "gui/GuiMath.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

void Show(CImageWidget* image, bool shown)
{
    if (image == nullptr)
        return;
    if (shown)
        image->RemoveFlags(WIDGET_HIDDEN);
    else
        image->AddFlags(WIDGET_HIDDEN);
}

void SetAlpha(CImageWidget& image, int alpha)
{
    core::CColor color = image.GetColor();
    color.a = static_cast<int16_t>(alpha);
    image.SetColor(color.Clamp());
}

CImageWidget* NewImage(const std::string& textureName)
{
    return new CImageWidget(core::CFixedString(textureName.c_str()), core::CFixedString(), 0, 0);
}

} // namespace

CCheckboxWidget::CCheckboxWidget(const CImageSource& box, const CImageSource& check,
                                 const graphics::CFont* font, const std::u16string& text,
                                 const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | EVENT_MOUSE_MOVE),
      m_Box(new CImageWidget(box, core::CFixedString(), 0, 0)),
      m_Check(new CImageWidget(check, core::CFixedString(), 0, 0)),
      m_Label(new CLabelWidget(font, text, core::CFixedString(), 0, 0)),
      m_CheckClock(core::CTimeSystem::Instance().CreateTimer())
{
    // The clock starts backward and paused, and Load unpauses it only when a check time is
    // configured.
    m_CheckClock->SetSpeed(-1.0f);
    m_CheckClock->Pause(true);
    // Laid out before the parts join the tree. The grey images are still null here, so only three
    // children are added.
    ArrangeContent();
    AddChild(m_Label);
    AddChild(m_Box);
    AddChild(m_Check);
    // The mark starts transparent, matching a clock at 0 elapsed. SetChecked then hides it, since
    // the check time is still 0.
    SetAlpha(*m_Check, 0);
    SetChecked(false, true);
}

CCheckboxWidget::~CCheckboxWidget() = default;

void CCheckboxWidget::SetChecked(bool checked, bool notify)
{
    // Each call returns to the normal box and mark and hides the grey ones, which also ends an
    // indeterminate look.
    Show(m_Check.get(), true);
    Show(m_Box.get(), true);
    Show(m_GreyCheck.get(), false);
    Show(m_GreyBox.get(), false);
    // The disabled flag picks the grey mark. With no grey image loaded, a disabled box neither
    // shows nor fades a mark here.
    CImageWidget* mark = (GetFlags() & WIDGET_DISABLED) != 0 ? m_GreyCheck.get() : m_Check.get();
    if (mark != nullptr)
    {
        // With a fade time only the clock's direction changes, and OnUpdate does the fading.
        // Leaving the indeterminate state puts the clock at its end, so checking shows the full
        // mark at once and unchecking fades it out from full.
        if (m_CheckTime > 0)
        {
            m_CheckClock->SetSpeed(checked ? 1.0f : -1.0f);
            if (m_CheckState == INDETERMINATE)
                m_CheckClock->SetElapsed(m_CheckTime);
        }
        else
        {
            Show(mark, checked);
        }
    }
    m_CheckState = checked ? CHECKED : UNCHECKED;
    if (notify)
        FireEvent();
}

void CCheckboxWidget::SetIndeterminate()
{
    // Does not notify the parent. With a fade time the clock is reset to 0 and runs backward, so
    // the mark's alpha drops to 0. The grey box and mark show in place of the normal ones.
    m_CheckState = INDETERMINATE;
    if (m_CheckTime > 0)
    {
        m_CheckClock->SetSpeed(-1.0f);
        m_CheckClock->SetElapsed(0);
    }
    Show(m_Check.get(), false);
    Show(m_Box.get(), false);
    Show(m_GreyCheck.get(), true);
    Show(m_GreyBox.get(), true);
}

void CCheckboxWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("check_changed", this);
}

void CCheckboxWidget::OnUpdate()
{
    if (m_CheckTime <= 0)
        return;
    // Clamped to [0, check time] and written back, so a click that reverses the fade takes effect
    // at once. For example, check time 300 and elapsed 150 give alpha 127.
    const int32_t elapsed = std::clamp(m_CheckClock->GetElapsed(), 0, m_CheckTime);
    m_CheckClock->SetElapsed(elapsed);
    if (m_Check)
        SetAlpha(*m_Check,
                 TruncToInt(static_cast<float>(elapsed) / static_cast<float>(m_CheckTime) * 255.0f));
}

void CCheckboxWidget::Render(graphics::CRenderer* renderer)
{
    // The piece for the current state switches to the variant matching the disabled flag only when
    // that variant has a texture and is hidden, so a missing grey texture keeps the normal look.
    // The indeterminate state stays as SetIndeterminate left it.
    const bool enabled = (GetFlags() & WIDGET_DISABLED) == 0;
    CImageWidget* wanted = nullptr;
    CImageWidget* other = nullptr;
    if (m_CheckState == CHECKED)
    {
        wanted = enabled ? m_Check.get() : m_GreyCheck.get();
        other = enabled ? m_GreyCheck.get() : m_Check.get();
    }
    else if (m_CheckState == UNCHECKED)
    {
        wanted = enabled ? m_Box.get() : m_GreyBox.get();
        other = enabled ? m_GreyBox.get() : m_Box.get();
    }
    if (wanted != nullptr && wanted->GetSprite().HasTexture() && (wanted->GetFlags() & WIDGET_HIDDEN) != 0)
    {
        Show(wanted, true);
        Show(other, false);
    }
    CWidget::Render(renderer);
}

void CCheckboxWidget::ArrangeContent()
{
    // The label takes its preferred width and the box's height. Text on the left puts the label at
    // 0 and the box after it; otherwise the box stays at 0 and the label follows it. Example with
    // the text left: a 20 x 20 box, a 60-wide label and indent 4 put the box at 64 and a 12 x 12
    // mark at (68, 4), in an 84 x 20 widget.
    const core::CPointF boxSize = m_Box ? m_Box->GetSize() : core::CPointF();
    m_Label->SetSize(m_Label->GetPreferredSize().x, boxSize.y);
    const float labelWidth = m_Label->GetSize().x;
    core::CPointF boxAt;
    if (m_TextLocation == kTextLeft)
    {
        m_Label->SetPosition(0.0f, 0.0f);
        boxAt = core::CPointF(labelWidth + m_Indent, 0.0f);
    }
    else
    {
        m_Label->SetPosition(boxSize.x + m_Indent, 0.0f);
    }
    if (m_Box)
        m_Box->SetPosition(boxAt.x, boxAt.y);
    if (m_Check)
    {
        const core::CPointF checkSize = m_Check->GetSize();
        m_Check->SetPosition(boxAt.x + (boxSize.x - checkSize.x) / 2.0f,
                             boxAt.y + (boxSize.y - checkSize.y) / 2.0f);
        if (m_GreyCheck)
            m_GreyCheck->SetPosition(m_Check->GetPosition().x, m_Check->GetPosition().y);
    }
    if (m_GreyBox)
        m_GreyBox->SetPosition(boxAt.x, boxAt.y);
    SetSize(labelWidth + boxSize.x + m_Indent, boxSize.y);
}

core::CPointF CCheckboxWidget::GetPreferredSize() const
{
    if (!m_Box)
        return core::CPointF();
    const core::CPointF texture = m_Box->GetSprite().GetTextureSize();
    // Uses the box texture's size, not the box widget's, plus the label's current width.
    return core::CPointF(texture.x + m_Label->GetSize().x, texture.y);
}

void CCheckboxWidget::SetTextLocation(int32_t location)
{
    if (location != kTextLeft && location != kTextRight)
        return;
    m_TextLocation = location;
    ArrangeContent();
}

void CCheckboxWidget::SetIndent(float indent)
{
    m_Indent = indent;
    ArrangeContent();
}

void CCheckboxWidget::SetText(const std::u16string& text)
{
    m_Label->SetText(text);
    ArrangeContent();
}

bool CCheckboxWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    CWidget::OnMouseMove(point, modifiers, pass);
    const core::CPointF size = GetSize();
    // Tests the whole widget rectangle, label included, with the size truncated to whole pixels.
    const bool inside =
        point.x >= 0 && point.y >= 0 && point.x < TruncToInt(size.x) && point.y < TruncToInt(size.y);
    // Outside the widget in the pass not hit-tested here, the hover ends. Otherwise "overed" is
    // sent once, on entering.
    if (pass && !inside)
    {
        if (m_Over && GetParent() != nullptr)
            GetParent()->OnChildEvent("lost_over", this);
        m_Over = false;
        return false;
    }
    if (!m_Over)
    {
        m_Over = true;
        if (GetParent() != nullptr)
            GetParent()->OnChildEvent("overed", this);
    }
    return true;
}

bool CCheckboxWidget::OnMouseDown(const core::CPoint&, uint32_t, uint32_t, bool pass)
{
    if (pass)
        return false;
    // Every press notifies the parent, then plays the check sound and the sound for the new state.
    SetChecked(!IsChecked(), true);
    PlayInterfaceSound(m_CheckSound);
    PlayInterfaceSound(IsChecked() ? m_CheckedSound : m_UncheckedSound);
    return true;
}

void CCheckboxWidget::RemoveParts()
{
    // Takes the current parts out of the tree while the members still point at them, before Load
    // reassigns them.
    RemoveChild(m_Label);
    RemoveChild(m_Box);
    RemoveChild(m_Check);
    RemoveChild(m_GreyCheck);
    RemoveChild(m_GreyBox);
    PurgeClosedChildren();
}

void CCheckboxWidget::AddParts()
{
    AddChild(m_Label);
    AddChild(m_Box);
    AddChild(m_Check);
    AddChild(m_GreyCheck);
    AddChild(m_GreyBox);
}

void CCheckboxWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    RemoveParts();
    const core::SettingsGroupPtr look = FindTemplate(templates, "checkbox_template", node);
    m_Box = NewImage(look->GetAttribute("box_image"));
    m_Check = NewImage(look->GetAttribute("check_image"));
    m_GreyBox = NewImage(look->GetAttribute("gray_box_image"));
    m_GreyCheck = NewImage(look->GetAttribute("gray_check_image"));
    look->ReadFloat("indent", m_Indent);
    m_CheckSound = look->GetAttribute("sound_on_check").c_str();
    m_CheckedSound = look->GetAttribute("sound_on_check_true").c_str();
    m_UncheckedSound = look->GetAttribute("sound_on_check_false").c_str();
    std::u16string text;
    node.ReadWString("text", text);
    // The label's text comes from the node and its font from the template.
    m_Label = new CLabelWidget(FindFont(look->GetAttribute("font")), text, core::CFixedString(), 0, 0);
    m_Label->SetJustification(-1, 0);
    // Any other "text_loc" keeps the current location.
    const std::string& location = look->GetAttribute("text_loc");
    if (location == "left")
        m_TextLocation = kTextLeft;
    else if (location == "right")
        m_TextLocation = kTextRight;
    // Arranged before the parts are added and before the checked state is applied.
    ArrangeContent();
    // Read as a float, with the current value as default, and cut to whole units. Only a nonzero
    // result unpauses the clock.
    float checkTime = static_cast<float>(m_CheckTime);
    look->ReadFloat("check_time", checkTime);
    m_CheckTime = static_cast<int32_t>(checkTime);
    if (m_CheckTime != 0)
        m_CheckClock->Pause(false);
    AddParts();
    // Applies the node's "checked" value and always notifies the parent.
    SetChecked(node.GetAttribute("checked") == "true", true);
    CWidget::Load(node, templates);
}

} // namespace mv::gui
