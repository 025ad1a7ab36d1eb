#pragma once

#include "tests/support/TempDir.h"

#include <string>

namespace mvtest
{

// A test's own application folders: its temporary folder becomes the working folder (where the
// data is read), with the user-data folder in "data" and the runtime folder in "run" below it, and
// the file system starts afresh. Leaving (at the latest when the object goes) drops the file system
// and restores the working folder.
class CAppFolder
{
public:
    CAppFolder() = default;
    ~CAppFolder();
    CAppFolder(const CAppFolder&) = delete;
    CAppFolder& operator=(const CAppFolder&) = delete;

    bool Enter();
    void Leave();
    const CTempDir& Dir() const { return m_Dir; }

private:
    CTempDir m_Dir;
    std::string m_OldFolder;
    bool m_Entered = false;
};

} // namespace mvtest
