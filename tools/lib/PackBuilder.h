#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace mvtools
{

// Makes resource packs: a sorted directory of capacity-112 names with their hashes, each file's
// data preceded by its size word (the format CPackFile reads).
class CPackBuilder
{
public:
    // Adds or replaces a file; false (see GetError) for a name that is empty or longer than 111
    // bytes.
    bool Add(const std::string& name, const std::string& bytes);
    // Adds every regular file below the folder, named by its path relative to the folder with
    // '/' between folders.
    bool AddFolder(const std::string& folder);

    size_t GetFileCount() const { return m_Files.size(); }
    // The whole pack; false when it would exceed 4 GiB.
    bool Build(std::string& pack) const;
    // Builds and writes the pack through a temporary file renamed into place.
    bool Write(const std::string& path) const;

    const std::string& GetError() const { return m_Error; }

private:
    bool Fail(const std::string& error) const;

    // Sorted as the directory must be: std::string compares as unsigned bytes.
    std::map<std::string, std::string> m_Files;
    mutable std::string m_Error;
};

} // namespace mvtools
