#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mv::sound
{

// One sound definition: the values a sound type starts from.
struct SSoundDefinition
{
    static constexpr uint32_t kLoadOnDemand = 1;

    core::CFixedStringOf<120> m_File;
    core::CFixedString m_Id;
    core::CFixedString m_Group;
    // -2 for balance, priority, repeat and speed keeps the sound type's own value.
    float m_Balance = -2.0f;
    float m_Volume = 100.0f;
    int32_t m_Priority = -2;
    int32_t m_Repeat = -2;
    // Negative: no limit.
    int32_t m_MaxConcurrent = -1;
    uint32_t m_Flags = 0;
    // Milliseconds; negative: no delay.
    float m_PlayDelay = -1.0f;
    float m_Speed = -2.0f;
};

// The catalogue of sound types, read once at start-up from "properties/sounds.bindump" when it is
// there and valid, else from "properties/sounds.xml". Both hold the same blob: "SNDS", a u32 count
// and that many 352-byte records (little-endian).
class CSoundDefinitions
{
public:
    static constexpr uint32_t kHeaderBytes = 8;
    static constexpr uint32_t kRecordBytes = 352;
    static constexpr const char* kDumpName = "properties/sounds.bindump";
    static constexpr const char* kXmlName = "properties/sounds.xml";

    // Drops what is held and loads again; false when neither a valid dump nor the XML could be read.
    bool Load();
    void Release();

    // The blob as the dump holds it; null when nothing is loaded.
    const uint8_t* GetBlob() const { return m_Blob.empty() ? nullptr : m_Blob.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Blob.size()); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Records.size()); }
    const SSoundDefinition& GetRecord(uint32_t index) const { return m_Records[index]; }
    bool IsFromXml() const { return m_FromXml; }

    // Writes the blob built from the XML to "properties/sounds.bindump"; false for a blob read from
    // the dump or when the file cannot be written.
    bool SaveDump() const;
    // The same to another path (through a temporary file renamed over it).
    bool SaveDumpTo(const std::string& path) const;

    // Reads a blob; false (logged) when its letters, count, size or names are wrong.
    bool ParseBlob(const uint8_t* data, uint32_t size);
    // Builds the definitions from the XML text; false when it is broken.
    bool ParseXml(const char* text, uint32_t size);

private:
    bool LoadDump();
    bool LoadXml();
    void BuildBlob();

    std::vector<SSoundDefinition> m_Records;
    std::vector<uint8_t> m_Blob;
    bool m_FromXml = false;
};

} // namespace mv::sound
