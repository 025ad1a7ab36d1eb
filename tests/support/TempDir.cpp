/*
 * Creates a uniquely named folder under the system temp directory and removes it with all it holds
 * on destruction; files are written into it by relative name.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

namespace mvtest
{

CTempDir::CTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mvtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
    // A forked child that inherits the object leaves the folder to the process that made it.
    m_Maker = getpid();
}

CTempDir::~CTempDir()
{
    if (getpid() != m_Maker)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string CTempDir::Write(const std::string& name, const std::string& bytes) const
{
    const auto path = m_Path / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // A missing file reads as an empty string.
    return s.str();
}

} // namespace mvtest
