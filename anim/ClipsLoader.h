#pragma once

#include "anim/ClipXmlBuilder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mv::misc::anim
{

struct SClipRecord;

// Every clip definition of the game in one image, loaded once at start-up and kept for the process:
// read whole from "properties/clips.bindump", or built from "properties/clips.xml" or "clips/*.xml"
// with exactly the dump's layout (and then writable as the dump). Clips find their definitions in it
// by id; clip objects read their records in place. The image lives in memory the loader owns, aligned
// for the records, and a dump is checked whole before it is used. Main thread only.
class ClipsLoader
{
public:
    static constexpr const char* kDumpName = "properties/clips.bindump";
    static constexpr const char* kXmlName = "properties/clips.xml";

    static ClipsLoader& Instance();

    ClipsLoader(const ClipsLoader&) = delete;
    ClipsLoader& operator=(const ClipsLoader&) = delete;

    // Always true: a dump with a wrong tag is reported and leaves the library empty; a damaged dump
    // is reported and the library built from the clips' XML instead, or left empty without any.
    bool Load();
    // Uses the bytes of a dump as the library when they pass the check; false (library empty) otherwise.
    bool LoadImage(const void* data, size_t size);
    const SClipRecord* Find(const mv::core::CFixedString& id) const;
    // Only for an image built from XML: writes it byte for byte as the dump.
    bool SaveBindump() const;
    bool SaveBindumpAs(const std::string& path) const;
    void FreeData();
    // Parses one clip file from the disk into the map; false when it cannot be read.
    bool LoadXmlFile(const std::u16string& fileName, ClipRecordMap& clips);

    const uint8_t* GetImage() const { return m_Image; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetClipCount() const;
    bool IsBuilt() const { return m_Built; }

private:
    ClipsLoader() = default;
    ~ClipsLoader() = default;

    bool LoadDump(const void* data, uint32_t size);
    void BuildFromXml();
    // Parses "properties/clips.xml" or, without it, "clips/*.xml"; false when no file was read.
    bool ReadXml(ClipRecordMap& clips);
    void BuildImage(const ClipRecordMap& clips);
    // Storage for `size` bytes, zeroed and aligned for the records.
    uint8_t* Allocate(size_t size);

    std::unique_ptr<uint64_t[]> m_Storage;
    uint8_t* m_Image = nullptr;
    uint32_t m_Size = 0;
    bool m_Built = false;
};

} // namespace mv::misc::anim
