/*
 * Moves whole files between the game's file system and memory, and writes built images to disk.
 */
#include "quest/QuestFiles.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "platform/FileOps.h"

namespace qe
{

bool ReadDataFile(const char* name, std::vector<uint8_t>& bytes)
{
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    uint32_t size = 0;
    const void* data = files.ReadFile(name, size);
    if (!data)
        return false;
    const uint8_t* first = static_cast<const uint8_t*>(data);
    // Copied out so that the file system's buffer can be freed at once and the bytes outlive it.
    bytes.assign(first, first + size);
    files.FreeFile(data);
    return true;
}

bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (plat::WriteFileAtomic(path, bytes.data(), bytes.size(), plat::EFileAccess::AsUmask))
        return true;
    mv::core::CLog::Instance().Write("quest", 3, "cannot write %s", path.c_str());
    return false;
}

} // namespace qe
