// Feeds every input to the alpha-mask dump reader; a dump it accepts must answer pixel queries for
// any name and point without reading outside the block.
#include "core/FixedString.h"
#include "graphics/TextureAlphaMasks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
unsigned g_Sum = 0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: a read one byte past the dump is caught.
    std::vector<uint8_t> bytes(data, data + size);
    mv::graphics::CTextureAlphaMasks masks;
    if (!masks.LoadDump(bytes.data(), bytes.size()))
        return 0;
    for (const char* name : {"button", "a", "", "mask_0"})
    {
        for (int y : {-1, 0, 1, 7, 300, 70000})
        {
            for (int x : {-1, 0, 3, 31, 255, 70000})
                g_Sum += masks.IsPixelOpaqueByName(mv::core::CFixedString(name), x, y) ? 1u : 0u;
        }
    }
    return 0;
}
