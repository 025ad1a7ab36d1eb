/*
 * Implements a scrolling list of text rows. Each row is a label widget that is kept outside the
 * child list and drawn by Render itself. Rows are stacked at GetRowHeight and shifted up by
 * m_ScrollOffset; the scroll bar's value counts rows and OnChildEvent turns it into a pixel
 * offset. Adding, removing or clearing rows and resizing the list all end in UpdateScrollBar,
 * which fits the bar, narrows the background and lays the rows out again. m_Hovered and m_Selected
 * are row indices, or -1 for none, kept in step when rows are removed, and UpdateLineColors turns
 * them into colours from m_Colors.
 */
#include "gui/ListWidget.h"

#include "core/Quad.h"
#include "core/SettingsGroup.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "gui/GuiHost.h"
#include "gui/GuiMath.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/WidgetHelpers.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

// With all four anchors, the background follows the list's size.
constexpr uint32_t kAllAnchors = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM;
// The bar is always hidden and disabled together, using this pair of flags.
constexpr uint32_t kHiddenDisabled = WIDGET_HIDDEN | WIDGET_DISABLED;

} // namespace

// Mouse move and mouse up are added to the event mask, so hover tracking works whatever mask the
// caller gives. There is no scroll bar until Load adds one.
CListWidget::CListWidget(const CImageSource& background, const graphics::CFont* font,
                         const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask | EVENT_MOUSE_MOVE | EVENT_MOUSE_UP),
      m_Background(new CImageWidget(background, core::CFixedString(), 0, 0)), m_Font(font)
{
    const core::CPointF size = m_Background->GetSize();
    SetSize(size.x, size.y);
    m_Background->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    m_Background->SetAnchors(kAllAnchors);
    AddChild(m_Background);
}

CListWidget::~CListWidget() = default;

float CListWidget::GetRowHeight() const
{
    if (m_Font == nullptr)
        return 0.0f;
    // For example, a 16-pixel font with label insets 2 and 2 gives rows 20 high. Without a font
    // the height is 0, which the layout paths treat as having no rows.
    return static_cast<float>(m_Font->GetPixHeight()) + m_LabelInsets.top + m_LabelInsets.bottom;
}

CLabelWidget* CListWidget::GetLine(int32_t index) const
{
    // -1 and any index past the end give null.
    return index >= 0 && index < GetLineCount() ? m_Lines[static_cast<size_t>(index)].get() : nullptr;
}

core::CColor CListWidget::GetStateColor(int32_t state) const
{
    const auto found = m_Colors.find(state);
    // A state with no stored colour gets the default colour.
    return found != m_Colors.end() ? found->second : core::CColor();
}

float CListWidget::GetScrollBarWidth() const
{
    return m_ScrollBar ? m_ScrollBar->GetSize().x : 0.0f;
}

void CListWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    // UpdateScrollBar lays the rows out again after the bar has resized the background, and the
    // background sets the row width.
    LayoutLines();
    UpdateScrollBar();
}

void CListWidget::AddLine(const std::u16string& text)
{
    if (m_Font == nullptr)
        return;
    // Without a font no row is added. Each row copies the list's justification and clips to its
    // own bounds.
    boost::intrusive_ptr<CLabelWidget> line(new CLabelWidget(m_Font, text, core::CFixedString(), 0, 0));
    line->SetJustification(m_Horizontal, m_Vertical);
    line->AddFlags(WIDGET_CLIP);
    m_Lines.push_back(line);
    UpdateScrollBar();
}

void CListWidget::RemoveLine(uint32_t index)
{
    if (index >= m_Lines.size())
        return;
    const auto row = static_cast<int32_t>(index);
    // The hover is fixed before the erase, so the hovered row's colour is reset while its label
    // still exists; later rows move up by one.
    if (row == m_Hovered)
        ClearHover();
    else if (m_Hovered > row)
        --m_Hovered;
    m_Lines.erase(m_Lines.begin() + row);
    // Each change to the selection sends "line_selected": with rows 0 to 4, selected 3 and row 1
    // removed, the selection becomes 2 and the event fires.
    if (row == m_Selected)
        SetSelectedIndex(-1, true);
    else if (m_Selected > row)
        SetSelectedIndex(m_Selected - 1, true);
    else if (m_Selected >= GetLineCount())
        SetSelectedIndex(GetLineCount() - 1, true);
    UpdateScrollBar();
}

void CListWidget::Clear()
{
    ClearHover();
    m_Lines.clear();
    // A kept index would select whichever row later comes to stand there; the caller refills and
    // chooses again, so no event is sent.
    m_Selected = -1;
    UpdateScrollBar();
}

std::u16string CListWidget::GetLineText(uint32_t index) const
{
    return index < m_Lines.size() ? m_Lines[index]->GetText() : std::u16string();
}

void CListWidget::SetLineText(uint32_t index, const std::u16string& text)
{
    if (index < m_Lines.size())
        m_Lines[index]->SetText(text);
}

int32_t CListWidget::FindLine(const std::u16string& text) const
{
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        // Compares the resolved text exactly and returns the first match.
        if (m_Lines[i]->GetText() == text)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CListWidget::SetSelectedIndex(int32_t index, bool notify)
{
    // An index past the end is ignored entirely; any negative index becomes -1, meaning no
    // selection. The colours are updated before the event is sent.
    if (index >= GetLineCount())
        return;
    m_Selected = std::max(index, -1);
    UpdateLineColors();
    if (notify)
        FireEvent();
}

void CListWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("line_selected", this);
}

void CListWidget::SetJustification(int32_t horizontal, int32_t vertical)
{
    // The values are stored so that rows added later get the same justification.
    m_Horizontal = horizontal;
    m_Vertical = vertical;
    for (const auto& line : m_Lines)
        line->SetJustification(horizontal, vertical);
}

void CListWidget::SetListHeight(int32_t rows)
{
    // Values below 1 fall back to kDefaultListHeight, and GetPreferredSize uses the result.
    m_ListHeight = rows < 1 ? kDefaultListHeight : rows;
}

float CListWidget::GetHeightForLines(uint32_t rows) const
{
    if (m_Font == nullptr)
        return 0.0f;
    const CInsetsF insets = GetInsets();
    // For example, insets 4 and 4 with 5 rows of 20 give 108.
    return insets.top + insets.bottom + static_cast<float>(rows) * GetRowHeight();
}

void CListWidget::SetScrollPosition(int32_t rows)
{
    if (m_ScrollBar && (m_ScrollBar->GetFlags() & WIDGET_DISABLED) == 0)
        m_ScrollBar->SetValue(static_cast<float>(rows));
}

int32_t CListWidget::GetScrollPosition() const
{
    if (!m_ScrollBar || (m_ScrollBar->GetFlags() & WIDGET_DISABLED) != 0)
        return 0;
    // Truncated to whole rows; 0 when there is no bar or it is disabled.
    return TruncToInt(m_ScrollBar->GetValue());
}

void CListWidget::LayoutLines()
{
    if (m_Font == nullptr)
        return;
    const CInsetsF insets = GetInsets();
    const float height = GetRowHeight();
    // Rows take the background's width, which FitScrollBar narrows by the bar's width while the
    // bar is shown.
    const float width = m_Background ? m_Background->GetSize().x : 0.0f;
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        CLabelWidget& line = *m_Lines[i];
        // The list's left and right insets are folded into each row's insets, while the top inset
        // is applied through the row position.
        line.SetInsets(CInsetsF(m_LabelInsets.left + insets.left, m_LabelInsets.top,
                                m_LabelInsets.right + insets.right, m_LabelInsets.bottom));
        line.SetSize(width, height);
        // Row i sits at top inset + i * height - offset: top 4, height 20, offset 40 puts row 3 at
        // 24.
        line.SetPosition(0.0f, insets.top + static_cast<float>(i) * height - m_ScrollOffset);
    }
}

void CListWidget::UpdateScrollBar()
{
    if (m_ScrollBar && m_Font != nullptr)
        FitScrollBar();
    // Rows added to a list without a bar need their places too.
    LayoutLines();
}

void CListWidget::FitScrollBar()
{
    const CInsetsF insets = GetInsets();
    const core::CPointF size = GetSize();
    const float height = GetRowHeight();
    // Rows of no height fit without end: the bar stays away.
    const float capacity = height > 0.0f ? (size.y - insets.top - insets.bottom) / height : 0.0f;
    // An empty list resets the offset and the bar, then still goes through the hide-or-show choice
    // below.
    if (m_Lines.empty())
    {
        m_ScrollOffset = 0.0f;
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetTotal(0.0f);
    }
    const float count = static_cast<float>(m_Lines.size());
    // The bar hides only when the capacity strictly exceeds the row count: 5.4 rows of room with 5
    // rows hides it, while exactly 5.0 shows it.
    if (height <= 0.0f || capacity > count)
    {
        m_ScrollBar->AddFlags(kHiddenDisabled);
        m_Background->SetSize(size.x, m_Background->GetSize().y);
    }
    else
    {
        m_Background->SetSize(size.x - m_ScrollBar->GetSize().x, m_Background->GetSize().y);
        m_ScrollBar->RemoveFlags(kHiddenDisabled);
        m_ScrollBar->SetTotal(count);
        // The page size is whole rows: a capacity of 5.4 gives 5.
        m_ScrollBar->SetPageSize(static_cast<float>(TruncToInt(capacity)));
    }
}

void CListWidget::OnChildEvent(const char* eventName, CWidget* sender)
{
    CWidget::OnChildEvent(eventName, sender);
    // Only "value_changed" from this list's own bar, compared without case, moves the rows.
    if (!EqualsIgnoreCase(eventName, "value_changed") || sender != m_ScrollBar.get() || m_Font == nullptr)
        return;
    // The row count becomes pixels: value 2.5 at height 20 gives an offset of 50, never below 0.
    m_ScrollOffset = std::max(m_ScrollBar->GetValue() * GetRowHeight(), 0.0f);
    LayoutLines();
}

void CListWidget::UpdateLineColors()
{
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        const auto row = static_cast<int32_t>(i);
        // A row that is both hovered and selected gets the combined colour.
        const int32_t state = row == m_Hovered && row == m_Selected ? COLOR_SELECTED_OVER
                              : row == m_Hovered                    ? COLOR_OVER
                              : row == m_Selected                   ? COLOR_SELECTED
                                                                    : COLOR_NORMAL;
        m_Lines[i]->SetColor(GetStateColor(state));
    }
}

void CListWidget::ClearHover()
{
    if (m_Hovered == -1)
        return;
    // Only the previously hovered row is recoloured, to the normal colour, before the index is
    // forgotten.
    if (CLabelWidget* line = GetLine(m_Hovered))
        line->SetColor(GetStateColor(COLOR_NORMAL));
    m_Hovered = -1;
}

core::CRectF CListWidget::ContentRect() const
{
    const CInsetsF insets = GetInsets();
    const core::CPointF size = GetSize();
    float right = size.x - insets.right;
    // A visible bar takes its preferred width off the right side.
    if (m_ScrollBar && (m_ScrollBar->GetFlags() & WIDGET_HIDDEN) == 0)
        right -= m_ScrollBar->GetPreferredSize().x;
    return core::CRectF(insets.left, insets.top, right - insets.left, size.y - insets.bottom - insets.top);
}

core::CRectF CListWidget::RowRect(int32_t row) const
{
    // The index must be valid. The row's rect is clipped to the content rect, with width and
    // height floored at 0, so a row scrolled fully out has no area for RowAt to hit.
    const CLabelWidget& line = *m_Lines[static_cast<size_t>(row)];
    const core::CRectF content = ContentRect();
    const float left = std::max(line.GetPosition().x + GetInsets().left, content.x);
    const float top = std::max(line.GetPosition().y, content.y);
    const float right =
        std::min(line.GetPosition().x + GetInsets().left + line.GetSize().x, content.x + content.width);
    const float bottom = std::min(line.GetPosition().y + line.GetSize().y, content.y + content.height);
    return core::CRectF(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
}

int32_t CListWidget::RowAt(const core::CPoint& point) const
{
    // Returns the first row whose clipped rect holds the point, or -1.
    for (int32_t row = 0; row < GetLineCount(); ++row)
    {
        if (RowRect(row).Contains(point.x, point.y))
            return row;
    }
    return -1;
}

bool CListWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    // Children such as the background and the bar get the click first.
    if (CWidget::OnMouseDown(point, button, modifiers, pass))
        return true;
    // Clicks to the right of the background while the bar shows return false, so the bar's column
    // is not treated as a row.
    if (m_ScrollBar && (m_ScrollBar->GetFlags() & WIDGET_HIDDEN) == 0 &&
        static_cast<float>(point.x) >= m_Background->GetSize().x)
        return false;
    const int32_t row = RowAt(point);
    if (row >= 0)
    {
        PlayInterfaceSound(m_SelectSound);
        // The sound and the selection happen only on a row, but the click is consumed and the
        // colours refreshed either way.
        SetSelectedIndex(row, true);
    }
    UpdateLineColors();
    return true;
}

bool CListWidget::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    const bool routed = CWidget::OnMouseMove(point, modifiers, pass);
    m_Hovered = RowAt(point);
    UpdateLineColors();
    // When pass is set, the base result is returned; otherwise the move is always consumed.
    return pass ? routed : true;
}

bool CListWidget::OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass)
{
    if (CWidget::OnMouseWheel(point, notches, modifiers, pass))
        return true;
    if (!m_ScrollBar)
        return false;
    // The wheel moves the bar; the rows follow when the bar reports "value_changed".
    m_ScrollBar->OnMouseWheel(point, notches, modifiers, pass);
    return true;
}

core::CPointF CListWidget::GetPreferredSize() const
{
    float width = 0.0f;
    // The width is the widest row plus the bar and the insets; the height is at least m_ListHeight
    // rows plus the insets. Both are at least the background texture's size.
    for (const auto& line : m_Lines)
        width = std::max(width, line->GetPreferredSize().x);
    if (m_ScrollBar)
        width += m_ScrollBar->GetPreferredSize().x;
    const CInsetsF insets = GetInsets();
    const core::CPointF texture = m_Background->GetSprite().GetTextureSize();
    width = std::max(width + insets.left + insets.right, texture.x);
    float height = std::max(m_ScrollBar ? m_ScrollBar->GetPreferredSize().y : 0.0f, texture.y);
    if (m_Font != nullptr)
        height =
            std::max(height, insets.top + insets.bottom + static_cast<float>(m_ListHeight) * GetRowHeight());
    return core::CPointF(width, height);
}

void CListWidget::Render(graphics::CRenderer* renderer)
{
    CWidget::Render(renderer);
    // Clipping to the content rect cuts rows that are partly scrolled out and keeps them off the
    // bar's column.
    renderer->SetClipRect(core::CQuad(ContentRect()));
    if (GetLine(m_Selected) != nullptr)
        renderer->FillQuad(core::CQuad(RowRect(m_Selected)), GetStateColor(COLOR_SELECTION));
    for (const auto& line : m_Lines)
        line->RenderChild(renderer);
}

void CListWidget::LoadScrollBar(const core::CSettingsGroup& look, const core::CSettingsGroup& templates)
{
    std::unique_ptr<CImageSource> none = MakeImageSource("");
    // The bar starts with empty images; its look comes from Load with the template.
    m_ScrollBar = new CScrollWidget(*none, *none, *none, *none, true, core::CFixedString(), 0, 0);
    m_ScrollBar->Load(look, templates);
    // The bar stays hidden and disabled until FitScrollBar finds more rows than fit. With a font,
    // one step moves one row.
    m_ScrollBar->AddFlags(kHiddenDisabled);
    m_ScrollBar->SetMouseWheelK(1.0f);
    if (m_Font != nullptr)
        m_ScrollBar->SetStep(1.0f);
}

void CListWidget::LoadBackground(const core::CSettingsGroup& look)
{
    m_Background = new CImageWidget(core::CFixedString(look.GetAttribute("background").c_str()),
                                    core::CFixedString(), 0, 0);
    // GetPreferredSize reads the new background's texture and includes the bar if one was just
    // loaded, so both must exist before this call.
    const core::CPointF preferred = GetPreferredSize();
    SetSize(preferred.x, preferred.y);
    m_Background->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    m_Background->SetAnchors(kAllAnchors);
    const core::CPointF size = GetSize();
    m_Background->SetSize(size.x - GetScrollBarWidth(), size.y);
    AddChild(m_Background);
    if (!m_ScrollBar)
        return;
    m_ScrollBar->SetValue(0.0f);
    m_ScrollBar->SetAnchors(ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    // The bar sits at the background's right edge, at full height, anchored to the right.
    m_ScrollBar->SetPosition(m_Background->GetSize().x, 0.0f);
    m_ScrollBar->SetSize(m_ScrollBar->GetSize().x, size.y);
    AddChild(m_ScrollBar);
}

void CListWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    const core::SettingsGroupPtr look = FindTemplate(templates, "list_template", node);
    m_SelectSound = look->GetAttribute("sound_on_select").c_str();
    SetInsets(ReadInsets(*look, "insets"));
    m_LabelInsets = ReadInsets(*look, "label_insets");
    m_Colors[COLOR_NORMAL] = core::ReadColorAttribute(*look, "color_text_normal");
    m_Colors[COLOR_SELECTED] = core::ReadColorAttribute(*look, "color_text_selected");
    m_Colors[COLOR_OVER] = core::ReadColorAttribute(*look, "color_text_over");
    m_Colors[COLOR_SELECTION] = core::ReadColorAttribute(*look, "color_selection");
    // The selection bar may be too light for the hover colour's letters.
    m_Colors[COLOR_SELECTED_OVER] = look->HasAttribute("color_text_selected_over")
                                        ? core::ReadColorAttribute(*look, "color_text_selected_over")
                                        : m_Colors[COLOR_OVER];
    m_Font = FindFont(look->GetAttribute("font"));
    SetListHeight(node.GetInt("list_height"));
    // The old background and bar are removed and purged, and the bar pointer is reset, so a
    // template without "scroll_template" leaves the list with no bar.
    RemoveChild(m_Background);
    RemoveChild(m_ScrollBar);
    PurgeClosedChildren();
    m_ScrollBar.reset();
    if (!look->GetAttribute("scroll_template").empty())
        LoadScrollBar(*look, templates);
    // Rows are added before the background is loaded, so the preferred size used there counts
    // them.
    for (const std::u16string& text : ReadStringRows(node))
        AddLine(text);
    LoadBackground(*look);
    const std::string& justification = look->GetAttribute("justification");
    // The current values are the fallbacks, so a missing attribute keeps them.
    m_Horizontal = HorizontalJustification(justification, m_Horizontal);
    m_Vertical = VerticalJustification(justification, m_Vertical);
    // An out-of-range "selected" is ignored, and a negative one clears the selection; either way a
    // valid change sends "line_selected".
    SetSelectedIndex(node.GetInt("selected"), true);
    // The base Load runs last, after the background and bar are in place.
    CWidget::Load(node, templates);
}

} // namespace mv::gui
