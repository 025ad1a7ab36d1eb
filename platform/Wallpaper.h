#pragma once

#include <string>

namespace plat
{

// Makes the picture at the absolute path (UTF-8) the desktop wallpaper through the desktop's own
// tool: gsettings on GNOME, else feh under X. The tool is started with an argument vector, never
// through a shell. False (logged) where no such tool exists or it fails. The desktop keeps reading
// the file, so the caller must leave it in place.
using WallpaperSetterFunction = bool (*)(const std::string& imagePath);

// Tests record the request instead of changing the desktop; null puts the desktop tool back.
void SetWallpaperSetter(WallpaperSetterFunction setter);
bool SetDesktopWallpaper(const std::string& imagePath);

} // namespace plat
