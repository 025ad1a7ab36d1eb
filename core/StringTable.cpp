/*
 * Keeps one table of UTF-16 texts keyed by integer id in a single little-endian block: an 8-byte
 * header with magic and count, count entries of id and byte offset, then zero-terminated texts.
 * Load tries two binary files and then XML. Binary data is checked by IsWellFormed and then used
 * in place or copied by UseBlock; XML pairs are built into a block sorted by id by BuildBlock.
 * m_Owner says who frees the block, and Release runs before each replacement. GetString
 * binary-searches the entries, Substitute expands $number references through it, and DumpTables
 * writes the block and a copy widened to 32-bit units.
 */
#include "core/StringTable.h"

#include "core/FileSystem.h"
#include "core/FixedString.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/NumberParse.h"
#include "core/TextConversion.h"
#include "core/TextFormat.h"
#include "core/XmlReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace mv::core
{

using namespace bytes;

// Texts are handed out as pointers into the little-endian block.
static_assert(std::endian::native == std::endian::little);

namespace
{

constexpr size_t kHeaderBytes = 8;
// An entry is a 32-bit id followed by the 32-bit byte offset of its text from the start of the
// block.
constexpr size_t kEntryBytes = 8;
constexpr char kTableMagic[] = "S16L";
constexpr char kDumpMagic[] = "S16\x01";
constexpr char kCorruptMessage[] = "strings.bindump is corrupted or contains wrong encoding.";
constexpr char kWideDumpMagic[] = "S32L";
// An id attribute that parses to -1 looks the same as no id, so its text is not kept.
constexpr int kNoId = -1;

// Shared by every miss; 254 characters and the terminator fit.
char16_t g_MissText[256];

// Low byte first.
void AppendU32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches the name id in any ASCII case, such as ID or Id.
bool IsIdAttribute(const char* name, size_t length)
{
    return length == 2 && AsciiLower(name[0]) == 'i' && AsciiLower(name[1]) == 'd';
}

struct SXmlTexts
{
    int currentId = kNoId;
    std::vector<std::pair<int, std::u16string>> texts;
};

void OnXmlAttribute(void* user, SXmlElement*, int, const char* name, size_t nameLength, const char* value,
                    size_t valueLength, bool)
{
    if (IsIdAttribute(name, nameLength))
    {
        const CFixedString number(value, static_cast<int>(valueLength));
        // The last id attribute seen before the element's text is the one used.
        static_cast<SXmlTexts*>(user)->currentId = ParseInt(number.CStr());
    }
}

void OnXmlText(void* user, SXmlElement* elements, int depth, bool)
{
    SXmlTexts& texts = *static_cast<SXmlTexts*>(user);
    // Text with no pending id is ignored, and resetting after use lets each id supply at most one
    // text.
    if (texts.currentId == kNoId)
        return;
    const SXmlElement& element = elements[depth];
    texts.texts.emplace_back(texts.currentId, Utf8ToWide(std::string(element.m_Text, element.m_TextLength)));
    texts.currentId = kNoId;
}

// The table block of sorted texts; empty when it would not fit the format's 32-bit offsets.
std::vector<unsigned char> BuildBlock(std::vector<std::pair<int, std::u16string>>& texts)
{
    // A stable sort keeps elements with the same id adjacent and in file order.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Three texts of 2, 0 and 5 units give textStart 8 + 24 = 32 and total 32 + 6 + 2 + 12 = 52
    // bytes.
    const size_t textStart = kHeaderBytes + kEntryBytes * texts.size();
    size_t total = textStart;
    for (const auto& entry : texts)
        total += (entry.second.size() + 1) * 2;
    // The empty result is how LoadXml learns that the table is too large.
    if (total > std::numeric_limits<uint32_t>::max())
        return {};
    std::vector<unsigned char> block;
    block.reserve(total);
    block.insert(block.end(), kTableMagic, kTableMagic + 4);
    AppendU32(block, static_cast<uint32_t>(texts.size()));
    size_t offset = textStart;
    for (const auto& entry : texts)
    {
        // The id is stored as its bit pattern, and ReadI32 reads it back, so negative ids keep
        // their value.
        AppendU32(block, static_cast<uint32_t>(entry.first));
        AppendU32(block, static_cast<uint32_t>(offset));
        offset += (entry.second.size() + 1) * 2;
    }
    for (const auto& entry : texts)
    {
        for (char16_t unit : entry.second)
        {
            block.push_back(static_cast<unsigned char>(unit));
            block.push_back(static_cast<unsigned char>(unit >> 8));
        }
        block.push_back(0);
        block.push_back(0);
    }
    return block;
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        CLog::Instance().Write("StringTable", 3, "Cannot open file to save (\"%s\")", path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    // A failure of fclose also counts, because buffered bytes are written out when the file
    // closes.
    return std::fclose(file) == 0 && written;
}

} // namespace

StringTable& StringTable::Instance()
{
    static StringTable table;
    return table;
}

StringTable::~StringTable()
{
    // A file-system block stays with the file system, which may already be gone at exit.
    if (m_Owner == EOwner::Heap)
        Release();
}

void StringTable::Load()
{
    // Release first, so a load that fails everywhere leaves no table.
    Release();
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    // The second binary form is read only when the first is missing, not when it is bad.
    const char* magic = kDumpMagic;
    const void* data = files.ReadFile("properties/strings.bindump", size);
    if (!data)
    {
        magic = kTableMagic;
        data = files.ReadFile("properties/strings.xml.bin_utf16le", size);
    }
    if (data)
    {
        if (IsWellFormed(data, size, magic))
        {
            UseBlock(data, size, EOwner::FileSystem);
            // UseBlock copies a misaligned buffer, so the file's buffer is freed whenever the
            // table does not point at it. If that copy failed, m_Block is null and the XML path is
            // tried.
            if (m_Block != data)
                files.FreeFile(data);
            if (m_Block)
                return;
        }
        else
        {
            // A bad binary file is reported and dropped; the other binary form is not tried, and
            // loading falls through to XML.
            mv::diag::ShowMessageBoxF("Error", "%s", kCorruptMessage);
            files.FreeFile(data);
        }
    }
    data = files.ReadFile("properties/strings.xml", size);
    const bool loaded = data && LoadXml(data, size);
    files.FreeFile(data);
    if (!loaded)
        CLog::Instance().Write("StringTable", 3, "Failed to load StringTable data");
}

bool StringTable::IsWellFormed(const void* data, size_t size, const char* magic)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < kHeaderBytes || std::memcmp(bytes, magic, 4) != 0)
        return false;
    const int32_t count = ReadI32(bytes + 4);
    // Dividing avoids overflow; size 100 allows at most 92 / 8 = 11 entries.
    if (count < 0 || static_cast<size_t>(count) > (size - kHeaderBytes) / kEntryBytes)
        return false;
    const size_t textStart = kHeaderBytes + kEntryBytes * static_cast<size_t>(count);
    // A text has its terminator when a zero unit lies at or after its start: finding the last
    // zero unit once keeps the check linear however many entries share a text.
    size_t lastZero = 0;
    bool hasZero = false;
    // Scans whole 2-byte units from textStart and records the last zero unit.
    for (size_t at = textStart; at + 2 <= size; at += 2)
    {
        if (bytes[at] == 0 && bytes[at + 1] == 0)
        {
            lastZero = at;
            hasZero = true;
        }
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t offset = ReadU32(bytes + kHeaderBytes + kEntryBytes * i + 4);
        // Testing offset < textStart first keeps the subtraction from wrapping. With textStart 32
        // and lastZero 50, offset 40 passes, 41 fails as odd and 52 fails as past the last
        // terminator.
        if (offset < textStart || (offset - textStart) % 2 != 0 || !hasZero || offset > lastZero)
            return false;
    }
    return true;
}

void StringTable::UseBlock(const void* data, size_t size, EOwner owner)
{
    Release();
    // malloc memory is aligned enough for char16_t. A file-system block is used in place only at
    // an even address, since GetString hands out char16_t pointers into it.
    if (owner == EOwner::Heap || reinterpret_cast<uintptr_t>(data) % alignof(char16_t) == 0)
    {
        m_Block = static_cast<const unsigned char*>(data);
        m_Size = size;
        m_Owner = owner;
        return;
    }
    // Ownership of the copy becomes Heap; the original stays with the caller, which Load frees. If
    // malloc fails the table stays empty, because Release already ran.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(size));
    if (!copy)
    {
        CLog::Instance().Write("StringTable", 3, "Cannot allocate %zu bytes for the string table", size);
        return;
    }
    std::memcpy(copy, data, size);
    m_Block = copy;
    m_Size = size;
    m_Owner = EOwner::Heap;
}

bool StringTable::LoadBinary(const void* data, size_t size, const char* magic)
{
    if (!IsWellFormed(data, size, magic))
    {
        mv::diag::ShowMessageBoxF("Error", "%s", kCorruptMessage);
        return false;
    }
    // The caller's data is always copied, so the caller keeps ownership of it.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(size));
    if (!copy)
        return false;
    std::memcpy(copy, data, size);
    UseBlock(copy, size, EOwner::Heap);
    return true;
}

bool StringTable::LoadXml(const void* data, size_t size)
{
    SXmlTexts texts;
    // Any parser result other than 1 is treated as failure and leaves no table.
    if (CXmlParser::Parse(static_cast<const char*>(data), size, &texts, nullptr, OnXmlAttribute, nullptr,
                          nullptr, OnXmlText) != 1)
    {
        Release();
        return false;
    }
    std::vector<unsigned char> block = BuildBlock(texts.texts);
    // An empty block from BuildBlock and a failed malloc both end in the same log line.
    unsigned char* copy = block.empty() ? nullptr : static_cast<unsigned char*>(std::malloc(block.size()));
    if (!copy)
    {
        CLog::Instance().Write("StringTable", 3, "The string table of %zu texts is too large",
                               texts.texts.size());
        Release();
        return false;
    }
    std::memcpy(copy, block.data(), block.size());
    UseBlock(copy, block.size(), EOwner::Heap);
    return true;
}

void StringTable::Release()
{
    if (m_Owner == EOwner::Heap)
        std::free(const_cast<unsigned char*>(m_Block));
    else if (m_Owner == EOwner::FileSystem)
        CFileSystem::Instance().FreeFile(m_Block);
    // Resetting to None makes a second Release do nothing.
    m_Block = nullptr;
    m_Size = 0;
    m_Owner = EOwner::None;
}

int StringTable::GetCount() const
{
    return m_Block ? ReadI32(m_Block + 4) : 0;
}

const char16_t* StringTable::GetString(int id) const
{
    const int count = GetCount();
    int low = 0;
    int high = count - 1;
    while (low <= high)
    {
        // Needs ascending ids. With count 5 and the id at index 3: middle 2 is lower, so low
        // becomes 3, and middle 3 matches.
        const int middle = low + (high - low) / 2;
        const unsigned char* entry = m_Block + kHeaderBytes + kEntryBytes * middle;
        const int32_t entryId = ReadI32(entry);
        if (entryId == id)
            return reinterpret_cast<const char16_t*>(m_Block + ReadU32(entry + 4));
        if (entryId > id)
            high = middle - 1;
        else
            low = middle + 1;
    }
    // Every miss writes into the same buffer, so a miss pointer held by the caller changes at the
    // next miss.
    FormatWide(g_MissText, 255, u"! string %i is not found !", id);
    return g_MissText;
}

std::u16string StringTable::Substitute(const std::u16string& text) const
{
    std::u16string result;
    result.reserve(text.size());
    // A $ starts a decimal reference, and the first non-digit ends it. "A$12b" becomes "A", then
    // GetString(12), then "b"; "$$" gives one "$"; "$x" looks up id 0.
    bool inReference = false;
    int number = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (inReference)
        {
            if (c >= u'0' && c <= u'9')
            {
                // Saturates: an absurdly long number is a miss, never a wrapped-around id.
                const int digit = c - u'0';
                number = number > (std::numeric_limits<int>::max() - digit) / 10
                             ? std::numeric_limits<int>::max()
                             : number * 10 + digit;
                continue;
            }
            // The character that ended the reference is not consumed; it goes through the normal
            // handling below, so "$1$2" expands both.
            result += GetString(number);
            inReference = false;
        }
        if (c != u'$')
            result += c;
        else if (i + 1 < text.size() && text[i + 1] == u'$')
        {
            result += u'$';
            ++i;
        }
        else
        {
            inReference = true;
            number = 0;
        }
    }
    // A reference that runs to the end of the text is expanded here.
    if (inReference)
        result += GetString(number);
    return result;
}

std::u16string StringTable::Substitute(const char* text) const
{
    // A null text gives an empty result; other text is converted from the ANSI code page first.
    return text ? SubstituteAnsi(text) : std::u16string();
}

std::u16string StringTable::SubstituteAnsi(const std::string& text) const
{
    return Substitute(AnsiToWide(text));
}

bool StringTable::DumpTables(const std::string& folder) const
{
    if (!m_Block)
        return false;
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    // The first dump is the block exactly as held.
    if (!WriteFile(prefix + "strings.xml.bin_utf16le", m_Block, m_Size))
        return false;
    const int count = GetCount();
    std::vector<std::u16string> texts;
    texts.reserve(count);
    // The texts are copied out so their lengths are known before any offsets are written.
    for (int i = 0; i < count; ++i)
        texts.emplace_back(reinterpret_cast<const char16_t*>(
            m_Block + ReadU32(m_Block + kHeaderBytes + kEntryBytes * i + 4)));
    std::vector<unsigned char> wide(kWideDumpMagic, kWideDumpMagic + 4);
    AppendU32(wide, static_cast<uint32_t>(count));
    // Each unit takes 4 bytes here, so texts of 2 and 5 units after a two-entry header start at 24
    // and 36.
    size_t offset = kHeaderBytes + kEntryBytes * static_cast<size_t>(count);
    for (int i = 0; i < count; ++i)
    {
        // The id is copied as its raw 32 bits.
        AppendU32(wide, ReadU32(m_Block + kHeaderBytes + kEntryBytes * i));
        AppendU32(wide, static_cast<uint32_t>(offset));
        offset += (texts[i].size() + 1) * 4;
    }
    // Surrogate pairs stay two units: the dump widens units, not characters.
    for (const std::u16string& text : texts)
    {
        for (char16_t unit : text)
            AppendU32(wide, unit);
        AppendU32(wide, 0);
    }
    // The result is false when either file cannot be written.
    return WriteFile(prefix + "strings.xml.bin_utf32le", wide.data(), wide.size());
}

} // namespace mv::core
