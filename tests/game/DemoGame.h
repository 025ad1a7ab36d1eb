#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game
{
class CGameApplication;
class CGameWindow;
} // namespace game

namespace mvtest
{

// The real game application on the demo game's data (built beside the test programs), headless,
// with the player's folder in a fresh temporary folder. Frames are stepped with a fixed time step.
class CDemoGame
{
public:
    // The player's folder (user data) is `playerFolder`, or a fresh temporary folder.
    explicit CDemoGame(const std::filesystem::path& playerFolder = {});
    ~CDemoGame();
    CDemoGame(const CDemoGame&) = delete;
    CDemoGame& operator=(const CDemoGame&) = delete;

    // Writes "settings.xml" asking for a window, so the design space stays 1366 wide.
    void AskForWindow() const;
    // Builds the application and runs its Init; the first tick makes the game window the root.
    bool Start();
    // Saves on quit, shuts down and destroys the application.
    void Quit();
    // One frame of `ms` milliseconds of game time: input, time, the GUI's update.
    void Step(uint32_t ms);
    void StepFor(uint32_t ms, uint32_t frame = 20);
    // A window message with the Windows numbers, as the host receives it.
    void SendHostMessage(uint32_t message, uint32_t wParam, int32_t lParam);
    // The player's click at the design point (x, y): the mouse moves to the window pixel over it,
    // the left button goes down and up there, through the host, and a frame of `ms` runs after
    // each of the three messages.
    void ClickAt(int x, int y, uint32_t ms = 20);
    // The window pixel over a design point, packed as a mouse message's lParam.
    int32_t WindowPoint(int x, int y) const;
    std::vector<uint32_t> Capture(uint32_t& width, uint32_t& height);

    game::CGameApplication& App() { return *m_App; }
    game::CGameWindow* Window() const;
    std::string SavesFile(const std::string& name) const;
    const std::filesystem::path& PlayerFolder() const { return m_Player; }

private:
    CTempDir m_Dir;
    std::filesystem::path m_Player;
    std::string m_OldFolder;
    std::unique_ptr<game::CGameApplication> m_App;
    double m_Time = 0.0;
};

} // namespace mvtest
