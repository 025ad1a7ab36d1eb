#pragma once

#include <string>

namespace plat
{

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share. Not created here. Empty when no home folder is known.
std::string GetAppDataFolder();

// The folder for this session's runtime files (locks, sockets): $XDG_RUNTIME_DIR when it is an
// absolute path to a folder, else the application-data folder.
std::string GetRuntimeFolder();

// Creates the folder with every missing parent, each new one readable by its owner only (0700);
// folders that exist keep their rights. True when the path is a folder afterwards.
bool CreateDirectoryPrivate(const std::string& path);

} // namespace plat
