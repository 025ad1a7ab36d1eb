/*
 * Implements a text label whose text is laid out in an unscaled space and then drawn through a
 * scaling transform. GetTextRect divides the widget size by the font scale and OnUpdate sets a
 * matching scale transform, so text measured or drawn in that rect comes out at the widget's size.
 * GetPreferredSize does the reverse: it measures the text, multiplies by the scale and adds the
 * insets. Load reads the font and underline from the template and the text, wrapping and
 * justification from the node. It then runs the base Load, applies the font scale (template first,
 * then node) and grows the widget to fit its text.
 */
#include "gui/LabelWidget.h"

#include "core/Matrix3.h"
#include "core/PointF.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"
#include "gui/GuiMath.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>
#include <cstdint>

namespace mv::gui
{

namespace
{

constexpr float kMinFontScale = 0.1f;
constexpr float kMaxFontScale = 100.0f;
// Scales at or below this in the files are taken as absent.
constexpr float kIgnoredFontScale = 0.001f;
// Justification values that add no flag.
constexpr int32_t kNoJustification = 99;

// Only a value above kIgnoredFontScale reaches SetFontScale, so a missing key or 0 leaves the
// current scale; 250 would be clamped to 100.
void ApplyFontScale(CLabelWidget& label, const core::CSettingsGroup& group)
{
    float scale = 0.0f;
    if (group.ReadFloat("label_font_scale", scale) && scale > kIgnoredFontScale)
        label.SetFontScale(scale);
}

} // namespace

// With a null font the label draws nothing and prefers 0 x 0 until a font is set.
CLabelWidget::CLabelWidget() : CLabelWidget(nullptr, std::u16string(), core::CFixedString(), 0, 0) {}

CLabelWidget::CLabelWidget(const graphics::CFont* font, const std::u16string& text,
                           const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask), m_Font(font)
{
    // Goes through SetText so that string-table references in the initial text are resolved.
    SetText(text);
}

CLabelWidget::~CLabelWidget() = default;

void CLabelWidget::SetText(const std::u16string& text)
{
    m_Text.SetSource(text);
}

void CLabelWidget::SetRawText(const std::u16string& text)
{
    m_Text.SetText(text);
}

void CLabelWidget::SetJustification(int32_t horizontal, int32_t vertical)
{
    // The flags are reset first, so a second call replaces the justification. A value other than
    // -1, 0 or 1, such as kNoJustification, leaves that axis without a flag.
    m_TextFlags = 0;
    if (horizontal == -1)
        m_TextFlags |= kLeft;
    else if (horizontal == 1)
        m_TextFlags |= kRight;
    else if (horizontal == 0)
        m_TextFlags |= kCentre;
    if (vertical == -1)
        m_TextFlags |= kTop;
    else if (vertical == 1)
        m_TextFlags |= kBottom;
    else if (vertical == 0)
        m_TextFlags |= kMiddle;
}

void CLabelWidget::SetFontScale(float scale)
{
    // For example, 0.05 becomes 0.1.
    m_FontScale = std::clamp(scale, kMinFontScale, kMaxFontScale);
}

uint32_t CLabelWidget::RenderFlags() const
{
    // The single-line measurement in GetPreferredSize passes m_TextFlags alone, without these
    // extra bits.
    uint32_t flags = m_TextFlags;
    if (m_MultiLine)
        flags |= graphics::CTextRender::kFlagWordWrap;
    if (m_Underline)
        flags |= graphics::CTextRender::kFlagUnderline;
    return flags;
}

core::CRect CLabelWidget::GetTextRect() const
{
    const core::CPointF size = GetSize();
    const CInsetsF insets = GetInsets();
    // The size is divided by the scale because OnUpdate scales the drawing by the same factor,
    // while the insets are not divided. For example, width 200, scale 2 and insets left 4, right 6
    // give 200 / 2 - 6 - 4 = 90 at x = 4.
    return core::CRect(TruncToInt(insets.left), TruncToInt(insets.top),
                       TruncToInt(size.x / m_FontScale - insets.right - insets.left),
                       TruncToInt(size.y / m_FontScale - insets.bottom - insets.top));
}

core::CPointF CLabelWidget::GetPreferredSize() const
{
    if (m_Font == nullptr)
        return core::CPointF();
    const core::CRect rect = GetTextRect();
    const std::u16string text = m_Text.CStr();
    core::CPointF textSize;
    if (m_MultiLine)
    {
        // When wrapped, the width is the whole text rect and the height is the bottom edge of the
        // last character's rect.
        textSize.x = static_cast<float>(rect.width);
        core::CRect last;
        // The empty check keeps text.size() - 1 from wrapping around. The height stays 0 if the
        // lookup fails.
        if (!text.empty() && GetTextLayout().GetCharRect(m_Font, text.c_str(), &rect,
                                                         RenderFlags() | graphics::CTextRender::kFlagWordWrap,
                                                         0, static_cast<uint32_t>(text.size() - 1), last))
            textSize.y = static_cast<float>(static_cast<int64_t>(last.y) + last.height);
    }
    else
    {
        core::CPoint measured;
        // If the measurement fails, textSize stays 0 x 0.
        if (GetTextLayout().MeasureText(m_Font, text.c_str(), &rect, m_TextFlags, 0, measured))
            textSize = core::CPointF(measured);
    }
    const CInsetsF insets = GetInsets();
    // This undoes GetTextRect: measured width 90 at scale 2 with insets 4 and 6 gives 190.
    return core::CPointF(textSize.x * m_FontScale + insets.left + insets.right,
                         textSize.y * m_FontScale + insets.top + insets.bottom);
}

void CLabelWidget::AdjustSize(bool exact)
{
    core::CPointF preferred = GetPreferredSize();
    // Without `exact`, each axis only grows: preferred 80 x 20 against current 100 x 10 gives 100
    // x 20.
    if (!exact)
    {
        const core::CPointF size = GetSize();
        preferred = core::CPointF(std::max(preferred.x, size.x), std::max(preferred.y, size.y));
    }
    SetSize(preferred.x, preferred.y);
}

void CLabelWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::SettingsGroupPtr look = FindTemplate(templates, "label_template", node);
    m_Font = FindFont(look->GetAttribute("font"));
    look->ReadBool("label_underline", m_Underline);
    std::u16string text;
    node.ReadWString("text", text);
    SetText(text);
    node.ReadBool("multi_string_flag", m_MultiLine);
    const std::string& justification = node.GetAttribute("justification");
    // kNoJustification is the fallback, so a missing attribute adds no flag on that axis.
    SetJustification(HorizontalJustification(justification, kNoJustification),
                     VerticalJustification(justification, kNoJustification));
    CWidget::Load(node, templates);
    // The node's scale is applied after the template's, so a valid node value overrides it.
    ApplyFontScale(*this, *look);
    ApplyFontScale(*this, node);
    // Runs last, so the size reflects the final font, text and scale without shrinking below the
    // size present after loading.
    AdjustSize(false);
}

void CLabelWidget::OnUpdate()
{
    // The transform is rebuilt from m_FontScale on every update, so SetFontScale takes visible
    // effect at the next update.
    SetTransform(core::Matrix3::Scaling(m_FontScale, m_FontScale));
}

void CLabelWidget::Render(graphics::CRenderer* renderer)
{
    CWidget::Render(renderer);
    if (m_Font == nullptr)
        return;
    const core::CRect rect = GetTextRect();
    const core::CColor white;
    const core::CColor none(0u);
    // The text gets the default-constructed colour and the stored background colour; colour 0 goes
    // to the two further colour arguments.
    renderer->DrawText(m_Font, m_Text.CStr(), &rect, RenderFlags(), 0, &white, &m_BackgroundColor, &none,
                       &none, -1, -1);
    // The frame is drawn around the text rect, not the whole widget, in the widget's colour, as
    // four lines closing the rectangle.
    if (!m_Frame)
        return;
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    const float right = left + static_cast<float>(rect.width);
    const float bottom = top + static_cast<float>(rect.height);
    renderer->DrawLine(core::CPointF(left, top), core::CPointF(right, top), GetColor());
    renderer->DrawLine(core::CPointF(right, top), core::CPointF(right, bottom), GetColor());
    renderer->DrawLine(core::CPointF(right, bottom), core::CPointF(left, bottom), GetColor());
    renderer->DrawLine(core::CPointF(left, bottom), core::CPointF(left, top), GetColor());
}

} // namespace mv::gui
