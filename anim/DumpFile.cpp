#include "anim/DumpFile.h"

#include "core/Files.h"
#include "core/Log.h"
#include "platform/FileOps.h"

#include <cstdio>

namespace mv::misc::anim
{

bool WriteDumpFile(const std::string& path, const void* data, size_t size, const char* channel)
{
    const std::string temporary = path + ".tmp";
    FILE* file = mv::core::OpenFile(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        mv::core::CLog::Instance().Write(channel, 3, "cannot write '%s'", temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size && plat::FlushToDisk(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || !plat::RenameFile(temporary, path))
    {
        plat::RemoveFile(temporary);
        mv::core::CLog::Instance().Write(channel, 3, "cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

} // namespace mv::misc::anim
