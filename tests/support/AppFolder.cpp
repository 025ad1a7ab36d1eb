/*
 * Moves the process into the test's temporary folder with the XDG data and runtime variables below
 * it, and drops the file system instance on both entering and leaving so its next use starts
 * afresh.
 */
#include "tests/support/AppFolder.h"

#include "core/FileSystem.h"
#include "platform/FileOps.h"

#include <cstdlib>
#include <filesystem>

namespace mvtest
{

CAppFolder::~CAppFolder()
{
    Leave();
}

bool CAppFolder::Enter()
{
    // On failure m_Entered stays false, so Leave does nothing.
    if (!plat::GetCurrentFolder(m_OldFolder) || !plat::SetCurrentFolder(m_Dir.Path().string()))
        return false;
    m_Entered = true;
    std::filesystem::create_directories(m_Dir.Path() / "run");
    setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_Dir.Path() / "run").c_str(), 1);
    mv::core::CFileSystem::DestroyInstance();
    return true;
}

void CAppFolder::Leave()
{
    if (!m_Entered)
        return;
    m_Entered = false;
    mv::core::CFileSystem::DestroyInstance();
    plat::SetCurrentFolder(m_OldFolder);
}

} // namespace mvtest
