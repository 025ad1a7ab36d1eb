#pragma once

#include <cstdint>

namespace mv::graphics
{

// One screen mode the adapter offers.
struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t is32Bit = 0;
};

} // namespace mv::graphics
