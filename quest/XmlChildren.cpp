/*
 * Lists a settings group's child elements by following the first-child link and then next-sibling
 * links until a null link, and tests an element's name against a C string.
 */
#include "quest/XmlChildren.h"

namespace qe
{

std::vector<mv::core::SettingsGroupPtr> ChildrenOf(const mv::core::CSettingsGroup& group)
{
    std::vector<mv::core::SettingsGroupPtr> children;
    for (mv::core::SettingsGroupPtr child = group.GetFirstChild(); child; child = child->GetNextSibling())
        children.push_back(child);
    return children;
}

bool IsNamed(const mv::core::CSettingsGroup& group, const char* name)
{
    return group.GetName() == name;
}

} // namespace qe
