#include "quest/QuestFiles.h"

#include "core/FileSystem.h"
#include "core/Log.h"

#include <cstdio>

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
    bytes.assign(first, first + size);
    files.FreeFile(data);
    return true;
}

bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        mv::core::CLog::Instance().Write("quest", 3, "cannot write %s", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        mv::core::CLog::Instance().Write("quest", 3, "cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace qe
