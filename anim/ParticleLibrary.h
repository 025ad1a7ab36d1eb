#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv::misc::anim
{

struct SEmitterRecord;

// Every particle effect definition of the game as one block of emitter records sorted by id: read
// from "properties/particles.bindump", or built from "properties/particle.xml" or
// "properties/particles/*.xml". The block lives in memory the library owns, aligned for the records;
// a dump is checked whole before it is used. Main thread only.
class CParticleLibrary
{
public:
    static constexpr const char* kDumpName = "properties/particles.bindump";

    static CParticleLibrary& Instance();

    CParticleLibrary(const CParticleLibrary&) = delete;
    CParticleLibrary& operator=(const CParticleLibrary&) = delete;

    // Always true: a dump with a wrong tag is reported and leaves the library empty; one with a
    // wrong count or a damaged record is reported and the library built from the effects' XML
    // instead, or left empty without any.
    bool Load();
    // Uses the bytes of a dump as the library when they pass the check; false (library empty) otherwise.
    bool LoadImage(const void* data, size_t size);
    const SEmitterRecord* Find(const char* name) const;
    // Only for a block built from XML: writes it as the dump.
    bool WriteDump() const;
    bool WriteDumpAs(const std::string& path) const;
    void Release();
    // Appends the "particle" records of one file from the disk; false when it cannot be read.
    bool ParseFile(const std::u16string& fileName, std::vector<SEmitterRecord>& records) const;

    uint32_t GetCount() const { return m_Count; }
    const uint8_t* GetBlock() const { return m_Block; }
    uint32_t GetSize() const { return m_Size; }
    bool IsOwned() const { return m_Owned; }

    // True when the bytes hold a whole dump: tag, count matching the size, every name well formed.
    static bool CheckImage(const uint8_t* data, size_t size, std::string& why);

private:
    CParticleLibrary() = default;
    ~CParticleLibrary() = default;

    void BuildFromXml();
    // Parses "properties/particle.xml" or, without it, "properties/particles/*.xml"; false when no
    // file was read.
    bool ReadXml(std::vector<SEmitterRecord>& records) const;
    void BuildBlock(std::vector<SEmitterRecord> records);
    uint8_t* Allocate(size_t size);

    std::unique_ptr<uint64_t[]> m_Storage;
    const uint8_t* m_Block = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Count = 0;
    bool m_Owned = false;
};

} // namespace mv::misc::anim
