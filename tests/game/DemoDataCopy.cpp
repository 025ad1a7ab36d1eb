/*
 * Mirrors the demo data folder into a temporary folder through symlinks, writing chosen files anew
 * or leaving them out, and points MV_TEST_TOOLS_DIR at the copy until destruction restores it.
 */
#include "tests/game/DemoDataCopy.h"

#include <cstdlib>
#include <filesystem>

namespace mvtest
{

std::string DemoDataFolder()
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    return tools ? tools : "";
}

CDemoDataCopy::CDemoDataCopy(const std::map<std::string, std::string>& replaced) : m_Old(DemoDataFolder())
{
    namespace fs = std::filesystem;
    const fs::path source = fs::absolute(m_Old);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
    {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), source);
        // Generic form uses forward slashes, so keys such as "properties/quest.xml" match.
        if (replaced.count(relative.generic_string()) != 0)
            continue;
        fs::create_directories((m_Dir.Path() / relative).parent_path());
        fs::create_symlink(entry.path(), m_Dir.Path() / relative);
    }
    for (const auto& [name, bytes] : replaced)
    {
        // A name given kLeftOut is neither linked nor written, so the copy lacks that file.
        if (bytes != kLeftOut)
            m_Dir.Write(name, bytes);
    }
    setenv("MV_TEST_TOOLS_DIR", m_Dir.Path().c_str(), 1);
}

CDemoDataCopy::~CDemoDataCopy()
{
    // m_Old holds the folder as read when constructed.
    setenv("MV_TEST_TOOLS_DIR", m_Old.c_str(), 1);
}

} // namespace mvtest
