// Names read in place from packs and dumps: whatever the bytes, validation and the read-only
// operations on a block that passed it stay inside the buffer.
#include "core/StringBlock.h"

#include <cstddef>
#include <cstdint>

using mv::core::CStringBlock;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char kNarrowKey[] = "menu";
    static const char16_t kWideKey[] = u"menu";
    for (int width = 1; width <= 2; ++width)
    {
        if (!CStringBlock::IsWellFormed(data, size, width))
            continue;
        const void* key =
            width == 1 ? static_cast<const void*>(kNarrowKey) : static_cast<const void*>(kWideKey);
        CStringBlock::GetHash(data, width);
        CStringBlock::EqualsReadOnly(data, data, width);
        CStringBlock::CompareBlock(data, data, width);
        CStringBlock::Compare(data, key, width);
        CStringBlock::Find(data, key, 0, width);
    }
    return 0;
}
