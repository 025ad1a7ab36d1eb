/*
 * Holds the clip library as one image: a tag, the clip count, an index of ids and offsets sorted
 * by id, then the clip records back to back. Load tries the dump first and checks it before use.
 * Without a dump, or after a damaged one, it parses the clips' XML into a sorted map through
 * CClipXmlBuilder and lays that map out as the same image. Find does a binary search of the index
 * and returns a record inside the image, so records stay valid only until the image is freed or
 * replaced.
 */
#include "anim/ClipsLoader.h"

#include "anim/ClipDump.h"
#include "anim/ClipRecords.h"
#include "anim/DumpFile.h"
#include "core/FileMapping.h"
#include "core/FileSystem.h"
#include "core/Files.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/StringBlock.h"
#include "core/TextConversion.h"

#include <cstring>
#include <new>
#include <vector>

namespace mv::misc::anim
{

namespace
{

constexpr const char* kChannel = "anim";

void ReportBadDump(uint32_t version)
{
    mv::diag::ShowMessageBoxF(
        "Error",
        "'%s' has wrong format version or is corrupted.\nSupported format: %i, format in "
        "bindump: %i",
        ClipsLoader::kDumpName, int(kClipDumpVersion), int(version));
}

bool IsSkippedFile(const std::u16string& name)
{
    return name == u"clips/groups.xml" || name == u"clips\\groups.xml" || name == u"clips/state.xml" ||
           name == u"clips\\state.xml";
}

} // namespace

ClipsLoader& ClipsLoader::Instance()
{
    // Created on first use and kept until the process ends.
    static ClipsLoader* loader = new ClipsLoader();
    return *loader;
}

uint8_t* ClipsLoader::Allocate(size_t size)
{
    // Rounds up to whole zero-filled 8-byte words, so 13 bytes take 2 words. The previous storage
    // is released, and callers set m_Image afresh after each call.
    m_Storage = std::make_unique<uint64_t[]>((size + 7) / 8);
    return reinterpret_cast<uint8_t*>(m_Storage.get());
}

void ClipsLoader::FreeData()
{
    m_Storage.reset();
    m_Image = nullptr;
    m_Size = 0;
    m_Built = false;
}

bool ClipsLoader::Load()
{
    FreeData();
    uint32_t size = 0;
    const void* file = mv::core::CFileSystem::Instance().ReadFile(kDumpName, size);
    if (file == nullptr)
        BuildFromXml();
    else
    {
        const bool loaded = LoadDump(file, size);
        // A dump of another version is no damage: it belongs to other data than the XML beside it.
        uint32_t tag = kClipDumpTag;
        if (size >= 4)
            std::memcpy(&tag, file, 4);
        mv::core::CFileSystem::Instance().FreeFile(file);
        // A damaged dump is only the XML made quick to read: the game goes on from the XML rather
        // than without its clips.
        ClipRecordMap clips;
        // Without a readable XML file the library stays empty. The XML fallback is also skipped
        // when the tag marks another version of the dump.
        if (!loaded && !mv::core::bytes::IsOtherVersionOf(tag, kClipDumpTag) && ReadXml(clips))
        {
            mv::core::CLog::Instance().Write(kChannel, 2, "'%s' refused, building from the clips' XML",
                                             kDumpName);
            BuildImage(clips);
        }
    }
    mv::core::CLog::Instance().Write(kChannel, 1, "Clips loaded");
    return true;
}

bool ClipsLoader::LoadDump(const void* data, uint32_t size)
{
    uint32_t tag = 0;
    if (size >= 4)
        std::memcpy(&tag, data, 4);
    if (tag != kClipDumpTag)
    {
        // A wrong tag has its top byte reported as the version found.
        ReportBadDump(tag >> 24);
        return false;
    }
    if (!LoadImage(data, size))
    {
        ReportBadDump(kClipDumpVersion);
        return false;
    }
    return true;
}

bool ClipsLoader::LoadImage(const void* data, size_t size)
{
    FreeData();
    // Sizes beyond 32 bits are refused, because m_Size and the record offsets are 32-bit.
    if (size > UINT32_MAX)
        return false;
    // Checked and used in memory of our own: the file's block may lie at any address.
    uint8_t* image = Allocate(size);
    std::memcpy(image, data, size);
    std::string why;
    if (!CheckClipImage(image, size, why))
    {
        mv::core::CLog::Instance().Write(kChannel, 3, "'%s' is corrupted: %s", kDumpName, why.c_str());
        FreeData();
        return false;
    }
    m_Image = image;
    m_Size = static_cast<uint32_t>(size);
    return true;
}

void ClipsLoader::BuildFromXml()
{
    ClipRecordMap clips;
    ReadXml(clips);
    BuildImage(clips);
}

bool ClipsLoader::ReadXml(ClipRecordMap& clips)
{
    // A readable clips.xml ends the search, and the per-clip files are then not read.
    if (LoadXmlFile(u"properties/clips.xml", clips))
        return true;
    std::vector<std::u16string> files;
    mv::core::ListFiles(files, u"clips/*.xml");
    mv::core::CLog::Instance().Write(kChannel, 0, "Found %i clips", int(files.size()));
    bool read = false;
    for (const std::u16string& file : files)
    {
        // The load comes before || so that every file is read even after one has succeeded.
        if (!IsSkippedFile(file))
            read = LoadXmlFile(file, clips) || read;
    }
    return read;
}

// The dump's layout: tag, count, the index sorted by id (the map's order), then the records.
void ClipsLoader::BuildImage(const ClipRecordMap& clips)
{
    const uint64_t count = clips.size();
    // For example, two clips of 100 and 60 bytes take 8 bytes, two index entries and 160 bytes.
    // The total is computed in 64 bits so the check below can see a size past 32 bits.
    uint64_t size = 8 + count * sizeof(SClipIndexEntry);
    for (const auto& [id, record] : clips)
        size += record.size();
    if (size > UINT32_MAX)
    {
        mv::core::CLog::Instance().Write(kChannel, 3, "The clips do not fit one library image");
        return;
    }
    uint8_t* image = Allocate(size);
    const uint32_t tag = kClipDumpTag, n = static_cast<uint32_t>(count);
    std::memcpy(image, &tag, 4);
    std::memcpy(image + 4, &n, 4);
    auto* index = reinterpret_cast<SClipIndexEntry*>(image + 8);
    uint32_t offset = static_cast<uint32_t>(8 + count * sizeof(SClipIndexEntry));
    for (const auto& [id, record] : clips)
    {
        // Each entry is constructed in the zeroed storage before its id is assigned.
        new (index) SClipIndexEntry();
        index->m_Id = id;
        index->m_Id.UpdateHash();
        index->m_Offset = offset;
        ++index;
        std::memcpy(image + offset, record.data(), record.size());
        offset += static_cast<uint32_t>(record.size());
    }
    m_Image = image;
    m_Size = static_cast<uint32_t>(size);
    m_Built = true;
}

bool ClipsLoader::LoadXmlFile(const std::u16string& fileName, ClipRecordMap& clips)
{
    uint32_t size = 0;
    const void* view = mv::core::MapFileW(fileName.c_str(), size);
    if (view == nullptr)
    {
        mv::core::CLog::Instance().Write(kChannel, 3, "Can't load clip: '%s'",
                                         mv::core::WideToAnsi(fileName).c_str());
        return false;
    }
    // One builder per file writes into the same map, so a clip id seen in a later file replaces
    // the earlier one.
    CClipXmlBuilder builder(clips);
    builder.Parse(static_cast<const char*>(view), size);
    mv::core::UnmapFile(view);
    mv::core::CLog::Instance().Write(kChannel, 0, "Loaded clip: '%s'",
                                     mv::core::WideToAnsi(fileName).c_str());
    return true;
}

uint32_t ClipsLoader::GetClipCount() const
{
    uint32_t count = 0;
    if (m_Image != nullptr)
        std::memcpy(&count, m_Image + 4, 4);
    return count;
}

const SClipRecord* ClipsLoader::Find(const mv::core::CFixedString& id) const
{
    if (m_Image == nullptr)
        return nullptr;
    const auto* index = reinterpret_cast<const SClipIndexEntry*>(m_Image + 8);
    // Signed bounds make an empty index stop at once (high = -1) and let high drop below low
    // without wrapping.
    int64_t low = 0, high = int64_t(GetClipCount()) - 1;
    while (low <= high)
    {
        const int64_t mid = (low + high) / 2;
        const SClipIndexEntry& entry = index[mid];
        if (mv::core::CStringBlock::EqualsReadOnly(&entry.m_Id, &id, 1))
            return reinterpret_cast<const SClipRecord*>(m_Image + entry.m_Offset);
        // Choosing a half depends on CompareBlock ordering ids the same way the map did when
        // BuildImage laid out the index.
        if (mv::core::CStringBlock::CompareBlock(&entry.m_Id, &id, 1) > 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return nullptr;
}

bool ClipsLoader::SaveBindump() const
{
    return SaveBindumpAs(kDumpName);
}

bool ClipsLoader::SaveBindumpAs(const std::string& path) const
{
    // A dump loaded from disk is never written back; only images built from XML are.
    if (!m_Built || m_Image == nullptr)
        return false;
    return WriteDumpFile(path, m_Image, m_Size, kChannel);
}

} // namespace mv::misc::anim
