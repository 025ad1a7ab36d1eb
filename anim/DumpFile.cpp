#include "anim/DumpFile.h"

#include "core/DataPath.h"
#include "core/Log.h"
#include "platform/FileOps.h"

namespace mv::misc::anim
{

// A dump is game data that whoever runs the game reads, so it takes the rights the umask gives.
bool WriteDumpFile(const std::string& path, const void* data, size_t size, const char* channel)
{
    if (plat::WriteFileAtomic(mv::core::NormalizeDataPath(path), data, size, plat::EFileAccess::AsUmask))
        return true;
    mv::core::CLog::Instance().Write(channel, 3, "cannot write '%s'", path.c_str());
    return false;
}

} // namespace mv::misc::anim
