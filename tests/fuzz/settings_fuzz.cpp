/*
 * Parses any bytes as XML settings and reads every attribute of every group, depth first, through
 * each typed getter and the colour reader, so the sanitizer sees any lookup that misreads
 * malformed text.
 */
#include "core/Color.h"
#include "core/Settings.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Reads every attribute of every group with each typed lookup.
void Walk(const mv::core::CSettingsGroup& group, unsigned& sum)
{
    for (int i = 0; i < group.GetAttributeCount(); ++i)
    {
        const char* name = group.GetAttributeName(i).CStr();
        sum += group.GetBool(name) + group.GetInt(name) + group.GetU16(name) +
               static_cast<unsigned>(group.GetFloat(name) != 0.0f) +
               mv::core::ReadColorAttribute(group, name).a;
    }
    for (auto child = group.GetFirstChild(); child; child = child->GetNextSibling())
        Walk(*child, sum);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mv::core::CSettings root;
    root.ParseXml(data, size, "fuzz.xml");
    unsigned sum = 0;
    for (auto child = root.GetFirstChild(); child; child = child->GetNextSibling())
        Walk(*child, sum);
    // Masking with zero always returns 0, as libFuzzer expects, while the sum of the reads is
    // still used.
    return static_cast<int>(sum & 0);
}
