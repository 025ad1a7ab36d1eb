#pragma once

#include "core/SettingsGroup.h"

#include <vector>

namespace qe
{

// The child elements of a settings group in document order.
std::vector<mv::core::SettingsGroupPtr> ChildrenOf(const mv::core::CSettingsGroup& group);

// The element's name is exactly `name`.
bool IsNamed(const mv::core::CSettingsGroup& group, const char* name);

} // namespace qe
