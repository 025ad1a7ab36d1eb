/*
 * Lays out and draws a grid of cells loaded from settings, each cell a content widget over a back
 * image. Load fills m_Rows through LoadRows and AddRow; then FitToContent calls SetSize, which
 * measures rows and columns, shares spare width among flex columns, sizes every cell and goes on
 * to UpdateScrollBar and LayoutCells. When table_height limits the shown rows, an optional scroll
 * bar moves every row but a title row, and Render draws the cells and a grid cut from one strip of
 * line pieces. Clicks select rows by swapping back images and report "row_selected"; double clicks
 * report "table_double_click" to the parent.
 */
#include "gui/TableWidget.h"

#include "core/Quad.h"
#include "graphics/Renderer.h"
#include "gui/GuiMath.h"
#include "gui/ImageSource.h"
#include "gui/ImageWidget.h"
#include "gui/LayoutBox.h"
#include "gui/ScrollWidget.h"
#include "gui/WidgetHelpers.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <numeric>

namespace mv::gui
{

namespace
{

constexpr uint32_t kHiddenDisabled = WIDGET_HIDDEN | WIDGET_DISABLED;
constexpr float kScrollStep = 35.0f;
// Wheel factor is this share of the visible body height: 300 pixels give 60.
constexpr float kWheelShare = 0.2f;

// Indexes into m_LinePieces; LoadLinePieces cuts piece i from the i-th equal slot of the strip, so
// the values follow the strip from left to right.
enum EPiece
{
    PIECE_TOP_LEFT = 0,
    PIECE_TOP_RIGHT = 1,
    PIECE_BOTTOM_LEFT = 2,
    PIECE_BOTTOM_RIGHT = 3,
    PIECE_LEFT_JUNCTION = 4,
    PIECE_TOP_JUNCTION = 5,
    PIECE_RIGHT_JUNCTION = 6,
    PIECE_BOTTOM_JUNCTION = 7,
    PIECE_CROSSING = 8,
    PIECE_TOP_BORDER = 9,
    PIECE_BOTTOM_BORDER = 10,
    PIECE_LEFT_BORDER = 11,
    PIECE_RIGHT_BORDER = 12,
    PIECE_HORIZONTAL = 13,
    PIECE_VERTICAL = 14,
};

// Count is clamped to the size: Sum({10, 20, 30}, 5) is 60, and a count of 0 gives 0.
float Sum(const std::vector<float>& values, size_t count)
{
    count = std::min(count, values.size());
    return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
}

core::CQuad RectQuad(float left, float top, float right, float bottom)
{
    core::CQuad quad;
    quad.corners[0] = core::CPointF(left, top);
    quad.corners[1] = core::CPointF(right, top);
    quad.corners[2] = core::CPointF(right, bottom);
    quad.corners[3] = core::CPointF(left, bottom);
    return quad;
}

// A cell without content, such as one LoadRows pads a row with, never contains a point.
bool ContentContains(const CTableWidget::CTableCell& cell, const core::CPoint& point)
{
    return cell.m_Content &&
           cell.m_Content->GetQuad().Contains(static_cast<float>(point.x), static_cast<float>(point.y));
}

} // namespace

// --- Cells ---

void CTableWidget::CTableCell::SetSize(float width, float height)
{
    // The size is stored even for a padded cell with no widgets; content and back image get the
    // same rectangle.
    m_Size = core::CPointF(width, height);
    if (m_Content)
        m_Content->SetSize(width, height);
    if (m_BackImage)
        m_BackImage->SetSize(width, height);
}

void CTableWidget::CTableCell::SetPosition(float x, float y)
{
    if (m_Content)
        m_Content->SetPosition(x, y);
    if (m_BackImage)
        m_BackImage->SetPosition(x, y);
}

void CTableWidget::CTableCell::SetHighlighted(bool on, const core::CFixedString& image)
{
    if (!m_BackImage)
        return;
    // Off goes back to the cell's own image from AddRow; nine-slice drawing is then set again, as
    // AddRow set it.
    m_BackImage->SetImage(on ? image.CStr() : m_BackImageName.CStr());
    m_BackImage->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
}

// --- Table ---

CTableWidget::CTableWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask)
    : CWidget(name, layer, eventMask)
{
    AddFlags(WIDGET_CLIP);
}

CTableWidget::~CTableWidget() = default;

// Null outside m_Rows; a padded cell is returned but has no widgets, so GetCellWidget gives null
// for it.
const CTableWidget::CTableCell* CTableWidget::GetCell(int32_t row, int32_t column) const
{
    if (row < 0 || row >= static_cast<int32_t>(m_Rows.size()))
        return nullptr;
    const Row& cells = m_Rows[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int32_t>(cells.size()))
        return nullptr;
    return &cells[static_cast<size_t>(column)];
}

CWidget* CTableWidget::GetCellWidget(int32_t row, int32_t column) const
{
    const CTableCell* cell = GetCell(row, column);
    return cell != nullptr ? cell->m_Content.get() : nullptr;
}

float CTableWidget::GetColumnWidth(int32_t column) const
{
    return column >= 0 && column < static_cast<int32_t>(m_ColumnWidths.size())
               ? m_ColumnWidths[static_cast<size_t>(column)]
               : 0.0f;
}

float CTableWidget::GetRowHeight(int32_t row) const
{
    return row >= 0 && row < static_cast<int32_t>(m_RowHeights.size())
               ? m_RowHeights[static_cast<size_t>(row)]
               : 0.0f;
}

// No content or no layout box measures 0 by 0, so such a cell never widens a column or raises a
// row.
core::CPointF CTableWidget::MeasureCell(const CTableCell& cell)
{
    if (!cell.m_Content || !cell.m_Content->GetLayoutBox())
        return core::CPointF();
    return cell.m_Content->GetLayoutBox()->Measure();
}

// Per column: the widest measured cell and the largest flex of any cell; totalFlex sums those, so
// flexes 0, 1 and 2 give 3. Cells past m_ColumnCount are ignored.
CTableWidget::SColumns CTableWidget::MeasureColumns() const
{
    SColumns columns;
    columns.minimum.assign(static_cast<size_t>(m_ColumnCount), 0.0f);
    columns.flex.assign(static_cast<size_t>(m_ColumnCount), 0);
    for (const Row& row : m_Rows)
    {
        for (size_t c = 0; c < row.size() && c < columns.minimum.size(); ++c)
        {
            columns.minimum[c] = std::max(columns.minimum[c], MeasureCell(row[c]).x);
            columns.flex[c] = std::max(columns.flex[c], row[c].m_Flex);
        }
    }
    for (int32_t flex : columns.flex)
        columns.totalFlex += flex;
    return columns;
}

std::vector<float> CTableWidget::MeasureRowHeights() const
{
    std::vector<float> heights;
    for (const Row& row : m_Rows)
    {
        float height = 0.0f;
        for (const CTableCell& cell : row)
            height = std::max(height, MeasureCell(cell).y);
        heights.push_back(height);
    }
    return heights;
}

// Only when table_height is from 1 to one less than the row count are just that many leading rows
// counted, title included: heights 20, 30, 30, 30 with table_height 2 give 50, otherwise 110.
float CTableWidget::VisibleHeight(const std::vector<float>& heights) const
{
    if (m_TableHeight > 0 && m_TableHeight < m_RowCount)
        return Sum(heights, static_cast<size_t>(m_TableHeight));
    return Sum(heights, heights.size());
}

// Same condition as the limit in VisibleHeight: the title is drawn apart only when rows scroll.
bool CTableWidget::HasTitleBlock() const
{
    return m_HasTitle && m_TableHeight > 0 && m_TableHeight < m_RowCount;
}

// Fixed columns keep their measured minimum and flex columns share what is left. Width 400 with an
// enabled 20-pixel bar leaves 380; minimums 100, 50, 30 with flex 0, 1, 3 leave 280, so the flex
// columns get 70 and 210.
void CTableWidget::SetSize(float width, float height)
{
    CWidget::SetSize(width, height);
    float available = width;
    // The bar's state is read before UpdateScrollBar at the end of this call can change it; a
    // disabled bar takes no width.
    if (m_ScrollBar && (m_ScrollBar->GetFlags() & WIDGET_DISABLED) == 0)
        available -= m_ScrollBar->GetSize().x;
    m_RowHeights = MeasureRowHeights();
    const SColumns columns = MeasureColumns();
    m_ColumnWidths = columns.minimum;
    float fixed = 0.0f;
    for (size_t c = 0; c < m_ColumnWidths.size(); ++c)
        fixed += columns.flex[c] == 0 ? m_ColumnWidths[c] : 0.0f;
    for (size_t c = 0; c < m_ColumnWidths.size(); ++c)
    {
        if (columns.flex[c] > 0)
            m_ColumnWidths[c] = (available - fixed) * static_cast<float>(columns.flex[c]) /
                                static_cast<float>(columns.totalFlex);
    }
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        for (size_t c = 0; c < m_Rows[r].size(); ++c)
            m_Rows[r][c].SetSize(GetColumnWidth(static_cast<int32_t>(c)),
                                 GetRowHeight(static_cast<int32_t>(r)));
    }
    // UpdateScrollBar also calls LayoutCells, so each resize repositions the cells.
    UpdateScrollBar();
}

// The flex space is the least that gives every flex column its minimum: minimum 50 at flex 1 of 4
// needs 200, minimum 30 at flex 3 of 4 needs 40, so 200, plus the fixed columns. The bar's width
// is added whenever a bar exists, hidden or not.
core::CPointF CTableWidget::GetPreferredSize() const
{
    const SColumns columns = MeasureColumns();
    float fixed = 0.0f;
    float flexible = 0.0f;
    for (size_t c = 0; c < columns.minimum.size(); ++c)
    {
        if (columns.flex[c] == 0)
            fixed += columns.minimum[c];
        else
            flexible = std::max(flexible, columns.minimum[c] * static_cast<float>(columns.totalFlex) /
                                              static_cast<float>(columns.flex[c]));
    }
    float width = flexible + fixed;
    if (m_ScrollBar)
        width += m_ScrollBar->GetSize().x;
    return core::CPointF(width, VisibleHeight(MeasureRowHeights()));
}

void CTableWidget::FitToContent()
{
    const core::CPointF preferred = GetPreferredSize();
    SetSize(preferred.x, preferred.y);
}

void CTableWidget::UpdateScrollBar()
{
    // An empty table returns before LayoutCells too.
    if (m_ColumnCount == 0 || m_RowCount == 0)
        return;
    // Scrolling: the title row is left out of total and page. Heights 20, 30, 30, 30, table_height
    // 2, with a title: total 90, page 30, wheel factor 6, and the bar runs from y 20 to the
    // widget's bottom.
    if (m_ScrollBar && m_TableHeight > 0 && m_TableHeight < m_RowCount)
    {
        const float title = m_HasTitle ? GetRowHeight(0) : 0.0f;
        const float total = Sum(m_RowHeights, m_RowHeights.size()) - title;
        const float visible = VisibleHeight(m_RowHeights) - title;
        m_ScrollBar->RemoveFlags(kHiddenDisabled);
        m_ScrollBar->SetTotal(total);
        m_ScrollBar->SetPageSize(visible);
        m_ScrollBar->SetMouseWheelK(visible * kWheelShare);
        const core::CPointF size = GetSize();
        m_ScrollBar->SetPosition(size.x - m_ScrollBar->GetSize().x, title);
        m_ScrollBar->SetSize(m_ScrollBar->GetSize().x, size.y - title);
    }
    else if (m_ScrollBar)
    {
        m_ScrollBar->SetTotal(0.0f);
        m_ScrollBar->SetPageSize(0.0f);
        m_ScrollBar->AddFlags(kHiddenDisabled);
    }
    LayoutCells();
}

void CTableWidget::LayoutCells()
{
    // Body rows start at minus the scroll value; the title row stays at 0 but its height still
    // counts in y. With a title, heights 20, 30 scrolled by 15 put row 1 at y 5.
    float y = m_ScrollBar ? -m_ScrollBar->GetValue() : 0.0f;
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        float x = 0.0f;
        for (size_t c = 0; c < m_Rows[r].size(); ++c)
        {
            m_Rows[r][c].SetPosition(x, r == 0 && m_HasTitle ? 0.0f : y);
            x += GetColumnWidth(static_cast<int32_t>(c));
        }
        y += GetRowHeight(static_cast<int32_t>(r));
    }
}

void CTableWidget::SelectRow(int32_t row)
{
    // The title row can never be selected. The old row is unhighlighted only if still inside
    // m_Rows, and each change fires "row_selected".
    if (row < 0 || row >= m_RowCount || row == m_SelectedRow || (row == 0 && m_HasTitle))
        return;
    if (m_SelectedRow >= 0 && m_SelectedRow < static_cast<int32_t>(m_Rows.size()))
    {
        for (CTableCell& cell : m_Rows[static_cast<size_t>(m_SelectedRow)])
            cell.SetHighlighted(false, m_SelectionImage);
    }
    m_SelectedRow = row;
    for (CTableCell& cell : m_Rows[static_cast<size_t>(row)])
        cell.SetHighlighted(true, m_SelectionImage);
    FireEvent();
}

void CTableWidget::FireEvent()
{
    if (GetParent() != nullptr)
        GetParent()->OnChildEvent("row_selected", this);
}

void CTableWidget::OnChildEvent(const char* eventName, CWidget* sender)
{
    CWidget::OnChildEvent(eventName, sender);
    // Scrolling only moves the cells; nothing is remeasured.
    if (sender != nullptr && sender == m_ScrollBar.get() && EqualsIgnoreCase(eventName, "value_changed"))
        LayoutCells();
}

// Each row with a cell whose content holds the point is selected, the title excluded by SelectRow;
// the base handler runs in every case and gives the result.
bool CTableWidget::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    if (m_SelectionEnabled)
    {
        for (size_t r = 0; r < m_Rows.size(); ++r)
        {
            for (const CTableCell& cell : m_Rows[r])
            {
                if (ContentContains(cell, point))
                    SelectRow(static_cast<int32_t>(r));
            }
        }
    }
    return CWidget::OnMouseDown(point, button, modifiers, pass);
}

bool CTableWidget::OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    // The title row is skipped; the parent gets one "table_double_click" per cell hit, before the
    // base handler runs.
    for (size_t r = m_HasTitle ? 1 : 0; r < m_Rows.size(); ++r)
    {
        for (const CTableCell& cell : m_Rows[r])
        {
            if (ContentContains(cell, point) && GetParent() != nullptr)
                GetParent()->OnChildEvent("table_double_click", this);
        }
    }
    return CWidget::OnDoubleClick(point, modifiers, pass);
}

bool CTableWidget::OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass)
{
    // The bar gets the wheel only when the base does not take it, and any bar, even hidden, makes
    // this return true.
    if (CWidget::OnMouseWheel(point, notches, modifiers, pass))
        return true;
    if (m_ScrollBar)
        m_ScrollBar->OnMouseWheel(point, notches, modifiers, pass);
    return m_ScrollBar != nullptr;
}

// One cell per "cell" child. Both widgets start hidden; Render draws them itself through
// RenderCells. Sizes, padding and positions are not redone here.
void CTableWidget::AddRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templates)
{
    Row row;
    for (core::SettingsGroupPtr element = rowElement.GetFirstChild(); element;
         element = element->GetNextSibling())
    {
        if (std::string(element->GetName().CStr()) != "cell")
            continue;
        CTableCell cell;
        cell.m_Content = new CWidget(core::CFixedString(), 0, 0);
        cell.m_Content->Load(*element, templates);
        cell.m_Content->AddFlags(WIDGET_HIDDEN);
        const std::string& back = element->GetAttribute("back_image");
        // The cell's own back_image, or the look's default_back_image when it is empty.
        cell.m_BackImageName = back.empty() ? m_DefaultBackImage : core::CFixedString(back.c_str());
        cell.m_BackImage = new CImageWidget(cell.m_BackImageName, core::CFixedString(), 0, 0);
        cell.m_BackImage->AddFlags(WIDGET_HIDDEN);
        cell.m_BackImage->GetSprite().AddDrawFlags(IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
        cell.m_Flex = element->GetInt("flex");
        AddChild(cell.m_BackImage);
        AddChild(cell.m_Content);
        row.push_back(cell);
    }
    // Column count grows to the widest row so far; LoadRows pads shorter rows to it.
    m_ColumnCount = std::max(m_ColumnCount, static_cast<int32_t>(row.size()));
    m_Rows.push_back(row);
    ++m_RowCount;
}

void CTableWidget::AddRowFromTemplate(uint32_t index)
{
    // Replays a row copied in Load with the templates Load kept; an index past them, or no
    // templates, does nothing.
    if (index < m_RowTemplates.size() && m_Templates)
        AddRow(*m_RowTemplates[index], *m_Templates);
}

void CTableWidget::RemoveCellWidgets(const Row& row)
{
    for (const CTableCell& cell : row)
    {
        RemoveChild(cell.m_Content);
        RemoveChild(cell.m_BackImage);
    }
}

void CTableWidget::RemoveRow(int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(m_Rows.size()))
        return;
    RemoveCellWidgets(m_Rows[static_cast<size_t>(row)]);
    m_Rows.erase(m_Rows.begin() + row);
    --m_RowCount;
    // The sizes of the rows below move up with them, and so does the selection.
    if (row < static_cast<int32_t>(m_RowHeights.size()))
        m_RowHeights.erase(m_RowHeights.begin() + row);
    // Removing row 2 while row 5 is selected leaves row 4 selected; removing the selected row
    // clears the selection.
    if (m_SelectedRow == row)
        m_SelectedRow = -1;
    else if (m_SelectedRow > row)
        --m_SelectedRow;
    // Recounted from the remaining rows, so it can shrink.
    m_ColumnCount = 0;
    for (const Row& cells : m_Rows)
        m_ColumnCount = std::max(m_ColumnCount, static_cast<int32_t>(cells.size()));
    // Column widths stay as they were and rows are not re-padded; only positions are redone.
    LayoutCells();
}

void CTableWidget::ClearTable()
{
    // Focus is released when there were cells, before their widgets are removed. Row templates
    // survive; Load clears them.
    if (m_RowCount > 0 && m_ColumnCount > 0)
        SetFocusedWidget(nullptr);
    for (const Row& row : m_Rows)
        RemoveCellWidgets(row);
    m_Rows.clear();
    m_RowHeights.clear();
    m_ColumnWidths.clear();
    m_RowCount = 0;
    m_ColumnCount = 0;
    m_SelectedRow = -1;
}

// Cuts the strip into kLinePieces equal slots; each piece is full height and its slot width less
// one pixel on each side, so with 10-pixel slots piece i starts at area.x + 10 i + 1 and is 8
// pixels wide. Old pieces are cleared first.
void CTableWidget::LoadLinePieces(const std::string& textureName)
{
    m_LinePieces.clear();
    std::unique_ptr<CImageSource> strip = MakeImageSource(textureName.c_str());
    strip->SetDrawFlags(IMAGE_WHOLE_PIXELS);
    const core::CPointF size = strip->GetTextureSize();
    const core::CRectF area = strip->GetTextureArea();
    const int width = TruncToInt(size.x) / kLinePieces;
    // Each piece loses a column on either side; a strip without room for that draws no grid.
    if (!strip->HasTexture() || width < 3)
        return;
    for (int i = 0; i < kLinePieces; ++i)
    {
        m_LinePieces.push_back(strip->Clone());
        m_LinePieces.back()->SetSourceRect(TruncToInt(area.x) + i * width + 1, TruncToInt(area.y), width - 2,
                                           TruncToInt(size.y));
    }
}

// Each row element is also copied into m_RowTemplates for AddRowFromTemplate, and at the end every
// row is padded with empty cells to m_ColumnCount.
void CTableWidget::LoadRows(const core::CSettingsGroup& rows, const core::CSettingsGroup& templates)
{
    const core::SettingsGroupPtr first = rows.GetFirstChild();
    for (core::SettingsGroupPtr element = first; element; element = element->GetNextSibling())
    {
        if (std::string(element->GetName().CStr()) != "row")
            continue;
        auto copy = boost::make_shared<core::CSettingsGroup>();
        element->CopyTo(*copy);
        m_RowTemplates.push_back(copy);
        AddRow(*element, templates);
        // With has_title, only the very first child, when it is a row, becomes the title, with its
        // cells at layer -1.
        if (!m_HasTitle || element != first)
            continue;
        for (CTableCell& cell : m_Rows.front())
        {
            cell.m_BackImage->SetLayer(-1);
            cell.m_Content->SetLayer(-1);
        }
    }
    for (Row& row : m_Rows)
        row.resize(static_cast<size_t>(m_ColumnCount));
}

// Order: old rows go, templates are copied for AddRowFromTemplate, look and flags are read, the
// bar is rebuilt, rows load, the table is fitted, and then the bar is placed before the base Load.
void CTableWidget::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates)
{
    ClearTable();
    m_RowTemplates.clear();
    m_Templates = boost::make_shared<core::CSettingsGroup>();
    templates.CopyTo(*m_Templates);
    const core::SettingsGroupPtr look = FindTemplate(templates, "table_template", node);
    m_DefaultBackImage = look->GetAttribute("default_back_image").c_str();
    LoadLinePieces(look->GetAttribute("lines_image"));
    node.ReadInt("table_height", m_TableHeight);
    node.ReadBool("has_title", m_HasTitle);
    node.ReadBool("enable_selection", m_SelectionEnabled);
    m_SelectionImage = node.GetAttribute("selection_back").c_str();
    // The node's selection_back wins over the look's default_selection_back.
    if (m_SelectionImage.IsEmpty())
        m_SelectionImage = look->GetAttribute("default_selection_back").c_str();
    // The old bar always goes; a new one is made only when the look names a scroll_template, and
    // it stays hidden and disabled until UpdateScrollBar finds rows to scroll.
    RemoveChild(m_ScrollBar);
    PurgeClosedChildren();
    m_ScrollBar.reset();
    if (!look->GetAttribute("scroll_template").empty())
    {
        std::unique_ptr<CImageSource> none = MakeImageSource("");
        m_ScrollBar = new CScrollWidget(*none, *none, *none, *none, true, core::CFixedString(), 0, 0);
        m_ScrollBar->Load(*look, templates);
        m_ScrollBar->AddFlags(kHiddenDisabled);
        m_ScrollBar->SetStep(kScrollStep);
    }
    LoadRows(*node.GetChild("rows"), templates);
    // The bar is not a child yet, but its width already counts in the preferred width.
    FitToContent();
    if (m_ScrollBar)
    {
        const core::CPointF size = GetSize();
        // Rows start unscrolled; UpdateScrollBar below moves this full-height placement under a
        // title when rows scroll.
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->SetAnchors(ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
        m_ScrollBar->SetPosition(size.x - m_ScrollBar->GetSize().x, 0.0f);
        m_ScrollBar->SetSize(m_ScrollBar->GetSize().x, size.y);
        AddChild(m_ScrollBar);
        UpdateScrollBar();
    }
    CWidget::Load(node, templates);
}

// --- Drawing ---

void CTableWidget::Piece(graphics::CRenderer* renderer, int index, float x, float y, float width,
                         float height)
{
    // Stretches piece index over the rectangle; m_LinePieces must hold that index.
    m_LinePieces[static_cast<size_t>(index)]->RenderInRect(renderer, core::CRectF(x, y, width, height));
}

float CTableWidget::ColumnLine(int32_t column) const
{
    const float pieceWidth = static_cast<float>(m_LinePieces.front()->GetSourceRect().width);
    // Centres a piece on the column's right edge: widths 100, 80 with 6-pixel pieces put column
    // 0's line at 97.
    return -pieceWidth / 2.0f + Sum(m_ColumnWidths, static_cast<size_t>(column) + 1);
}

float CTableWidget::RowLine(int32_t row, float scroll) const
{
    const float pieceHeight = static_cast<float>(m_LinePieces.front()->GetSourceRect().height);
    // Same for a row's bottom edge, shifted by scroll, which is minus the bar value or 0.
    return scroll - pieceHeight / 2.0f + Sum(m_RowHeights, static_cast<size_t>(row) + 1);
}

void CTableWidget::RenderCells(graphics::CRenderer* renderer, int32_t row)
{
    // Back image first, content over it.
    for (const CTableCell& cell : m_Rows[static_cast<size_t>(row)])
    {
        if (cell.m_BackImage)
            cell.m_BackImage->RenderChild(renderer);
        if (cell.m_Content)
            cell.m_Content->RenderChild(renderer);
    }
}

// Drawn unclipped before Render's body clip: title cells, top border, side borders to the visible
// height, the line under the title centred on its bottom edge, separators only as tall as the
// title, and the crossings and end junctions where those meet.
void CTableWidget::RenderTitleBlock(graphics::CRenderer* renderer)
{
    RenderCells(renderer, 0);
    if (m_LinePieces.empty())
        return;
    const core::CRect piece = m_LinePieces.front()->GetSourceRect();
    const float pw = static_cast<float>(piece.width);
    const float ph = static_cast<float>(piece.height);
    const float width = Sum(m_ColumnWidths, m_ColumnWidths.size());
    const float visible = VisibleHeight(m_RowHeights);
    const float title = GetRowHeight(0);
    Piece(renderer, PIECE_TOP_BORDER, 0.0f, 0.0f, width, ph);
    Piece(renderer, PIECE_LEFT_BORDER, 0.0f, 0.0f, pw, visible);
    Piece(renderer, PIECE_RIGHT_BORDER, width - pw, 0.0f, pw, visible);
    Piece(renderer, PIECE_HORIZONTAL, 0.0f, title - ph / 2.0f, width, ph);
    for (int32_t c = 0; c + 1 < m_ColumnCount; ++c)
    {
        Piece(renderer, PIECE_VERTICAL, ColumnLine(c), 0.0f, pw, title);
        Piece(renderer, PIECE_CROSSING, ColumnLine(c), title - ph / 2.0f, pw, ph);
    }
    Piece(renderer, PIECE_LEFT_JUNCTION, 0.0f, title - ph / 2.0f, pw, ph);
    Piece(renderer, PIECE_RIGHT_JUNCTION, width - pw, title - ph / 2.0f, pw, ph);
}

// Needs at least one piece, which Render checks. Inner lines and side junctions follow scroll,
// applied only while the bar is enabled; the outer borders, top and bottom junctions and corners
// stay at 0 and the visible height, and are drawn after the inner lines.
void CTableWidget::RenderGrid(graphics::CRenderer* renderer)
{
    const core::CRect piece = m_LinePieces.front()->GetSourceRect();
    const float pw = static_cast<float>(piece.width);
    const float ph = static_cast<float>(piece.height);
    const float width = Sum(m_ColumnWidths, m_ColumnWidths.size());
    const float height = Sum(m_RowHeights, m_RowHeights.size());
    const float visible = VisibleHeight(m_RowHeights);
    const float scroll =
        m_ScrollBar && (m_ScrollBar->GetFlags() & WIDGET_DISABLED) == 0 ? -m_ScrollBar->GetValue() : 0.0f;
    for (int32_t r = 0; r + 1 < m_RowCount; ++r)
        Piece(renderer, PIECE_HORIZONTAL, 0.0f, RowLine(r, scroll), width, ph);
    for (int32_t c = 0; c + 1 < m_ColumnCount; ++c)
        Piece(renderer, PIECE_VERTICAL, ColumnLine(c), scroll, pw, height);
    for (int32_t r = 0; r + 1 < m_RowCount; ++r)
    {
        for (int32_t c = 0; c + 1 < m_ColumnCount; ++c)
            Piece(renderer, PIECE_CROSSING, ColumnLine(c), RowLine(r, scroll), pw, ph);
    }
    Piece(renderer, PIECE_TOP_BORDER, 0.0f, 0.0f, width, ph);
    Piece(renderer, PIECE_BOTTOM_BORDER, 0.0f, visible - ph, width, ph);
    Piece(renderer, PIECE_LEFT_BORDER, 0.0f, 0.0f, pw, visible);
    Piece(renderer, PIECE_RIGHT_BORDER, width - pw, 0.0f, pw, visible);
    for (int32_t c = 0; c + 1 < m_ColumnCount; ++c)
    {
        Piece(renderer, PIECE_TOP_JUNCTION, ColumnLine(c), 0.0f, pw, ph);
        Piece(renderer, PIECE_BOTTOM_JUNCTION, ColumnLine(c), visible - ph, pw, ph);
    }
    for (int32_t r = 0; r + 1 < m_RowCount; ++r)
    {
        Piece(renderer, PIECE_LEFT_JUNCTION, 0.0f, RowLine(r, scroll), pw, ph);
        Piece(renderer, PIECE_RIGHT_JUNCTION, width - pw, RowLine(r, scroll), pw, ph);
    }
    Piece(renderer, PIECE_TOP_LEFT, 0.0f, 0.0f, pw, ph);
    Piece(renderer, PIECE_TOP_RIGHT, width - pw, 0.0f, pw, ph);
    Piece(renderer, PIECE_BOTTOM_RIGHT, width - pw, visible - ph, pw, ph);
    Piece(renderer, PIECE_BOTTOM_LEFT, 0.0f, visible - ph, pw, ph);
}

void CTableWidget::Render(graphics::CRenderer* renderer)
{
    CWidget::Render(renderer);
    // With a title block, the title is drawn first, then everything below is clipped from the
    // title's bottom to the visible height so scrolled rows and lines stay out of it.
    const bool titleBlock = HasTitleBlock();
    if (titleBlock)
    {
        RenderTitleBlock(renderer);
        renderer->PushState();
        const float visible = VisibleHeight(m_RowHeights);
        renderer->SetClipRect(
            RectQuad(0.0f, GetRowHeight(0), Sum(m_ColumnWidths, m_ColumnWidths.size()), visible));
    }
    // From the last row up to the first body row, so each row is drawn over the one below.
    for (int32_t r = m_RowCount - 1; r >= (titleBlock ? 1 : 0); --r)
        RenderCells(renderer, r);
    if (!m_LinePieces.empty())
        RenderGrid(renderer);
    if (titleBlock)
        renderer->PopState();
}

} // namespace mv::gui
