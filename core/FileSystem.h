#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace mv::core
{

class CPackFile;

// Called with each name an enumeration finds and the caller's pointer.
using EnumerateCallback = void (*)(const char* name, void* user);

// All game data is read through this object: a read gives the whole file as one read-only block,
// either a slice of a mounted pack or a file mapped from disk. Names are data paths relative to the
// working folder, with '/' between folders ('\' is taken as '/'). With the language overlay on,
// "!langs/<language>/<name>" takes the place of <name> where it exists.
class CFileSystem
{
public:
    // Created on first use (mounting "game.pack") and kept for the life of the process.
    static CFileSystem& Instance();
    // Unmounts every pack and drops the object; the next Instance creates a new one.
    static void DestroyInstance();

    ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // The whole file and its size, or null (size untouched) when no pack and no disk file holds it.
    // The block is read-only and must be handed back through FreeFile.
    const void* ReadFile(const char* name, uint32_t& size);
    // Releases a block from ReadFile; nothing to do for a block that lies in a pack.
    void FreeFile(const void* data);
    // True when ReadFile would find the name.
    bool FileExists(const char* name);
    // Overlay on and "!langs/<language>/<name>" held by a pack or present on disk.
    bool HasLocalizedFile(const char* name);

    // The first pack (in name order) holding the name, opened for reading, with the offset and
    // size of the data in it; null when no pack holds it. The caller closes the stream.
    FILE* FindInPacks(const char* name, uint32_t& offset, uint32_t& size);
    // Offset of the data in the first pack holding the name, or 0xFFFFFFFF.
    uint32_t GetFileLocation(const char* name, uint32_t& size);
    // Size of a block from ReadFile; 0 for an unknown pointer.
    uint32_t GetFileSize(const void* data) const;

    // Packs mounted: the names in every pack that begin with the mask (all names for an empty
    // mask), disk not consulted. No pack: the files directly in the folder named by the mask.
    void EnumerateFiles(const char* mask, EnumerateCallback callback, void* user);

    // True when the pack is (now) mounted; false when it is missing or invalid (an invalid pack is
    // logged and not mounted).
    bool MountPack(const std::string& packName);
    void UnmountPack(const std::string& packName);
    bool IsPackMounted(const std::string& packName) const;

    // Packs mounted from now on are read ahead on a background thread; off at creation.
    void EnablePrefetch();
    bool IsPrefetchEnabled() const { return m_Prefetch; }

    // The overlay language: a code of two or three lowercase letters turns the overlay on; an
    // empty or any other text turns it off (false for a rejected text). Packs keep the language
    // they were mounted with.
    bool SetLanguage(const std::string& language);
    const std::string& GetLanguage() const { return m_Language; }
    bool IsOverlayOn() const { return m_Overlay; }

private:
    CFileSystem();

    // The name with '\' taken as '/'.
    static std::string NormalizeName(const char* name);
    // "!langs/<language>/<name>".
    std::string GetLanguagePath(const std::string& name) const;
    const CPackFile* FindOwner(const void* data) const;
    const CPackFile* FindPackHolding(const std::string& name, uint32_t& offset, uint32_t& size) const;

    std::map<std::string, std::unique_ptr<CPackFile>> m_Packs;
    std::string m_Language;
    bool m_Overlay = false;
    bool m_Prefetch = false;
};

// The file system singleton.
CFileSystem& GetFileSystem();

} // namespace mv::core
