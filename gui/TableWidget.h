#pragma once

#include "core/FixedString.h"
#include "core/SettingsGroup.h"
#include "gui/Widget.h"

#include <memory>
#include <vector>

namespace mv::gui
{

class CImageSource;
class CImageWidget;
class CScrollWidget;

// Widget subtrees in a grid of rows and columns, with grid lines drawn from a strip of fifteen line
// pieces, an optional fixed title row above rows that scroll, and one selectable row marked by
// swapping the back images of its cells. Tells the parent "row_selected" and
// "table_double_click". The cells' widgets are children (for input) but hidden: the table draws
// them itself.
class CTableWidget : public CWidget
{
public:
    static constexpr int kLinePieces = 15;

    // One cell: its content subtree and back image (both null in a filler cell).
    class CTableCell
    {
    public:
        void SetSize(float width, float height);
        void SetPosition(float x, float y);
        // The given texture while highlighted, else the cell's own back image.
        void SetHighlighted(bool on, const core::CFixedString& image);

        WidgetPtr m_Content;
        boost::intrusive_ptr<CImageWidget> m_BackImage;
        int32_t m_Flex = 0;
        core::CFixedString m_BackImageName;
        core::CPointF m_Size;
    };
    using Row = std::vector<CTableCell>;

    CTableWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask);
    ~CTableWidget() override;

    // Measures the cells, shares the width among the columns and places them.
    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    void OnChildEvent(const char* eventName, CWidget* sender) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer* renderer) override;
    // "row_selected" to the parent.
    virtual void FireEvent();

    CWidget* GetCellWidget(int32_t row, int32_t column) const;
    int32_t GetSelectedRow() const { return m_SelectedRow; }
    // Nothing for a row outside the grid, the selected one, or the title.
    void SelectRow(int32_t row);
    void AddRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templates);
    void AddRowFromTemplate(uint32_t index);
    void RemoveRow(int32_t row);
    void ClearTable();
    void FitToContent();
    int32_t GetRowCount() const { return m_RowCount; }
    int32_t GetColumnCount() const { return m_ColumnCount; }
    float GetColumnWidth(int32_t column) const;
    float GetRowHeight(int32_t row) const;
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    const CTableCell* GetCell(int32_t row, int32_t column) const;

private:
    struct SColumns
    {
        std::vector<float> minimum;
        std::vector<int32_t> flex;
        int32_t totalFlex = 0;
    };

    static core::CPointF MeasureCell(const CTableCell& cell);
    SColumns MeasureColumns() const;
    std::vector<float> MeasureRowHeights() const;
    float VisibleHeight(const std::vector<float>& heights) const;
    bool HasTitleBlock() const;
    void UpdateScrollBar();
    void LayoutCells();
    void LoadLinePieces(const std::string& textureName);
    void LoadRows(const core::CSettingsGroup& rows, const core::CSettingsGroup& templates);
    void RemoveCellWidgets(const Row& row);
    void RenderCells(graphics::CRenderer* renderer, int32_t row);
    void RenderGrid(graphics::CRenderer* renderer);
    void RenderTitleBlock(graphics::CRenderer* renderer);
    void Piece(graphics::CRenderer* renderer, int index, float x, float y, float width, float height);
    float ColumnLine(int32_t column) const;
    float RowLine(int32_t row, float scroll) const;

    std::vector<Row> m_Rows;
    core::CFixedString m_DefaultBackImage;
    int32_t m_ColumnCount = 0;
    int32_t m_RowCount = 0;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    int32_t m_TableHeight = 0;
    boost::intrusive_ptr<CScrollWidget> m_ScrollBar;
    bool m_HasTitle = false;
    bool m_SelectionEnabled = false;
    core::CFixedString m_SelectionImage;
    int32_t m_SelectedRow = -1;
    // Empty when the strip has no room for fifteen pieces: no grid is drawn.
    std::vector<std::unique_ptr<CImageSource>> m_LinePieces;
    std::vector<core::SettingsGroupPtr> m_RowTemplates;
    // A copy of the templates Load was given, for rows added later.
    core::SettingsGroupPtr m_Templates;
};

} // namespace mv::gui
