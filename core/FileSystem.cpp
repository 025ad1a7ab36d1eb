/*
 * Resolves each game data name through the mounted packs first, then the language overlay on disk,
 * then the plain disk path. Packs sit in a map keyed by pack name, so lookups visit them in name
 * order and the first that answers wins. A block from ReadFile is either owned by a pack or comes
 * from MapFile. FreeFile and GetFileSize tell the two apart by asking the view table before the
 * packs. The language and prefetch flag are recorded here and handed to each pack when it is
 * mounted.
 */
#include "core/FileSystem.h"

#include "core/DataPath.h"
#include "core/FileMapping.h"
#include "core/Log.h"
#include "core/PackFile.h"
#include "core/SystemInfo.h"

namespace mv::core
{

namespace
{

const char kChannel[] = "gamepack";
const char kLanguageFolder[] = "!langs";

// Kept on the heap so that it outlives every other static (the prefetch thread, the view table).
CFileSystem* s_Instance = nullptr;

} // namespace

CFileSystem& CFileSystem::Instance()
{
    if (!s_Instance)
        s_Instance = new CFileSystem();
    return *s_Instance;
}

void CFileSystem::DestroyInstance()
{
    // Deleting the object destroys the map and with it every mounted pack.
    delete s_Instance;
    s_Instance = nullptr;
}

CFileSystem& GetFileSystem()
{
    return CFileSystem::Instance();
}

CFileSystem::CFileSystem()
{
    std::string language;
    // A preferred language that IsLanguageCode rejects leaves the overlay off and takes the second
    // log line.
    if (GetUserLanguageName(language) && !language.empty() && SetLanguage(language))
        CLog::Instance().Write(kChannel, 1, "User preferred language: %s", m_Language.c_str());
    else
        CLog::Instance().Write(kChannel, 1, "GetCurrentUserPreferredLanguage() returned false");
    // Mounted after SetLanguage, so the pack receives the language and overlay flag already
    // chosen.
    MountPack("game.pack");
}

CFileSystem::~CFileSystem() = default;

bool CFileSystem::SetLanguage(const std::string& language)
{
    const bool accepted = IsLanguageCode(language);
    m_Language = accepted ? language : std::string();
    m_Overlay = accepted;
    // An empty text is not a language code but still counts as success: it only turns the overlay
    // off.
    return accepted || language.empty();
}

std::string CFileSystem::NormalizeName(const char* name)
{
    return NormalizeDataPath(name ? name : "");
}

std::string CFileSystem::GetLanguagePath(const std::string& name) const
{
    return std::string(kLanguageFolder) + "/" + m_Language + "/" + name;
}

const void* CFileSystem::ReadFile(const char* name, uint32_t& size)
{
    const std::string path = NormalizeName(name);
    for (const auto& [packName, pack] : m_Packs)
    {
        const void* data = nullptr;
        if (pack->Read(path, data, size))
            return data;
    }
    if (m_Overlay)
    {
        // With the overlay on and the language "fr", "ui/a.xml" is tried on disk as
        // "!langs/fr/ui/a.xml" first; the packs were asked before either disk path.
        if (const void* data = MapFile(GetLanguagePath(path).c_str(), size))
            return data;
    }
    return MapFile(path.c_str(), size);
}

void CFileSystem::FreeFile(const void* data)
{
    // A disk view is checked first: its start may fall just past a pack's view.
    if (!data || (!IsMappedView(data) && FindOwner(data)))
        return;
    UnmapFile(data);
}

bool CFileSystem::FileExists(const char* name)
{
    const std::string path = NormalizeName(name);
    for (const auto& [packName, pack] : m_Packs)
    {
        if (pack->Contains(path))
            return true;
    }
    std::string disk;
    if (m_Overlay && FindDataFile(GetLanguagePath(path), disk))
        return true;
    return FindDataFile(path, disk);
}

bool CFileSystem::HasLocalizedFile(const char* name)
{
    if (!m_Overlay)
        return false;
    const std::string path = NormalizeName(name);
    for (const auto& [packName, pack] : m_Packs)
    {
        if (pack->HasLocalized(path))
            return true;
    }
    std::string disk;
    return FindDataFile(GetLanguagePath(path), disk);
}

const CPackFile* CFileSystem::FindPackHolding(const std::string& name, uint32_t& offset, uint32_t& size) const
{
    for (const auto& [packName, pack] : m_Packs)
    {
        if (pack->Locate(name, offset, size))
            return pack.get();
    }
    return nullptr;
}

FILE* CFileSystem::FindInPacks(const char* name, uint32_t& offset, uint32_t& size)
{
    const CPackFile* pack = FindPackHolding(NormalizeName(name), offset, size);
    return pack ? pack->OpenStream() : nullptr;
}

uint32_t CFileSystem::GetFileLocation(const char* name, uint32_t& size)
{
    uint32_t offset = 0;
    // offset is returned only when a pack holds the name; otherwise the result is
    // CPackFile::kNotFound.
    return FindPackHolding(NormalizeName(name), offset, size) ? offset : CPackFile::kNotFound;
}

const CPackFile* CFileSystem::FindOwner(const void* data) const
{
    for (const auto& [packName, pack] : m_Packs)
    {
        if (pack->Owns(data))
            return pack.get();
    }
    return nullptr;
}

uint32_t CFileSystem::GetFileSize(const void* data) const
{
    if (!data)
        return 0;
    if (IsMappedView(data))
        return GetMappedSize(data);
    return FindOwner(data) ? CPackFile::GetDataSize(data) : 0;
}

void CFileSystem::EnumerateFiles(const char* mask, EnumerateCallback callback, void* user)
{
    if (!callback)
        return;
    // Without packs the mask is taken as a folder on disk, and an empty or null mask then lists
    // nothing.
    if (m_Packs.empty())
    {
        if (mask && mask[0] != 0)
            EnumerateFolder(mask, callback, user);
        return;
    }
    const std::string prefix = NormalizeName(mask);
    for (const auto& [packName, pack] : m_Packs)
        pack->Enumerate(prefix.c_str(), callback, user);
}

bool CFileSystem::MountPack(const std::string& packName)
{
    if (IsPackMounted(packName))
        return true;
    // The pack takes the language and overlay state of this moment; a later SetLanguage does not
    // reach it.
    auto pack = std::make_unique<CPackFile>(packName, m_Language, m_Overlay);
    if (!pack->IsMapped())
        return false;
    // A pack mounted after EnablePrefetch starts its read-ahead at once; packs already mounted
    // were started by EnablePrefetch itself.
    if (m_Prefetch)
        pack->StartPrefetch();
    m_Packs.emplace(packName, std::move(pack));
    return true;
}

void CFileSystem::UnmountPack(const std::string& packName)
{
    m_Packs.erase(packName);
}

bool CFileSystem::IsPackMounted(const std::string& packName) const
{
    return m_Packs.count(packName) != 0;
}

void CFileSystem::EnablePrefetch()
{
    m_Prefetch = true;
    for (const auto& [packName, pack] : m_Packs)
        pack->StartPrefetch();
}

} // namespace mv::core
