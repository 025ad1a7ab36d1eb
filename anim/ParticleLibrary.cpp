/*
 * Builds and serves the particle library: an 8-byte header (tag, then record count) followed by
 * fixed-size emitter records sorted by id. Load prefers the dump file, which is checked whole
 * before its records are copied into owned, aligned storage. Otherwise Load parses the XML
 * definitions. OnElementStart opens a default record for each "particle" element, OnAttribute
 * fills its fields through kAttributes, and BuildBlock sorts and packs the records. Find
 * binary-searches the block by id, and WriteDumpAs writes only a block built from XML.
 */
#include "anim/ParticleLibrary.h"

#include "anim/DumpFile.h"
#include "anim/EmitterRecord.h"
#include "anim/ValueText.h"
#include "core/FileMapping.h"
#include "core/FileSystem.h"
#include "core/Files.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/StringBlock.h"
#include "core/XmlReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mv::misc::anim
{

using mv::core::CStringBlock;

namespace
{

constexpr const char* kChannel = "particle";
constexpr size_t kRecordSize = sizeof(SEmitterRecord);
// Longer attribute values are cut to 255 characters before they are parsed.
constexpr size_t kValueCapacity = 256;

enum EField
{
    kFloat,
    kInt,
    kPoint,
    kFive,
    kColor,
    kName
};

struct SAttribute
{
    const char* name;
    EField kind;
    size_t offset;
};

// Maps each XML attribute name to its kind of value and its byte offset in SEmitterRecord; an
// attribute whose name is not listed here is ignored.
const SAttribute kAttributes[] = {
    {"id", kName, offsetof(SEmitterRecord, m_Id)},
    {"pos", kPoint, offsetof(SEmitterRecord, m_Position)},
    {"direction", kFloat, offsetof(SEmitterRecord, m_Direction)},
    {"spread", kFloat, offsetof(SEmitterRecord, m_Spread)},
    {"start_speed_max", kFloat, offsetof(SEmitterRecord, m_StartSpeedMax)},
    {"start_speed_min", kFloat, offsetof(SEmitterRecord, m_StartSpeedMin)},
    {"rad_acc_max", kFloat, offsetof(SEmitterRecord, m_RadialMax)},
    {"rad_acc_min", kFloat, offsetof(SEmitterRecord, m_RadialMin)},
    {"tang_acc_max", kFloat, offsetof(SEmitterRecord, m_TangentialMax)},
    {"tang_acc_min", kFloat, offsetof(SEmitterRecord, m_TangentialMin)},
    {"grav_max", kFloat, offsetof(SEmitterRecord, m_GravityMax)},
    {"grav_min", kFloat, offsetof(SEmitterRecord, m_GravityMin)},
    {"wind_max", kFloat, offsetof(SEmitterRecord, m_WindMax)},
    {"wind_min", kFloat, offsetof(SEmitterRecord, m_WindMin)},
    {"life_time_max", kFloat, offsetof(SEmitterRecord, m_LifeTimeMax)},
    {"life_time_min", kFloat, offsetof(SEmitterRecord, m_LifeTimeMin)},
    {"max_life_particles", kInt, offsetof(SEmitterRecord, m_MaxLifeParticles)},
    {"emission", kFloat, offsetof(SEmitterRecord, m_Emission)},
    {"system_life_time", kFloat, offsetof(SEmitterRecord, m_SystemLifeTime)},
    {"flags", kInt, offsetof(SEmitterRecord, m_Flags)},
    {"wind_direction", kFloat, offsetof(SEmitterRecord, m_WindDirection)},
    {"emiter_type", kInt, offsetof(SEmitterRecord, m_EmitterType)},
    {"emiter_size", kPoint, offsetof(SEmitterRecord, m_EmitterSize)},
    {"emiter_angle", kFloat, offsetof(SEmitterRecord, m_EmitterAngle)},
    {"spin", kFive, offsetof(SEmitterRecord, m_Spin)},
    {"size", kFive, offsetof(SEmitterRecord, m_Size)},
    {"start_color", kColor, offsetof(SEmitterRecord, m_StartColor)},
    {"mid_color", kColor, offsetof(SEmitterRecord, m_MidColor)},
    {"end_color", kColor, offsetof(SEmitterRecord, m_EndColor)},
    {"var_color", kColor, offsetof(SEmitterRecord, m_VarColor)},
    {"base_var_color", kColor, offsetof(SEmitterRecord, m_BaseVarColor)},
    {"tex_id", kName, offsetof(SEmitterRecord, m_TextureId)},
};

// A default record as the XML builds it: numbers 0, colours opaque white, names empty.
SEmitterRecord DefaultRecord()
{
    SEmitterRecord record;
    record.m_Reserved = 0.0001f;
    return record;
}

void SetField(SEmitterRecord& record, const SAttribute& attribute, const char* value)
{
    // The field is written through raw bytes at its offset, so each kind and offset here must
    // match the member's real type.
    uint8_t* field = reinterpret_cast<uint8_t*>(&record) + attribute.offset;
    switch (attribute.kind)
    {
    case kFloat:
    {
        const float number = ReadFloat(value);
        std::memcpy(field, &number, sizeof(number));
        break;
    }
    case kInt:
    {
        const int32_t number = ReadInt(value);
        std::memcpy(field, &number, sizeof(number));
        break;
    }
    case kPoint:
    case kFive:
    {
        const int count = attribute.kind == kPoint ? 2 : 5;
        float numbers[5];
        // The field's present floats are the starting values handed to ReadFloats: two for a
        // point, five for a kFive field.
        std::memcpy(numbers, field, sizeof(float) * count);
        ReadFloats(value, numbers, count);
        std::memcpy(field, numbers, sizeof(float) * count);
        break;
    }
    case kColor:
        *reinterpret_cast<mv::core::CColor*>(field) = ReadColor(value);
        break;
    case kName:
    {
        auto* name = reinterpret_cast<mv::core::CFixedString*>(field);
        *name = value;
        name->UpdateHash();
        break;
    }
    }
}

struct SParseState
{
    std::vector<SEmitterRecord>* records;
    // Whether the element opened last is a "particle"; attributes are taken only while it is.
    bool current;
};

void OnElementStart(void* user, mv::core::SXmlElement* elements, int depth)
{
    auto* state = static_cast<SParseState*>(user);
    // Each element start resets the flag, so attributes of any other element never reach the last
    // particle record.
    state->current = NameIs(elements[depth].m_Name, elements[depth].m_NameLength, "particle");
    if (state->current)
        state->records->push_back(DefaultRecord());
}

void OnAttribute(void* user, mv::core::SXmlElement*, int, const char* name, size_t nameLength,
                 const char* value, size_t valueLength, bool)
{
    auto* state = static_cast<SParseState*>(user);
    if (!state->current)
        return;
    char buffer[kValueCapacity];
    const size_t length = std::min(valueLength, kValueCapacity - 1);
    std::memcpy(buffer, value, length);
    buffer[length] = '\0';
    for (const SAttribute& attribute : kAttributes)
    {
        if (NameIs(name, nameLength, attribute.name))
        {
            // The first table entry with this name sets the field; back() is the record opened by
            // the latest particle element.
            SetField(state->records->back(), attribute, buffer);
            return;
        }
    }
}

void ReportBadDump(uint32_t version)
{
    mv::diag::ShowMessageBoxF(
        "Error",
        "'%s' has wrong format version or is corrupted.\nSupported format: %i, format in "
        "bindump: %i",
        CParticleLibrary::kDumpName, int(kParticleDumpVersion), int(version));
}

bool IsName(const void* block)
{
    // A name is valid only as one well-formed string block of CFixedString's size whose capacity
    // equals CFixedString::kCapacity.
    return CStringBlock::IsWellFormed(block, sizeof(mv::core::CFixedString), 1) &&
           CStringBlock::GetCapacity(block) == mv::core::CFixedString::kCapacity;
}

} // namespace

CParticleLibrary& CParticleLibrary::Instance()
{
    // The library is created on first use and never deleted, so it is never destroyed at exit.
    static CParticleLibrary* library = new CParticleLibrary();
    return *library;
}

uint8_t* CParticleLibrary::Allocate(size_t size)
{
    // Storage is rounded up to whole 8-byte words: 13 bytes get 2 words, or 16 bytes. Replacing
    // m_Storage frees the previous block, so callers must set m_Block from the returned pointer.
    m_Storage = std::make_unique<uint64_t[]>((size + 7) / 8);
    return reinterpret_cast<uint8_t*>(m_Storage.get());
}

void CParticleLibrary::Release()
{
    m_Storage.reset();
    m_Block = nullptr;
    m_Size = 0;
    m_Count = 0;
    // Leaves an empty, unowned library; Find answers it with null and WriteDumpAs refuses it.
    m_Owned = false;
}

bool CParticleLibrary::CheckImage(const uint8_t* data, size_t size, std::string& why)
{
    uint32_t tag = 0, count = 0;
    if (size < 8)
    {
        why = "too short";
        return false;
    }
    std::memcpy(&tag, data, 4);
    std::memcpy(&count, data + 4, 4);
    // The count must equal the number of whole records after the header, and spare bytes shorter
    // than a record are allowed. With 8 header bytes, 2 records and 3 spare bytes, the count must
    // be 2.
    if (tag != kParticleDumpTag || count != (size - 8) / kRecordSize)
    {
        why = "wrong tag or count";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each record's two names are checked in place at their offsets, before anything is
        // copied.
        const uint8_t* record = data + 8 + size_t(i) * kRecordSize;
        if (!IsName(record + offsetof(SEmitterRecord, m_Id)) ||
            !IsName(record + offsetof(SEmitterRecord, m_TextureId)))
        {
            why = "bad name in record " + std::to_string(i);
            return false;
        }
    }
    return true;
}

bool CParticleLibrary::Load()
{
    // Starting from an empty library means every path below, including failure, leaves no old
    // block behind.
    Release();
    uint32_t size = 0;
    const void* file = mv::core::CFileSystem::Instance().ReadFile(kDumpName, size);
    if (file == nullptr)
    {
        // Without a dump the XML is used; if no XML can be read either, the block holds only a
        // header with count 0.
        BuildFromXml();
        return true;
    }
    uint32_t tag = 0, count = 0;
    // A file shorter than 4 or 8 bytes leaves the tag or the count at 0 instead of reading past
    // its end.
    if (size >= 4)
        std::memcpy(&tag, file, 4);
    if (size >= 8)
        std::memcpy(&count, static_cast<const uint8_t*>(file) + 4, 4);
    bool loaded = false;
    if (size < 8 || tag != kParticleDumpTag || count != (size - 8) / kRecordSize)
        ReportBadDump(tag >> 24);
    else if (!LoadImage(file, size))
        ReportBadDump(kParticleDumpVersion);
    else
        loaded = true;
    // The file buffer is freed here; a successful LoadImage has already made its own copy.
    mv::core::CFileSystem::Instance().FreeFile(file);
    // A dump of another version is no damage: it belongs to other data than the XML beside it. A
    // damaged dump is only the XML made quick to read: the game goes on from the XML rather than
    // without its effects.
    const bool otherVersion = size >= 4 && mv::core::bytes::IsOtherVersionOf(tag, kParticleDumpTag);
    std::vector<SEmitterRecord> records;
    // The XML rebuild runs only when the dump failed and its tag is not another version's; if
    // ReadXml reads nothing, the library stays empty.
    if (!loaded && !otherVersion && ReadXml(records))
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "'%s' refused, building from the effects' XML",
                                         kDumpName);
        BuildBlock(std::move(records));
    }
    return true;
}

bool CParticleLibrary::LoadImage(const void* data, size_t size)
{
    Release();
    std::string why;
    // m_Size is 32-bit, so a larger image is refused before it is checked.
    if (size > UINT32_MAX || !CheckImage(static_cast<const uint8_t*>(data), size, why))
    {
        mv::core::CLog::Instance().Write(kChannel, 3, "'%s' is corrupted: %s", kDumpName, why.c_str());
        return false;
    }
    // Only the whole records are kept, in memory of our own aligned for them.
    uint32_t count = 0;
    std::memcpy(&count, static_cast<const uint8_t*>(data) + 4, 4);
    // Bytes past the last whole record are dropped. m_Owned stays false after Release, so this
    // block is never written back as a dump.
    const size_t used = 8 + size_t(count) * kRecordSize;
    uint8_t* block = Allocate(used);
    std::memcpy(block, data, used);
    m_Block = block;
    m_Size = static_cast<uint32_t>(used);
    m_Count = count;
    return true;
}

bool CParticleLibrary::ParseFile(const std::u16string& fileName, std::vector<SEmitterRecord>& records) const
{
    uint32_t size = 0;
    // The mapped view is parsed in place and unmapped afterwards; success means only that the file
    // could be mapped, not that it held any particle.
    const void* view = mv::core::MapFileW(fileName.c_str(), size);
    if (view == nullptr)
        return false;
    SParseState state{&records, false};
    mv::core::CXmlParser::Parse(static_cast<const char*>(view), size, &state, &OnElementStart, &OnAttribute,
                                nullptr, nullptr, nullptr);
    mv::core::UnmapFile(view);
    return true;
}

void CParticleLibrary::BuildFromXml()
{
    std::vector<SEmitterRecord> records;
    ReadXml(records);
    BuildBlock(std::move(records));
}

bool CParticleLibrary::ReadXml(std::vector<SEmitterRecord>& records) const
{
    if (ParseFile(u"properties/particle.xml", records))
        return true;
    std::vector<std::u16string> files;
    mv::core::ListFiles(files, u"properties/particles/*.xml");
    bool read = false;
    for (const std::u16string& file : files)
        read = ParseFile(file, records) || read;
    return read;
}

void CParticleLibrary::BuildBlock(std::vector<SEmitterRecord> records)
{
    // The sort is stable, so records with equal ids keep their file order, and Find may return any
    // one of them.
    std::stable_sort(records.begin(), records.end(),
                     [](const SEmitterRecord& a, const SEmitterRecord& b) { return a.m_Id < b.m_Id; });
    const size_t size = 8 + records.size() * kRecordSize;
    uint8_t* block = Allocate(size);
    const uint32_t tag = kParticleDumpTag, count = static_cast<uint32_t>(records.size());
    std::memcpy(block, &tag, 4);
    std::memcpy(block + 4, &count, 4);
    // With no records only the header is written, and memcpy is never handed the empty vector's
    // data pointer.
    if (!records.empty())
        std::memcpy(block + 8, records.data(), records.size() * kRecordSize);
    m_Block = block;
    m_Size = static_cast<uint32_t>(size);
    m_Count = count;
    // Marks the block as built here, the only case that WriteDumpAs will write.
    m_Owned = true;
}

const SEmitterRecord* CParticleLibrary::Find(const char* name) const
{
    if (m_Block == nullptr || name == nullptr)
        return nullptr;
    const mv::core::CFixedString key(name);
    const auto* records = reinterpret_cast<const SEmitterRecord*>(m_Block + 8);
    int64_t low = 0, high = int64_t(m_Count) - 1;
    // With one record (high 0) or none (high -1) the loop is skipped; the check below then reads
    // records[0] or returns null.
    if (high > 0)
    {
        while (low <= high)
        {
            const int64_t mid = (low + high) / 2;
            if (CStringBlock::EqualsReadOnly(&records[mid].m_Id, &key, 1))
                return &records[mid];
            // A middle id that compares above the key sends the search to the lower half.
            if (CStringBlock::CompareBlock(&records[mid].m_Id, &key, 1) > 0)
                high = mid - 1;
            else
                low = mid + 1;
        }
    }
    // After a miss, low is where the key would be inserted; it is checked once more, and null is
    // returned when it lies outside the records.
    if (low < 0 || low >= int64_t(m_Count))
        return nullptr;
    return CStringBlock::EqualsReadOnly(&records[low].m_Id, &key, 1) ? &records[low] : nullptr;
}

bool CParticleLibrary::WriteDump() const
{
    return WriteDumpAs(kDumpName);
}

bool CParticleLibrary::WriteDumpAs(const std::string& path) const
{
    if (!m_Owned || m_Block == nullptr)
        return false;
    return WriteDumpFile(path, m_Block, m_Size, kChannel);
}

} // namespace mv::misc::anim
