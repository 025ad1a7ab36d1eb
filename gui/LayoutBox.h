#pragma once

#include "gui/BaseWidget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mv::gui
{

// Box layout: a box stacks its children along its orientation, shares the space that fixed-size
// children leave among flexible ones by weight, aligns them across and packs the row as a whole.
// A loaded widget owns one box; "vbox", "hbox" and "spacer" elements add boxes without a widget.
// Sizes flow bottom-up (Fit), then down (Distribute), then positions (Arrange).
class CBaseWidget::CLayoutBox
{
public:
    // Pack: where the row as a whole sits on the main axis.
    static constexpr uint32_t PACK_START = 0;
    static constexpr uint32_t PACK_CENTER = 1;
    static constexpr uint32_t PACK_END = 2;
    // Align: where each child sits across.
    static constexpr uint32_t ALIGN_STRETCH = 0;
    static constexpr uint32_t ALIGN_START = 1;
    static constexpr uint32_t ALIGN_CENTER = 2;
    static constexpr uint32_t ALIGN_END = 3;

    // `owner` is the widget this box places, or null for a box of its own.
    explicit CLayoutBox(CBaseWidget* owner);

    // Reads the layout keys of `node` and builds its child elements: boxes nest here, widgets made
    // by the factory become children of `receiver` and hang their boxes here.
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates, CBaseWidget* receiver);

    void Layout();
    void Fit();
    void SetSize(float width, float height);
    void Distribute();
    void Arrange(float x, float y, bool root);
    // The natural size from measurement alone; changes nothing.
    core::CPointF Measure() const;

    // Only raises the minimum.
    void SetMinSize(float width, float height);
    const core::CPointF& GetMinSize() const { return m_MinSize; }
    // With an owner, the owner's size and insets.
    core::CPointF GetSize() const;
    CInsetsF GetInsets() const;
    void SetInsets(const CInsetsF& insets);
    uint32_t GetFlex() const { return m_Flex; }
    bool IsHorizontal() const { return m_Horizontal; }
    void SetOrientation(bool horizontal) { m_Horizontal = horizontal; }
    bool IsAbsolute() const { return m_Absolute; }
    uint32_t GetPack() const { return m_Pack; }
    uint32_t GetAlign() const { return m_Align; }
    CBaseWidget* GetOwner() const { return m_Owner; }
    const std::vector<LayoutBoxPtr>& GetChildren() const { return m_Children; }
    // Removes every entry equal to `box` from the whole tree below.
    void RemoveChildBox(const LayoutBoxPtr& box);
    // The owner is going away while the box may still hang in a parent's tree: the box forgets it
    // and takes no more space there.
    void DetachOwner();

private:
    struct SSums
    {
        int count = 0;
        float totalFlex = 0.0f;
        float fixedMain = 0.0f;
        float maxCross = 0.0f;
    };
    float Main(const core::CPointF& size) const { return m_Horizontal ? size.x : size.y; }
    float Cross(const core::CPointF& size) const { return m_Horizontal ? size.y : size.x; }
    core::CPointF FromMainCross(float main, float cross) const;
    // Sums over the non-absolute children with the given sizes (one per child).
    SSums Sum(const std::vector<core::CPointF>& sizes) const;
    core::CPointF NaturalSize(const std::vector<core::CPointF>& sizes, const SSums& sums) const;
    std::vector<core::CPointF> ChildSizes() const;

    CBaseWidget* m_Owner;
    std::vector<LayoutBoxPtr> m_Children;
    core::CPointF m_Size;
    core::CPointF m_MinSize;
    bool m_Horizontal = true;
    bool m_Absolute = false;
    uint32_t m_Pack = PACK_START;
    uint32_t m_Align = ALIGN_STRETCH;
    uint32_t m_Flex = 0;
    CInsetsF m_Insets;
};

} // namespace mv::gui
