#pragma once

#include <string>

namespace mv::diag
{

// The engine's version banner.
std::u16string GetVersionString();

} // namespace mv::diag
