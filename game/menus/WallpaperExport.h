#pragma once

#include <string>

namespace game
{

// Copies the numbered wallpaper bitmap (1 to 4) from the game's data into the user-data folder,
// unchanged, and asks the desktop to show it. The file stays there: the desktop keeps reading it.
// False (logged) when the bitmap cannot be read or written, or the desktop refuses; the desktop
// is then left as it was.
bool ExportWallpaper(int number, const std::u16string& userDataFolder);

// Where the wallpaper is kept in the user-data folder.
std::u16string GetWallpaperPath(const std::u16string& userDataFolder);
constexpr const char16_t* kWallpaperFileName = u"wallpaper.bmp";

} // namespace game
