#pragma once

#include <cstdint>

namespace mv::core
{

// Milliseconds of a monotonic system clock; wraps after about 49 days like any 32-bit tick count.
uint32_t GetTickCountMs();

} // namespace mv::core
