/*
 * A draggable window whose look comes from a "window_template" entry: a nine-slice background
 * stretched over it, open and close sounds, named show and hide effects, optional snapping of its
 * size to tile steps, and an optional tool tip. The tip is a hidden label with an optional frame;
 * ShowToolTip fills and places it, OnUpdate fits the frame around it and Render draws both last.
 */
#include "gui/Window.h"

#include "core/Quad.h"
#include "core/RectF.h"
#include "core/SettingsGroup.h"
#include "gui/EffectRegistry.h"
#include "gui/GuiHost.h"
#include "gui/GuiMath.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>
#include <utility>

namespace mv::gui
{

namespace
{

// Every edge, so the background stretches with the window on each resize.
constexpr uint32_t kAllAnchors = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;

// Keeps `value` in [0, limit]; a negative limit swaps the bounds.
float ClampIntoDesign(float value, float limit)
{
    // The limit is the design size less the window's; it goes negative when the window is larger,
    // so a 900 wide window on an 800 design keeps x in [-100, 0].
    return limit >= 0.0f ? std::clamp(value, 0.0f, limit) : std::clamp(value, limit, 0.0f);
}

// Attaches the named effect when the registry has it, and forgets the name so that it runs once.
void AttachNamedEffect(CBaseWidget& widget, std::u16string& name)
{
    if (name.empty())
        return;
    // An unknown name stays, and is looked up again on the next open or close.
    if (const CEffectRegistry::EffectPtr effect = CEffectRegistry::Instance().Find(name))
    {
        widget.AttachClip(effect);
        name.clear();
    }
}

// Keeps a box inside [0, limit] on one axis: the start moves to 0, or the end to the limit.
float KeepInside(float start, float length, float limit)
{
    // The start test wins: a box starting below 0 lands at 0 even if too long; one starting at or
    // above 0 that overflows lands at limit - length, negative when the box is longer than the
    // limit.
    if (start < 0.0f)
        return 0.0f;
    if (start + length > limit)
        return limit - length;
    return start;
}

} // namespace

CWindow::CWindow() : CBaseWindow(core::CFixedString()) {}

CWindow::CWindow(const CImageSource& background, const core::CFixedString& name) : CBaseWindow(name)
{
    m_Background = new CImageWidget(background, core::CFixedString(), 0, 0);
    AdoptBackground();
}

CWindow::~CWindow() = default;

// The window first takes the background's size; the background is then set to the window's size,
// which SetSize may have snapped, so both agree before the anchors take over resizing.
void CWindow::AdoptBackground()
{
    const core::CPointF size = m_Background->GetSize();
    SetSize(size.x, size.y);
    const core::CPointF windowSize = GetSize();
    m_Background->SetSize(windowSize.x, windowSize.y);
    m_Background->SetAnchors(kAllAnchors);
    m_Background->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    AddChild(m_Background);
}

void CWindow::SetSize(float width, float height)
{
    CBaseWindow::SetSize(width, height);
    // No snapping without a step on either axis or without a background texture to measure corners
    // from.
    if ((m_TileStep.x == 0 && m_TileStep.y == 0) || !m_Background)
        return;
    core::CPointF snapped;
    // The recursive call ends: a snapped size is already a whole number of steps, so snapping it
    // again reports no change.
    if (SnapToTileStep(GetSize(), m_Background->GetSprite().GetTextureSize(), m_TileStep, snapped))
        SetSize(snapped.x, snapped.y);
}

core::CPointF CWindow::GetPreferredSize() const
{
    return m_Background ? m_Background->GetSprite().GetTextureSize() : core::CPointF();
}

void CWindow::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::SettingsGroupPtr look = FindTemplate(templates, "window_template", node);
    // Sounds change only when the template has the key, else the previous ones stay.
    if (look->HasAttribute("open_sound"))
        m_OpenSound = look->GetAttribute("open_sound").c_str();
    if (look->HasAttribute("close_sound"))
        m_CloseSound = look->GetAttribute("close_sound").c_str();
    look->ReadWString("show_effect", m_ShowEffect);
    look->ReadWString("hide_effect", m_HideEffect);
    look->ReadInt("tile_step_x", m_TileStep.x);
    look->ReadInt("tile_step_y", m_TileStep.y);
    SetInsets(ReadInsets(*look, "insets"));
    // Reset before reading, so a node without "moveable" gives a moveable window on each Load.
    m_Moveable = true;
    node.ReadBool("moveable", m_Moveable);
    // The old background is detached first, so loading again does not leave two.
    if (m_Background)
        RemoveChild(m_Background);
    m_Background = new CImageWidget(core::CFixedString(look->GetAttribute("background").c_str()),
                                    core::CFixedString(), 0, 0);
    if (!look->GetAttribute("label_template").empty())
        LoadToolTip(*look, templates);
    AdoptBackground();
    CBaseWindow::Load(node, templates);
}

void CWindow::LoadToolTip(const core::CSettingsGroup& look, const core::CSettingsGroup& templates)
{
    m_ToolTipLabel = new CLabelWidget();
    m_ToolTipLabel->Load(look, templates);
    m_ToolTipLabel->SetJustification(0, -1);
    // Hidden until ShowToolTip clears its flags.
    m_ToolTipLabel->SetFlags(WIDGET_HIDDEN);
    m_ToolTipLabel->SetInsets(CInsetsF());
    m_ToolTipLabel->SetFrame(false);
    // Dropped first, so a template without "tool_tip_background" keeps no frame from an earlier
    // load.
    m_ToolTipBackground.reset();
    const std::string& frame = look.GetAttribute("tool_tip_background");
    if (!frame.empty())
    {
        m_ToolTipBackground = new CImageWidget(core::CFixedString(frame.c_str()), core::CFixedString(), 0, 0);
        m_ToolTipBackground->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE);
        const CInsetsF insets = ReadInsets(look, "tool_tip_background_insets");
        m_ToolTipInsets = CInsets(TruncToInt(insets.left), TruncToInt(insets.top), TruncToInt(insets.right),
                                  TruncToInt(insets.bottom));
    }
    const std::string& justification = look.GetAttribute("label_justification");
    m_ToolTipLabel->SetJustification(HorizontalJustification(justification, 0),
                                     VerticalJustification(justification, 0));
    bool multiLine = false;
    look.ReadBool("multi_string_flag", multiLine);
    m_ToolTipLabel->SetMultiLine(multiLine);
    // A multi-line label gets the template's width; its height starts at 0.
    if (multiLine)
        m_ToolTipLabel->SetSize(look.GetFloat("label_width"), 0.0f);
    if (!look.GetAttribute("tool_tip_color").empty())
        m_ToolTipLabel->SetColor(core::ReadColorAttribute(look, "tool_tip_color"));
    if (!look.GetAttribute("tool_tip_bkcolor").empty())
        m_ToolTipLabel->SetBackgroundColor(core::ReadColorAttribute(look, "tool_tip_bkcolor"));
}

bool CWindow::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    if (CBaseWindow::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (pass)
        return false;
    // A drag starts only for a press inside the window's bounds, in the non-pass call, on a
    // moveable window.
    const core::CPointF size = GetSize();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
    m_Dragging = inside && m_Moveable;
    if (m_Dragging)
        m_GrabPoint = core::CPointF(point);
    return m_Dragging;
}

bool CWindow::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    if (!m_Dragging)
        return CBaseWindow::OnMouseMove(point, modifiers, pass);
    // The root hears each move twice at the same point; moving again would double the step.
    if (pass)
        return true;
    // Points are local to the window, so once it has moved the pointer sits at the grab point
    // again and the delta holds only new motion.
    const core::CPointF delta = core::CPointF(point) - m_GrabPoint;
    const core::CPointF absolute = GetAbsolutePosition(true);
    const core::CPointF design(GetGuiHost().GetDesignSize());
    const core::CPointF size = GetSize();
    // Clamped in screen terms, then the same shift goes to the parent-relative position: absolute
    // x 10 with delta -30 clamps to 0, so the window moves by -10.
    const core::CPointF clamped(ClampIntoDesign(absolute.x + delta.x, design.x - size.x),
                                ClampIntoDesign(absolute.y + delta.y, design.y - size.y));
    const core::CPointF position = GetPosition() + (clamped - absolute);
    SetPosition(position.x, position.y);
    return true;
}

bool CWindow::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // Cleared on any release, before the base sees it, so a drag never outlives the button.
    m_Dragging = false;
    return CBaseWindow::OnMouseUp(point, button, modifiers, pass);
}

void CWindow::OnOpen()
{
    PlayInterfaceSound(m_OpenSound);
    AttachNamedEffect(*this, m_ShowEffect);
}

bool CWindow::OnClose()
{
    PlayInterfaceSound(m_CloseSound);
    AttachNamedEffect(*this, m_HideEffect);
    return true;
}

void CWindow::ShowPopup(const WindowPtr& popup)
{
    CBaseWindow::ShowPopup(popup);
}

void CWindow::ClosePopup()
{
    CBaseWindow::ClosePopup();
}

core::CRectF CWindow::FrameBox(const core::CRectF& labelBox) const
{
    if (!m_ToolTipBackground)
        return labelBox;
    // With a frame, the box moves in by the left and top insets and shrinks by both sides: (100,
    // 50, 80, 20) with insets 4, 3, 4, 3 becomes (104, 53, 72, 14).
    const float left = static_cast<float>(m_ToolTipInsets.left);
    const float top = static_cast<float>(m_ToolTipInsets.top);
    return core::CRectF(labelBox.x + left, labelBox.y + top,
                        labelBox.width - (left + static_cast<float>(m_ToolTipInsets.right)),
                        labelBox.height - (top + static_cast<float>(m_ToolTipInsets.bottom)));
}

void CWindow::ShowToolTip(const core::CPoint& point, const std::u16string& text)
{
    if (!m_ToolTipLabel)
        return;
    m_ToolTipLabel->SetText(text);
    // Clearing every flag removes WIDGET_HIDDEN, so the label shows.
    m_ToolTipLabel->SetFlags(0);
    m_ToolTipLabel->AdjustSize(true);
    const core::CPointF labelSize = m_ToolTipLabel->GetSize();
    // Centred horizontally on the point, with its top at the point's y.
    core::CRectF box = FrameBox(core::CRectF(static_cast<float>(point.x) - labelSize.x / 2.0f,
                                             static_cast<float>(point.y), labelSize.x, labelSize.y));
    const core::CPointF size = GetSize();
    box.x = KeepInside(box.x, box.width, size.x);
    box.y = KeepInside(box.y, box.height, size.y);
    if (m_ToolTipBackground)
    {
        // After clamping, the box is moved back by the frame's left and top insets.
        box.x -= static_cast<float>(m_ToolTipInsets.left);
        box.y -= static_cast<float>(m_ToolTipInsets.top);
    }
    m_ToolTipLabel->SetPosition(box.x, box.y);
}

void CWindow::HideToolTip()
{
    if (m_ToolTipLabel)
        m_ToolTipLabel->SetFlags(WIDGET_HIDDEN);
}

void CWindow::OnUpdate()
{
    if (m_ToolTipBackground && m_ToolTipLabel)
    {
        // The frame follows the axis-aligned bounds of the label's four corners, measured each
        // update and cut to whole units, so it tracks the label wherever ShowToolTip put it.
        const core::CQuad quad = m_ToolTipLabel->GetQuad();
        core::CPointF low = quad.corners[0];
        core::CPointF high = quad.corners[0];
        for (const core::CPointF& corner : quad.corners)
        {
            low = core::CPointF(std::min(low.x, corner.x), std::min(low.y, corner.y));
            high = core::CPointF(std::max(high.x, corner.x), std::max(high.y, corner.y));
        }
        const core::CRectF box = FrameBox(core::CRectF(low.x, low.y, high.x - low.x, high.y - low.y));
        m_ToolTipBackground->SetPosition(static_cast<float>(TruncToInt(box.x)),
                                         static_cast<float>(TruncToInt(box.y)));
        m_ToolTipBackground->SetSize(static_cast<float>(TruncToInt(box.width)),
                                     static_cast<float>(TruncToInt(box.height)));
    }
    CBaseWindow::OnUpdate();
}

void CWindow::Render(graphics::CRenderer* renderer)
{
    // The base draws first, so the tip lies over the window's contents; a hidden or absent label
    // draws nothing more.
    CBaseWindow::Render(renderer);
    if (!m_ToolTipLabel || (m_ToolTipLabel->GetFlags() & WIDGET_HIDDEN) != 0)
        return;
    // The frame is drawn before the label so the text stays on top.
    if (m_ToolTipBackground)
        m_ToolTipBackground->RenderChild(renderer);
    m_ToolTipLabel->RenderChild(renderer);
}

} // namespace mv::gui
