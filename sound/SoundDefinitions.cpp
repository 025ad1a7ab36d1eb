/*
 * Loads sound definition records, taking a binary dump first and falling back to XML. The dump is
 * "SNDS", a 32-bit count at offset 4, and then fixed-size records: three string blocks for file,
 * id and group, followed by eight numbers. XML is read through parser callbacks that share an
 * SXmlState. A <sound> element adds a record and its attributes fill it; a <sound_group> pushes a
 * flag that the sounds inside it take. Definitions loaded from XML are also encoded as a blob.
 * SaveDumpTo writes that blob to a temporary file, checks it by reading it back, and only then
 * renames it over the dump.
 */
#include "sound/SoundDefinitions.h"

#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/NumberParse.h"
#include "core/StringBlock.h"
#include "core/XmlReader.h"
#include "sound/SoundFileAccess.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace mv::sound
{

using namespace core::bytes;

namespace
{

// Attribute values are cut to this many characters before they are parsed.
constexpr size_t kMaxAttributeChars = 1024;
constexpr uint32_t kFileOffset = 0;
constexpr uint32_t kIdOffset = 128;
constexpr uint32_t kGroupOffset = 224;
constexpr uint32_t kNumbersOffset = 320;

// A name stored as a fixed string block of `capacity` characters at `p`.
template <int Capacity> bool ReadName(const uint8_t* p, core::CFixedStringOf<Capacity>& name)
{
    constexpr size_t blockBytes = core::CStringBlock::kHeaderBytes + Capacity;
    // The block must be well formed within its header plus Capacity bytes, and its stored capacity
    // must match exactly, so every record keeps the same layout.
    if (!core::CStringBlock::IsWellFormed(p, blockBytes, 1) || core::CStringBlock::GetCapacity(p) != Capacity)
        return false;
    name = core::CFixedStringOf<Capacity>(static_cast<const char*>(core::CStringBlock::GetChars(p)),
                                          core::CStringBlock::GetLength(p));
    return true;
}

template <int Capacity> void WriteName(uint8_t* p, const core::CFixedStringOf<Capacity>& name)
{
    // The header holds the length, the capacity, the hash and a zero word, followed by the
    // characters.
    WriteU16(p, static_cast<uint16_t>(name.GetLength()));
    WriteU16(p + 2, static_cast<uint16_t>(Capacity));
    WriteU16(p + 4, name.UpdateHash());
    WriteU16(p + 6, 0);
    // Length + 1 copies the terminating null too.
    std::memcpy(p + core::CStringBlock::kHeaderBytes, name.CStr(), static_cast<size_t>(name.GetLength()) + 1);
}

bool ReadRecord(const uint8_t* p, SSoundDefinition& record)
{
    if (!ReadName(p + kFileOffset, record.m_File) || !ReadName(p + kIdOffset, record.m_Id) ||
        !ReadName(p + kGroupOffset, record.m_Group))
        return false;
    const uint8_t* n = p + kNumbersOffset;
    record.m_Balance = ReadF32(n);
    record.m_Volume = ReadF32(n + 4);
    // Signed values are stored as their 32-bit pattern, so -1 reads back as -1.
    record.m_Priority = static_cast<int32_t>(ReadU32(n + 8));
    record.m_Repeat = static_cast<int32_t>(ReadU32(n + 12));
    record.m_MaxConcurrent = static_cast<int32_t>(ReadU32(n + 16));
    record.m_Flags = ReadU32(n + 20);
    record.m_PlayDelay = ReadF32(n + 24);
    record.m_Speed = ReadF32(n + 28);
    return true;
}

void WriteRecord(uint8_t* p, const SSoundDefinition& record)
{
    WriteName(p + kFileOffset, record.m_File);
    WriteName(p + kIdOffset, record.m_Id);
    WriteName(p + kGroupOffset, record.m_Group);
    uint8_t* n = p + kNumbersOffset;
    WriteF32(n, record.m_Balance);
    WriteF32(n + 4, record.m_Volume);
    WriteU32(n + 8, static_cast<uint32_t>(record.m_Priority));
    WriteU32(n + 12, static_cast<uint32_t>(record.m_Repeat));
    WriteU32(n + 16, static_cast<uint32_t>(record.m_MaxConcurrent));
    WriteU32(n + 20, record.m_Flags);
    WriteF32(n + 24, record.m_PlayDelay);
    WriteF32(n + 28, record.m_Speed);
}

// Lower case (ASCII letters only) with '/' between folders.
std::string NormalizeFileName(std::string_view value)
{
    // For example, "Sfx\Door.OGG" becomes "sfx/door.ogg".
    std::string name(value);
    for (char& c : name)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
    }
    return name;
}

struct SXmlState
{
    // The records being filled; attributes go to the last one.
    std::vector<SSoundDefinition>* m_Records = nullptr;
    // One entry per open <sound_group>, innermost last.
    std::vector<uint32_t> m_GroupFlags;
    bool m_InSound = false;
};

bool NameIs(const char* name, size_t length, const char* expected)
{
    return std::string_view(name, length) == expected;
}

void OnStartElement(void* user, core::SXmlElement* elements, int depth)
{
    auto* state = static_cast<SXmlState*>(user);
    const core::SXmlElement& element = elements[depth];
    if (NameIs(element.m_Name, element.m_NameLength, "sound"))
    {
        // Starts from a default record that the attributes then fill.
        state->m_Records->emplace_back();
        state->m_InSound = true;
    }
    else if (NameIs(element.m_Name, element.m_NameLength, "sound_group"))
    {
        // A new group has flags 0 until its "flags" attribute says otherwise.
        state->m_GroupFlags.push_back(0);
    }
}

void SetRecordValue(SSoundDefinition& record, std::string_view name, const std::string& value)
{
    // Unknown attribute names are ignored. Numbers go through core::ParseFloat and core::ParseInt.
    if (name == "id")
        record.m_Id = value.c_str();
    else if (name == "file")
        record.m_File = NormalizeFileName(value).c_str();
    else if (name == "group_template")
        record.m_Group = value.c_str();
    else if (name == "balance")
        record.m_Balance = static_cast<float>(core::ParseFloat(value.c_str()));
    else if (name == "volume")
        record.m_Volume = static_cast<float>(core::ParseFloat(value.c_str()));
    else if (name == "concurrent_sound_play_delay")
        record.m_PlayDelay = static_cast<float>(core::ParseFloat(value.c_str()));
    else if (name == "speed")
        record.m_Speed = static_cast<float>(core::ParseFloat(value.c_str()));
    else if (name == "priority")
        record.m_Priority = core::ParseInt(value.c_str());
    else if (name == "repeat")
        record.m_Repeat = core::ParseInt(value.c_str());
    else if (name == "max_concurrent_sound_play")
        record.m_MaxConcurrent = core::ParseInt(value.c_str());
}

void OnAttribute(void* user, core::SXmlElement* /*elements*/, int /*depth*/, const char* name,
                 size_t nameLength, const char* value, size_t valueLength, bool /*utf8*/)
{
    auto* state = static_cast<SXmlState*>(user);
    const std::string text(value, valueLength < kMaxAttributeChars ? valueLength : kMaxAttributeChars);
    const std::string_view attribute(name, nameLength);
    if (state->m_InSound)
    {
        SetRecordValue(state->m_Records->back(), attribute, text);
        return;
    }
    // Flags belong to the innermost open group; outside every group there is none to take them.
    if (attribute == "flags" && !state->m_GroupFlags.empty())
        state->m_GroupFlags.back() = text.find("load_on_demand") != std::string::npos ? 1 : 0;
}

void OnEndElement(void* user, core::SXmlElement* elements, int depth)
{
    auto* state = static_cast<SXmlState*>(user);
    const core::SXmlElement& element = elements[depth];
    if (NameIs(element.m_Name, element.m_NameLength, "sound"))
    {
        // A sound takes the flags of its innermost group when it closes, or 0 outside every group.
        if (state->m_InSound)
            state->m_Records->back().m_Flags = state->m_GroupFlags.empty() ? 0 : state->m_GroupFlags.back();
        state->m_InSound = false;
    }
    else if (NameIs(element.m_Name, element.m_NameLength, "sound_group") && !state->m_GroupFlags.empty())
    {
        state->m_GroupFlags.pop_back();
    }
}

} // namespace

bool CSoundDefinitions::Load()
{
    Release();
    // A valid dump wins; XML is read only when the dump is missing or refused.
    if (LoadDump())
        return true;
    return LoadXml();
}

void CSoundDefinitions::Release()
{
    m_Records.clear();
    m_Blob.clear();
    m_FromXml = false;
}

bool CSoundDefinitions::LoadDump()
{
    uint32_t size = 0;
    const uint8_t* data = ReadSoundFile(kDumpName, &size);
    if (data == nullptr)
        return false;
    // ParseBlob copies what it needs, so the file can be handed back right away.
    const bool ok = ParseBlob(data, size);
    FreeSoundFile(data);
    if (!ok)
        core::CLog::Instance().Write("sound", 3,
                                     "Sound definitions dump \"%s\" is invalid, reading \"%s\" instead",
                                     kDumpName, kXmlName);
    return ok;
}

bool CSoundDefinitions::ParseBlob(const uint8_t* data, uint32_t size)
{
    Release();
    if (data == nullptr || size < kHeaderBytes || std::memcmp(data, "SNDS", 4) != 0)
        return false;
    const uint32_t count = ReadU32(data + 4);
    // The product is taken in 64 bits, so a huge count cannot wrap. Bytes after the last record
    // are allowed but not kept.
    if (static_cast<uint64_t>(count) * kRecordBytes > size - kHeaderBytes)
        return false;
    m_Records.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadRecord(data + kHeaderBytes + i * kRecordBytes, m_Records[i]))
        {
            // One bad record drops them all.
            Release();
            return false;
        }
    }
    // The blob keeps only the header and the records.
    m_Blob.assign(data, data + kHeaderBytes + static_cast<size_t>(count) * kRecordBytes);
    return true;
}

bool CSoundDefinitions::LoadXml()
{
    uint32_t size = 0;
    const uint8_t* data = ReadSoundFile(kXmlName, &size);
    if (data == nullptr)
    {
        core::CLog::Instance().Write("sound", 2, "No sound definitions: \"%s\" is missing", kXmlName);
        return false;
    }
    const bool ok = ParseXml(reinterpret_cast<const char*>(data), size);
    FreeSoundFile(data);
    return ok;
}

bool CSoundDefinitions::ParseXml(const char* text, uint32_t size)
{
    Release();
    SXmlState state;
    state.m_Records = &m_Records;
    // A result of 0 from the parser means the XML is broken.
    if (core::CXmlParser::Parse(text, size, &state, &OnStartElement, &OnAttribute, nullptr, &OnEndElement,
                                nullptr) == 0)
    {
        core::CLog::Instance().Write("sound", 3, "Sound definitions \"%s\" are broken", kXmlName);
        Release();
        return false;
    }
    // Only definitions read from XML may be saved as a dump.
    m_FromXml = true;
    BuildBlob();
    return true;
}

void CSoundDefinitions::BuildBlob()
{
    // Zero-filled, so unused bytes inside the name blocks are written as zeros.
    m_Blob.assign(kHeaderBytes + m_Records.size() * kRecordBytes, 0);
    std::memcpy(m_Blob.data(), "SNDS", 4);
    WriteU32(m_Blob.data() + 4, static_cast<uint32_t>(m_Records.size()));
    for (size_t i = 0; i < m_Records.size(); ++i)
        WriteRecord(m_Blob.data() + kHeaderBytes + i * kRecordBytes, m_Records[i]);
}

bool CSoundDefinitions::SaveDump() const
{
    return SaveDumpTo(kDumpName);
}

bool CSoundDefinitions::SaveDumpTo(const std::string& path) const
{
    if (!m_FromXml || m_Blob.empty())
        return false;
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        core::CLog::Instance().Write("sound", 3, "Cannot write \"%s\"", temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(m_Blob.data(), 1, m_Blob.size(), file) == m_Blob.size();
    const bool closed = std::fclose(file) == 0;
    // What lies on disk must read back as the same definitions before it replaces the old dump.
    std::vector<uint8_t> check;
    if (written && closed)
    {
        if (FILE* in = std::fopen(temporary.c_str(), "rb"))
        {
            // One byte larger than the blob, so a longer file fails the comparison.
            check.resize(m_Blob.size() + 1);
            check.resize(std::fread(check.data(), 1, check.size(), in));
            std::fclose(in);
        }
    }
    CSoundDefinitions reread;
    // The bytes must match, parse back as definitions, and the rename must succeed; any failure
    // keeps the old dump.
    if (check != m_Blob || !reread.ParseBlob(check.data(), static_cast<uint32_t>(check.size())) ||
        std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        core::CLog::Instance().Write("sound", 3, "Cannot write \"%s\"", path.c_str());
        // The temporary file is removed on every failure.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace mv::sound
