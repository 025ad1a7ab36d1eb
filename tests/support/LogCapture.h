#pragma once

#include "tests/support/TempDir.h"

#include <string>

namespace mvtest
{

// Opens the engine log in a fresh folder for as long as the object lives, so a test can read the
// lines its code wrote.
class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    std::string Text() const;

private:
    CTempDir m_Dir;
};

} // namespace mvtest
