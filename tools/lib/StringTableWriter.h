#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mvtools
{

// One text of a string table: its id and its UTF-16 text.
using StringTableEntry = std::pair<int, std::u16string>;

// The binary string table: `magic` (four bytes: "S16L" for "strings.xml.bin_utf16le", "S16" + 0x01
// for "strings.bindump"), the entry count, entries {id, offset from the block start} sorted by id,
// then the texts as UTF-16LE each followed by a zero unit.
std::string WriteStringTable(std::vector<StringTableEntry> entries, const char* magic);

// The same texts as a "strings.xml" document (UTF-8, one <s id="..."> element per text).
std::string WriteStringTableXml(const std::vector<StringTableEntry>& entries);

} // namespace mvtools
