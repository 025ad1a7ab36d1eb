#pragma once

#include "tests/support/TempDir.h"

#include <map>
#include <string>

namespace mvtest
{

// The demo data folder the build leaves beside the test programs.
std::string DemoDataFolder();

// The demo data as the build leaves it, every file linked into a temporary folder except those
// given, which are written with the given bytes, or left out where the bytes are kLeftOut; the
// games made while it lives run on the copy.
class CDemoDataCopy
{
public:
    static constexpr const char* kLeftOut = "(left out)";

    explicit CDemoDataCopy(const std::map<std::string, std::string>& replaced);
    ~CDemoDataCopy();
    CDemoDataCopy(const CDemoDataCopy&) = delete;
    CDemoDataCopy& operator=(const CDemoDataCopy&) = delete;

private:
    std::string m_Old;
    CTempDir m_Dir;
};

} // namespace mvtest
