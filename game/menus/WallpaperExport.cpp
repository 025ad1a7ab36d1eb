#include "game/menus/WallpaperExport.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Path.h"
#include "platform/FileOps.h"
#include "platform/Wallpaper.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace game
{

namespace
{

const char* const kChannel = "game";
// "BM", the file size, two reserved words and the pixel offset, then the smallest info header.
constexpr uint32_t kSmallestBitmap = 14 + 40;

// A block read through the file system, handed back when it goes out of scope.
class CDataFile
{
public:
    explicit CDataFile(const char* name) : m_Data(mv::core::GetFileSystem().ReadFile(name, m_Size)) {}
    ~CDataFile()
    {
        if (m_Data)
            mv::core::GetFileSystem().FreeFile(m_Data);
    }
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    const uint8_t* Data() const { return static_cast<const uint8_t*>(m_Data); }
    uint32_t Size() const { return m_Data ? m_Size : 0; }

private:
    uint32_t m_Size = 0;
    const void* m_Data = nullptr;
};

} // namespace

std::u16string GetWallpaperPath(const std::u16string& userDataFolder)
{
    return mv::core::AppendPath(userDataFolder, kWallpaperFileName);
}

bool ExportWallpaper(int number, const std::u16string& userDataFolder)
{
    char name[64];
    std::snprintf(name, sizeof(name), "images/localization/wallpapers/wallpaper_%d.bmp", number);
    const CDataFile bitmap(name);
    if (bitmap.Size() < kSmallestBitmap || std::memcmp(bitmap.Data(), "BM", 2) != 0)
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "the wallpaper \"%s\" is missing or not a bitmap", name);
        return false;
    }
    const std::u16string path = GetWallpaperPath(userDataFolder);
    // Written whole or not at all, so that the desktop never reads half a picture.
    if (!plat::WriteFileAtomic(mv::core::ToDiskPath(path.c_str()), bitmap.Data(), bitmap.Size()))
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "the wallpaper could not be written to the user-data folder");
        return false;
    }
    return plat::SetDesktopWallpaper(mv::core::ToDiskPath(path.c_str()));
}

} // namespace game
