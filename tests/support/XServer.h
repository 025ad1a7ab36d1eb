#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <sys/types.h>

namespace mvtest
{

// An X server of the test's own (Xvfb) on a display number it picks itself, so that tests running
// side by side never share one; stopped when the object goes. Its fonts are those built into Xvfb,
// one of them also under the name a desktop's fixed font has, which SDL's message box asks for.
class CXServer
{
public:
    // The screen as Xvfb takes it, width x height x depth.
    explicit CXServer(const std::string& screen);
    ~CXServer();
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;

    // False when Xvfb is not installed or did not start.
    bool IsRunning() const { return !m_Display.empty(); }
    // ":" + its number, for DISPLAY.
    const std::string& Display() const { return m_Display; }

private:
    CTempDir m_Fonts;
    pid_t m_Server = -1;
    std::string m_Display;
};

} // namespace mvtest
