#pragma once

#include "core/FileSystem.h"

#include <string>

namespace mv::core
{

// The data path with every '\' taken as '/'.
std::string NormalizeDataPath(const std::string& path);

// The disk path of a data path: the path itself when it exists with its exact case, else the path
// whose missing components are replaced by the first case-insensitive match (ASCII letters) in
// their folder, in name order, because data authored on case-insensitive systems may differ in
// case. False when no such path exists.
bool ResolveDataPath(const std::string& path, std::string& resolved);

// ResolveDataPath for a file that can be read whole: a regular file of 1 byte to 4 GiB. An empty
// file cannot be mapped, so it counts as missing.
bool FindDataFile(const std::string& path, std::string& resolved);

// Calls back with "<folder>/<name>" for every file directly in the folder (not its subfolders),
// in name order. "/" is appended to the folder unless it ends in one.
void EnumerateFolder(const char* folder, EnumerateCallback callback, void* user);

} // namespace mv::core
