#pragma once

#include <cstddef>
#include <string>

namespace mv::core
{

// Every numbered text the player sees. The table is one block: magic, entry count, entries {id,
// offset} sorted by id, then UTF-16LE texts each ending with a zero unit. The binary forms are used
// where the file system holds them; the XML form is converted into the same block at load time.
// Texts refer to others with "$" and a decimal id. Main thread only.
class StringTable
{
public:
    static StringTable& Instance();

    StringTable() = default;
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Reads the table through the file system: "properties/strings.bindump", else
    // "properties/strings.xml.bin_utf16le", used in place; a bad binary file is reported and
    // "properties/strings.xml" read instead.
    void Load();
    // Builds the table from a "properties/strings.xml" document: the text of an element is stored
    // under the most recent "id" attribute. False (and the table left empty) when it cannot be read.
    bool LoadXml(const void* data, size_t size);
    // Takes a copy of a binary table that must begin with `magic` (four bytes); false with the
    // corruption message when the block is not a whole, well-formed table.
    bool LoadBinary(const void* data, size_t size, const char* magic);

    // The text of `id`, or "! string <id> is not found !" in a buffer that the next miss overwrites.
    const char16_t* GetString(int id) const;
    // Resolves references: "$" + digits becomes that id's text (not resolved again), "$$" a "$",
    // and a "$" with no digits refers to id 0.
    std::u16string Substitute(const std::u16string& text) const;
    // A zero-terminated narrow text; null gives an empty text.
    std::u16string Substitute(const char* text) const;
    std::u16string SubstituteAnsi(const std::string& text) const;

    // Drops the table; a block of the file system is handed back to it.
    void Release();
    bool IsLoaded() const { return m_Block != nullptr; }
    int GetCount() const;

    // Development aid: writes the block to "strings.xml.bin_utf16le" and a copy with 32-bit
    // characters to "strings.xml.bin_utf32le" in `folder` (the working directory when empty).
    bool DumpTables(const std::string& folder = std::string()) const;

    // True when `size` bytes at `data` hold a whole table with `magic`: the count, every entry's
    // offset and every text's terminator lie inside the block.
    static bool IsWellFormed(const void* data, size_t size, const char* magic);

private:
    enum class EOwner
    {
        None,
        Heap,
        FileSystem
    };

    // Uses a checked block: in place when it is aligned for UTF-16 reads, else as a heap copy.
    void UseBlock(const void* data, size_t size, EOwner owner);

    const unsigned char* m_Block = nullptr;
    size_t m_Size = 0;
    EOwner m_Owner = EOwner::None;
};

} // namespace mv::core
