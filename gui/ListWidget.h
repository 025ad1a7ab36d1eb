#pragma once

#include "core/Color.h"
#include "core/FixedString.h"
#include "core/RectF.h"
#include "gui/Insets.h"
#include "gui/Widget.h"

#include <map>
#include <string>
#include <vector>

namespace mv::graphics
{
class CFont;
}

namespace mv::gui
{

class CImageSource;
class CImageWidget;
class CLabelWidget;
class CScrollWidget;

// A box of single-line text rows with at most one selected row, a hover colour, a filled bar
// behind the selected row, a nine-slice background and an optional vertical scroll bar. A click on
// a row selects it and tells the parent "line_selected". The rows are labels the list owns, places,
// draws and hit-tests itself; its children are the background and the scroll bar.
class CListWidget : public CWidget
{
public:
    enum EColor : int32_t
    {
        COLOR_NORMAL = 0,
        COLOR_SELECTED = 1,
        COLOR_OVER = 2,
        COLOR_SELECTION = 3,
        // The selected row's text under the pointer; the hover colour when the template names none.
        COLOR_SELECTED_OVER = 4,
    };
    static constexpr int32_t kDefaultListHeight = 5;

    CListWidget(const CImageSource& background, const graphics::CFont* font, const core::CFixedString& name,
                int32_t layer, uint32_t eventMask);
    ~CListWidget() override;

    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    void OnChildEvent(const char* eventName, CWidget* sender) override;
    bool OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer* renderer) override;
    // "line_selected" to the parent.
    virtual void FireEvent();

    // Nothing without a font.
    void AddLine(const std::u16string& text);
    void RemoveLine(uint32_t index);
    // Empties the rows and the selection, silently.
    void Clear();
    int32_t GetLineCount() const { return static_cast<int32_t>(m_Lines.size()); }
    std::u16string GetLineText(uint32_t index) const;
    void SetLineText(uint32_t index, const std::u16string& text);
    int32_t FindLine(const std::u16string& text) const;
    int32_t GetSelectedIndex() const { return m_Selected; }
    // An index past the rows is ignored; -1 or below clears the selection.
    void SetSelectedIndex(int32_t index, bool notify);
    int32_t GetHoveredIndex() const { return m_Hovered; }
    void SetStateColor(int32_t state, const core::CColor& color) { m_Colors[state] = color; }
    core::CColor GetStateColor(int32_t state) const;
    void SetJustification(int32_t horizontal, int32_t vertical);
    // Below 1 stores the default.
    void SetListHeight(int32_t rows);
    float GetHeightForLines(uint32_t rows) const;
    void SetScrollPosition(int32_t rows);
    int32_t GetScrollPosition() const;
    float GetScrollBarWidth() const;
    float GetRowHeight() const;
    float GetScrollOffset() const { return m_ScrollOffset; }
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    CImageWidget* GetBackground() const { return m_Background.get(); }
    CLabelWidget* GetLine(int32_t index) const;

private:
    void LayoutLines();
    // Lays the rows out, after fitting the bar to them when there is one.
    void UpdateScrollBar();
    void FitScrollBar();
    void UpdateLineColors();
    void ClearHover();
    // Inside the insets and left of a shown scroll bar: the rows are drawn only there.
    core::CRectF ContentRect() const;
    // A row as drawn, selection bar included: its label's place moved right by the left inset and
    // cut to the content area. Clicks and hovering follow the same rectangle.
    core::CRectF RowRect(int32_t row) const;
    // The row under a point in list coordinates, or -1.
    int32_t RowAt(const core::CPoint& point) const;
    void LoadScrollBar(const core::CSettingsGroup& look, const core::CSettingsGroup& templates);
    void LoadBackground(const core::CSettingsGroup& look);

    boost::intrusive_ptr<CScrollWidget> m_ScrollBar;
    boost::intrusive_ptr<CImageWidget> m_Background;
    const graphics::CFont* m_Font;
    std::vector<boost::intrusive_ptr<CLabelWidget>> m_Lines;
    std::map<int32_t, core::CColor> m_Colors;
    int32_t m_ListHeight = kDefaultListHeight;
    int32_t m_Horizontal = 0;
    int32_t m_Vertical = 0;
    int32_t m_Selected = -1;
    int32_t m_Hovered = -1;
    float m_ScrollOffset = 0.0f;
    core::CFixedString m_SelectSound;
    CInsetsF m_LabelInsets;
};

} // namespace mv::gui
