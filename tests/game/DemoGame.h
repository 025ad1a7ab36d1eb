#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mv::graphics
{
class CRenderer;
}

namespace game
{
class CGameApplication;
class CGameWindow;
class CMainMenuWindow;
} // namespace game

namespace mv::gui
{
class CBaseWidget;
}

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
    // Builds the application, runs its Init and goes from the main menu into play (EnterPlay).
    bool Start();
    // Builds the application and runs its Init; the first tick makes the main menu the root.
    bool StartAtMenu();
    // From the main menu into play as a player does: clicks through the logos, waits for (or skips)
    // the intro video to where its buttons take presses, presses "play" and, for a new story, "ok" in
    // the difficulty window.
    bool EnterPlay();
    // Whether the last EnterPlay met the difficulty window (Play asks a player who chose none).
    bool AskedForDifficulty() const { return m_AskedForDifficulty; }
    // Pointer input at a point of the design space, straight to the input router: a move, and a
    // left click (move, press, release) within the current frame.
    void MoveMouse(int x, int y);
    void Click(int x, int y);
    // Each character typed (WM_CHAR).
    void Type(const std::u16string& text);
    // A click on the middle of a widget; false when it is null.
    bool ClickWidget(const mv::gui::CBaseWidget* widget);
    // Saves on quit, shuts down and destroys the application (nothing once it is gone).
    void Quit();
    // One frame of `ms` milliseconds of game time: input, time, the GUI's update.
    void Step(uint32_t ms);
    // Called after each Step with its milliseconds (a test that mixes the sound in step with it).
    void SetStepListener(std::function<void(uint32_t)> listener) { m_StepListener = std::move(listener); }
    // A new player meets the tutorial of level 1; suites that do not look at it play as a player
    // who skipped it at once (each frame ends a running tutorial), unless they keep it.
    void KeepTutorial() { m_KeepTutorial = true; }
    void StepFor(uint32_t ms, uint32_t frame = 20);
    // Frames of 20 ms until the level's scripts rest (six seconds of game time at most).
    void PlayUntilIdle();
    std::vector<uint32_t> Capture(uint32_t& width, uint32_t& height);
    // Two frames cleared to black with only `draw` in them (the first loads the textures it
    // draws); the second frame's pixels, 0xFFRRGGBB, top row first.
    std::vector<uint32_t> CaptureDrawing(const std::function<void(mv::graphics::CRenderer&)>& draw,
                                         uint32_t& width, uint32_t& height);
    // The colour of a frame drawn now at a point of the design space (0xFFRRGGBB; 0 outside the
    // window), as Capture and PixelAt give it: only the pixel itself is drawn and read back.
    uint32_t DrawnPixel(int x, int y);
    // The pixel of a whole-window capture at a point of the design space (the window may be
    // scaled and letterboxed); 0 outside the capture.
    uint32_t PixelAt(const std::vector<uint32_t>& pixels, uint32_t width, int x, int y);
    // A window message with the Windows numbers, as the host receives it.
    void SendMessage(uint32_t message, uint32_t wParam, int32_t lParam);
    // As a player's mouse: through the host's window messages, at the window pixel over the design
    // point (x, y); the click moves there, the left button goes down and up, and one frame of `ms`
    // runs after each of the three messages.
    void PlayerClick(int x, int y, uint32_t ms = 20);
    void PlayerMove(int x, int y);
    // The releases of the left button sent so far.
    int Releases() const { return m_Releases; }
    // The game stands still from the end of the frame that follows the left button's release number
    // `release` (as Releases counts them): later frames and messages are not played, as if the
    // player had left at once after that click, until Thaw. A move played on meanwhile is lost.
    void FreezeAfterRelease(int release) { m_FreezeAfter = release; }
    bool IsFrozen() const { return m_Frozen; }
    // Input that came while the game stood still (0: none).
    int InputWhileFrozen() const { return m_InputWhileFrozen; }
    void Thaw();
    // The cursor the game draws stands where the system reports the pointer, which a headless run
    // never moves: from now on the player's moves (and clicks) move the reported pointer too, and each
    // frame shows the cursor it asked for, so that captures show the cursor where the player points.
    void PointWithDrawnCursor();
    // The window pixel over a design point, packed as a mouse message's lParam.
    int32_t WindowPoint(int x, int y) const;

    game::CGameApplication& App() { return *m_App; }
    game::CGameWindow* Window() const;
    game::CMainMenuWindow* MainMenu() const;
    std::string SavesFile(const std::string& name) const;
    const std::filesystem::path& PlayerFolder() const { return m_Player; }

private:
    CTempDir m_Dir;
    std::filesystem::path m_Player;
    std::string m_OldFolder;
    std::unique_ptr<game::CGameApplication> m_App;
    // The reading the steps give the time system: it moves only by the steps' milliseconds.
    double m_Time = 0.0;
    std::function<void(uint32_t)> m_StepListener;
    bool m_KeepTutorial = false;
    bool m_AskedForDifficulty = false;
    int m_Releases = 0;
    int m_FreezeAfter = 0;
    bool m_Frozen = false;
    int m_InputWhileFrozen = 0;
    bool m_MovesSystemPointer = false;
};

// A started game's cottage hall, where the crank is used on the grand clock as a player uses it:
// the answer that ends level 1 begins.
void UseTheCrankOnTheGrandClock(CDemoGame& game);

// Whether the window plays the level of that name.
bool IsLevel(const game::CGameWindow& window, const char* name);

// A fresh game in the player's folder that uses the crank on the grand clock and quits 1.5 s into
// its answer, still in level 1: the save its quit writes holds the answer part-way. False where the
// game did not start or had left level 1 by then.
bool QuitInTheCranksAnswer(const std::filesystem::path& player);

} // namespace mvtest
