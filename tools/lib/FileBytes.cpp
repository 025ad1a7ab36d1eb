/*
 * Reads or writes a whole file as raw bytes, reporting success as a bool.
 */
#include "tools/lib/FileBytes.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace mvtools
{

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    // The input stream's state after the copy: false when the file never opened, and bytes then
    // ends empty.
    return bool(file);
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace mvtools
