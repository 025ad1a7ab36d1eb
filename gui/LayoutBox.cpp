/*
 * Implements a tree of layout boxes that size and place widgets. Load builds the tree from
 * settings. Layout then runs Fit bottom-up, so each box takes the natural size of its children,
 * and Arrange top-down, which sets positions. SetSize on an ownerless box calls Distribute, which
 * shares the box's space among its children; a box with an owner hands the size to the owner's
 * SetSize instead. A box with an owner reads its size and insets from that owner, so m_Size and
 * m_Insets are the live values only when the box has no owner. Absolute children are skipped by
 * every sum, distribution and placement, and Measure computes natural sizes without changing
 * anything.
 */
#include "gui/LayoutBox.h"

#include "core/SettingsGroup.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"

#include <algorithm>
#include <cstring>

namespace mv::gui
{

using core::CPointF;

// The owner may be null; every other field keeps its default until Load or a setter changes it.
CBaseWidget::CLayoutBox::CLayoutBox(CBaseWidget* owner) : m_Owner(owner) {}

// --- Loading ---

namespace
{

// The index of `text` in `names`, or -1.
int IndexOf(const std::string& text, std::initializer_list<const char*> names)
{
    // The returned position must match the constants: "center" in the align list gives 2, which is
    // ALIGN_CENTER.
    int index = 0;
    for (const char* name : names)
    {
        if (text == name)
            return index;
        ++index;
    }
    return -1;
}

bool IsBoxElement(const char* name)
{
    // A "spacer" builds the same ownerless box as a "vbox"; only "hbox" starts out horizontal.
    return std::strcmp(name, "vbox") == 0 || std::strcmp(name, "hbox") == 0 ||
           std::strcmp(name, "spacer") == 0;
}

} // namespace

void CBaseWidget::CLayoutBox::Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates,
                                   CBaseWidget* receiver)
{
    float width = 0.0f;
    float height = 0.0f;
    node.ReadFloat("width", width);
    node.ReadFloat("height", height);
    // An absent key leaves 0, and SetMinSize only raises, so an absent key never lowers an
    // existing minimum.
    SetMinSize(width, height);

    // Any value other than "true" makes the box non-absolute; if the attribute is absent, the
    // current setting stays.
    if (node.HasAttribute("abs_pos"))
        m_Absolute = node.GetAttribute("abs_pos") == "true";
    const int orient = IndexOf(node.GetAttribute("orient"), {"vertical", "horizontal"});
    // An unrecognised or missing orientation keeps the current one.
    if (orient >= 0)
        m_Horizontal = orient == 1;
    int flex = 0;
    if (node.ReadInt("flex", flex))
        m_Flex = flex > 0 ? static_cast<uint32_t>(flex) : 0;
    const int align = IndexOf(node.GetAttribute("align"), {"stretch", "start", "center", "end"});
    if (align >= 0)
        m_Align = static_cast<uint32_t>(align);
    const int pack = IndexOf(node.GetAttribute("pack"), {"start", "center", "end"});
    if (pack >= 0)
        m_Pack = static_cast<uint32_t>(pack);

    // Keys missing under "insets" keep the CInsetsF defaults; without the element, the insets are
    // not touched.
    if (const core::SettingsGroupPtr insets = node.FindChild("insets"))
    {
        CInsetsF read;
        insets->ReadFloat("left", read.left);
        insets->ReadFloat("top", read.top);
        insets->ReadFloat("right", read.right);
        insets->ReadFloat("bottom", read.bottom);
        SetInsets(read);
    }

    // Children are taken in document order, which becomes the stacking order along the main axis.
    for (core::SettingsGroupPtr element = node.GetFirstChild(); element; element = element->GetNextSibling())
    {
        const char* name = element->GetName().CStr();
        if (IsBoxElement(name))
        {
            auto box = std::make_shared<CLayoutBox>(nullptr);
            // The orientation comes from the element name first, and the nested Load can still
            // override it through "orient".
            box->m_Horizontal = std::strcmp(name, "hbox") == 0;
            box->Load(*element, templates, receiver);
            m_Children.push_back(box);
            continue;
        }
        CWidgetFactory& factory = CWidgetFactory::Instance();
        // Element names that are neither boxes nor registered widgets are skipped, and so is every
        // widget when there is no receiver.
        if (receiver == nullptr || !factory.IsRegistered(name))
            continue;
        const WidgetPtr widget(factory.Create(name));
        if (!widget)
            continue;
        widget->Load(*element, templates);
        // Widgets found inside nested boxes still become children of the same receiver, because
        // the receiver is passed down unchanged; only their boxes nest.
        receiver->AddChild(widget);
        if (widget->GetLayoutBox())
            m_Children.push_back(widget->GetLayoutBox());
    }
}

// --- Sizes ---

CPointF CBaseWidget::CLayoutBox::GetSize() const
{
    return m_Owner != nullptr ? m_Owner->GetSize() : m_Size;
}

CInsetsF CBaseWidget::CLayoutBox::GetInsets() const
{
    return m_Owner != nullptr ? m_Owner->GetInsets() : m_Insets;
}

void CBaseWidget::CLayoutBox::SetInsets(const CInsetsF& insets)
{
    // The insets are kept locally as well as forwarded, so an ownerless box still has them.
    m_Insets = insets;
    if (m_Owner != nullptr)
        m_Owner->SetInsets(insets);
}

void CBaseWidget::CLayoutBox::SetMinSize(float width, float height)
{
    // The minimum only grows. The current size is then raised to it, and SetSize runs only when
    // something actually changed, which avoids a needless redistribution.
    m_MinSize.x = std::max(width, m_MinSize.x);
    m_MinSize.y = std::max(height, m_MinSize.y);
    const CPointF size = GetSize();
    const CPointF raised(std::max(size.x, m_MinSize.x), std::max(size.y, m_MinSize.y));
    if (!(raised == size))
        SetSize(raised.x, raised.y);
}

void CBaseWidget::CLayoutBox::SetSize(float width, float height)
{
    // For example, SetSize(10, 50) with a minimum of 30 x 20 stores 30 x 50.
    m_Size = CPointF(std::max(width, m_MinSize.x), std::max(height, m_MinSize.y));
    if (m_Owner != nullptr)
    {
        // The owner's SetSize distributes and arranges this box.
        m_Owner->SetSize(m_Size.x, m_Size.y);
        // The size is read back because the owner's SetSize may settle on a different size.
        m_Size = m_Owner->GetSize();
        return;
    }
    Distribute();
}

void CBaseWidget::CLayoutBox::DetachOwner()
{
    if (m_Owner == nullptr)
        return;
    // The owner's last size and insets are kept, and the box becomes absolute, so a parent's Sum,
    // Distribute and Arrange skip it from now on.
    m_Size = m_Owner->GetSize();
    m_Insets = m_Owner->GetInsets();
    m_Owner = nullptr;
    m_Absolute = true;
}

void CBaseWidget::CLayoutBox::RemoveChildBox(const LayoutBoxPtr& box)
{
    // Erases every pointer equal to `box` here, then recurses so that nested boxes drop it too.
    std::erase(m_Children, box);
    for (const LayoutBoxPtr& child : m_Children)
        child->RemoveChildBox(box);
}

// --- Passes ---

CPointF CBaseWidget::CLayoutBox::FromMainCross(float main, float cross) const
{
    return m_Horizontal ? CPointF(main, cross) : CPointF(cross, main);
}

std::vector<CPointF> CBaseWidget::CLayoutBox::ChildSizes() const
{
    // One entry per child, absolute ones included, so the indices line up with m_Children for Sum
    // and NaturalSize.
    std::vector<CPointF> sizes;
    sizes.reserve(m_Children.size());
    for (const LayoutBoxPtr& child : m_Children)
        sizes.push_back(child->GetSize());
    return sizes;
}

CBaseWidget::CLayoutBox::SSums CBaseWidget::CLayoutBox::Sum(const std::vector<CPointF>& sizes) const
{
    SSums sums;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const CLayoutBox& child = *m_Children[i];
        if (child.m_Absolute)
            continue;
        ++sums.count;
        // A flexible child adds its weight instead of its length; every counted child adds to the
        // cross maximum.
        if (child.m_Flex > 0)
            sums.totalFlex += static_cast<float>(child.m_Flex);
        else
            sums.fixedMain += Main(sizes[i]);
        sums.maxCross = std::max(sums.maxCross, Cross(sizes[i]));
    }
    return sums;
}

// The size that holds every child at its given size, the flexible ones in proportion, plus the
// insets, raised to the owner's preferred size. Only for a box with non-absolute children.
CPointF CBaseWidget::CLayoutBox::NaturalSize(const std::vector<CPointF>& sizes, const SSums& sums) const
{
    // For each flexible child, main * totalFlex / flex is the flexible space that would give it
    // its current length, and the maximum lets every flexible child fit. For example, flex 1 at 30
    // and flex 2 at 40 (total 3) give 90 and 60, so 90 is used.
    float flexMain = 0.0f;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const CLayoutBox& child = *m_Children[i];
        if (!child.m_Absolute && child.m_Flex > 0)
            flexMain = std::max(flexMain, Main(sizes[i]) * sums.totalFlex / static_cast<float>(child.m_Flex));
    }
    const CInsetsF insets = GetInsets();
    CPointF size = FromMainCross(flexMain + sums.fixedMain, sums.maxCross);
    size.x += insets.left + insets.right;
    size.y += insets.top + insets.bottom;
    if (m_Owner != nullptr)
    {
        // The owner's preferred size is a floor.
        const CPointF preferred = m_Owner->GetPreferredSize();
        size = CPointF(std::max(size.x, preferred.x), std::max(size.y, preferred.y));
    }
    return size;
}

void CBaseWidget::CLayoutBox::Layout()
{
    Fit();
    // root = true keeps the top box's own owner where it is; only boxes below it are positioned.
    Arrange(0.0f, 0.0f, true);
}

void CBaseWidget::CLayoutBox::Fit()
{
    // Children are fitted first, so the sizes summed below are already current.
    for (const LayoutBoxPtr& child : m_Children)
        child->Fit();
    const std::vector<CPointF> sizes = ChildSizes();
    const SSums sums = Sum(sizes);
    if (sums.count > 0)
    {
        const CPointF size = NaturalSize(sizes, sums);
        // On an ownerless box this SetSize redistributes to the children; with an owner it goes
        // through the owner.
        SetSize(size.x, size.y);
        return;
    }
    // An ownerless box without counted children keeps whatever size it has.
    if (m_Owner == nullptr)
        return;
    // A box with no counted children grows to its owner's preferred size and never shrinks.
    const CPointF size = GetSize();
    const CPointF preferred = m_Owner->GetPreferredSize();
    const CPointF raised(std::max(size.x, preferred.x), std::max(size.y, preferred.y));
    if (!(raised == size))
        SetSize(raised.x, raised.y);
}

void CBaseWidget::CLayoutBox::Distribute()
{
    const CPointF size = GetSize();
    const CInsetsF insets = GetInsets();
    const CPointF avail(size.x - insets.left - insets.right, size.y - insets.top - insets.bottom);
    const float availMain = Main(avail);
    const float availCross = Cross(avail);
    // The sums are taken before any child is resized in this loop.
    const SSums sums = Sum(ChildSizes());
    for (const LayoutBoxPtr& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        const CPointF childSize = child->GetSize();
        if (child->m_Flex == 0)
        {
            // A fixed child keeps its main length; only under stretch does its cross size change,
            // to the full available cross.
            if (m_Align == ALIGN_STRETCH)
            {
                const CPointF stretched = FromMainCross(Main(childSize), availCross);
                child->SetSize(stretched.x, stretched.y);
            }
            continue;
        }
        // The main space left after fixed children is split by weight: available 300 with fixed
        // 100 and weights 1 and 3 gives 50 and 150. Each child's SetSize still raises the result
        // to that child's minimum.
        const float main = (availMain - sums.fixedMain) * static_cast<float>(child->m_Flex) / sums.totalFlex;
        const float cross = m_Align == ALIGN_STRETCH ? availCross : Cross(childSize);
        const CPointF shared = FromMainCross(main, cross);
        child->SetSize(shared.x, shared.y);
    }
}

void CBaseWidget::CLayoutBox::Arrange(float x, float y, bool root)
{
    // Only boxes with an owner reset the origin; ownerless boxes pass the offset through, so their
    // children land in the nearest owner's space.
    if (m_Owner != nullptr && !root)
    {
        m_Owner->SetPosition(x, y);
        // The owner's children are placed in the owner's own space.
        x = 0.0f;
        y = 0.0f;
    }
    CPointF sum;
    for (const LayoutBoxPtr& child : m_Children)
    {
        if (!child->m_Absolute)
            sum += child->GetSize();
    }
    const CPointF size = GetSize();
    const CInsetsF insets = GetInsets();
    const CPointF avail(size.x - insets.left - insets.right, size.y - insets.top - insets.bottom);
    CPointF cursor(x + insets.left, y + insets.top);
    // The space left on the main axis times the factor moves the whole row: available 200, sum 120
    // and center give +40.
    if (m_Pack != PACK_START)
    {
        const float factor = m_Pack == PACK_CENTER ? 0.5f : 1.0f;
        if (m_Horizontal)
            cursor.x += (avail.x - sum.x) * factor;
        else
            cursor.y += (avail.y - sum.y) * factor;
    }
    for (const LayoutBoxPtr& child : m_Children)
    {
        if (child->m_Absolute)
            continue;
        const CPointF childSize = child->GetSize();
        CPointF place = cursor;
        // Stretch and start both place the child at the cross start; center and end shift it by
        // the remaining cross space.
        if (m_Align == ALIGN_CENTER || m_Align == ALIGN_END)
        {
            const float factor = m_Align == ALIGN_CENTER ? 0.5f : 1.0f;
            if (m_Horizontal)
                place.y += (avail.y - childSize.y) * factor;
            else
                place.x += (avail.x - childSize.x) * factor;
        }
        child->Arrange(place.x, place.y, false);
        // The cursor advances only along the main axis, by the child's current size.
        if (m_Horizontal)
            cursor.x += childSize.x;
        else
            cursor.y += childSize.y;
    }
}

CPointF CBaseWidget::CLayoutBox::Measure() const
{
    // This mirrors Fit, but with measured child sizes and without SetSize, and it applies the
    // minimum that SetSize would otherwise enforce.
    std::vector<CPointF> sizes;
    sizes.reserve(m_Children.size());
    for (const LayoutBoxPtr& child : m_Children)
        sizes.push_back(child->Measure());
    const SSums sums = Sum(sizes);
    CPointF size;
    if (sums.count > 0)
    {
        size = NaturalSize(sizes, sums);
    }
    else if (m_Owner != nullptr)
    {
        const CPointF preferred = m_Owner->GetPreferredSize();
        const CPointF current = GetSize();
        size = CPointF(std::max(preferred.x, current.x), std::max(preferred.y, current.y));
    }
    else
    {
        // An ownerless box with no counted children measures 0 x 0, with no minimum applied.
        return CPointF();
    }
    return CPointF(std::max(size.x, m_MinSize.x), std::max(size.y, m_MinSize.y));
}

} // namespace mv::gui
