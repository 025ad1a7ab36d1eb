/*
 * Serialises id/text pairs in two forms. One is a binary table: ids and byte offsets sorted by id,
 * then zero-terminated UTF-16LE texts. The other is a UTF-8 XML document that keeps the input
 * order.
 */
#include "tools/lib/StringTableWriter.h"

#include "core/TextConversion.h"
#include "tools/lib/LittleEndian.h"

#include <algorithm>
#include <cstdint>

namespace mvtools
{

std::string WriteStringTable(std::vector<StringTableEntry> entries, const char* magic)
{
    // The sort is stable, so entries with equal ids keep their input order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const StringTableEntry& a, const StringTableEntry& b) { return a.first < b.first; });
    // Exactly four bytes are read from `magic`.
    std::string out(magic, 4);
    AppendU32(out, static_cast<uint32_t>(entries.size()));
    // Offsets count from the block start: 8 header bytes plus 8 per entry. With the texts "Hi" and
    // "Yes", the offsets are 24 and 24 + 3 x 2 = 30.
    uint32_t offset = static_cast<uint32_t>(8 + 8 * entries.size());
    for (const StringTableEntry& entry : entries)
    {
        AppendU32(out, static_cast<uint32_t>(entry.first));
        AppendU32(out, offset);
        offset += static_cast<uint32_t>((entry.second.size() + 1) * 2);
    }
    for (const StringTableEntry& entry : entries)
    {
        for (char16_t unit : entry.second)
            AppendU16(out, unit);
        out.append(2, '\0');
    }
    return out;
}

std::string WriteStringTableXml(const std::vector<StringTableEntry>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n";
    for (const StringTableEntry& entry : entries)
    {
        out += "  <s id=\"" + std::to_string(entry.first) + "\">";
        out += mv::core::WideToXmlUtf8(entry.second);
        out += "</s>\n";
    }
    out += "</strings>\n";
    return out;
}

} // namespace mvtools
