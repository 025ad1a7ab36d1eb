/*
 * Sets up puzzle tests. StartScreen runs first: it starts the screen with tile and button textures
 * and registers the minigames. StartPuzzle then builds the room, runs one frame and returns the
 * minigame live at index 0.
 */
#include "tests/game/PuzzleRoomTest.h"

#include "game/minigames/RegisterMinigames.h"
#include "graphics/CursorManager.h"

namespace mvtest
{

void CPuzzleRoomTest::StartScreen(uint32_t tile)
{
    m_Screen.AddTexture("tile", tile, tile, {0xFF808080u});
    m_Screen.AddTexture("windows_button_minigame", 120, 40, {0xFF808080u});
    ASSERT_TRUE(m_Screen.Start(1366));
    game::RegisterMinigames();
    mv::gui::CCursorManager::Instance().SetLocked(false);
}

game::CMinigame* CPuzzleRoomTest::StartPuzzle(const char* name, const std::string& objects,
                                              const Arguments& arguments)
{
    EXPECT_TRUE(m_Level.BuildPuzzleRoom(objects, name, arguments));
    // Sounds are cleared before the frame, so only sounds from the first frame on remain.
    Host().m_Sounds.clear();
    m_Level.Frame();
    return m_Level.Manager().GetLive(0);
}

} // namespace mvtest
