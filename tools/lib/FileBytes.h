#pragma once

#include <string>

namespace mvtools
{

// A whole file's bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// The bytes as the whole file; false when it cannot be written completely.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace mvtools
