#include "core/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is taken as a binary table whose magic is its own first four bytes, so that every
// check after the magic is reached; each entry's text is then read up to its terminator.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const std::string magic(reinterpret_cast<const char*>(data), 4);
    mv::core::StringTable table;
    if (!table.LoadBinary(data, size, magic.c_str()))
        return 0;
    unsigned sum = 0;
    for (int id = -2; id < 64; ++id)
    {
        for (const char16_t* text = table.GetString(id); *text; ++text)
            sum += *text;
    }
    const std::u16string resolved = table.Substitute(u"$0 $1 $$ $63$");
    return static_cast<int>((sum + resolved.size()) & 0);
}
