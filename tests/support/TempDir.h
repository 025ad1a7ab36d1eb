#pragma once

#include <filesystem>
#include <string>

namespace mvtest
{

// A fresh folder for one test, removed when the object goes. ctest runs test cases in parallel
// processes, so fixtures never share a path. A forked child that ends through exit() runs the
// destructors of the folders its parent still uses, so only the process that made a folder removes it.
class CTempDir
{
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }
    // Writes `bytes` to the file `name` (folders created as needed) and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path m_Path;
    int m_Maker = 0;
};

std::string ReadFileBytes(const std::string& path);

} // namespace mvtest
