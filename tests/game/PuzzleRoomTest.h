#pragma once

#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game
{
class CMinigame;
}

namespace mvtest
{

// The fixture of a puzzle suite that plays one puzzle at a time in its room on top, through the
// minigame manager: the GL screen with a square texture "tile" and the frame's button art, and the
// tests' own level.
class CPuzzleRoomTest : public ::testing::Test
{
protected:
    using Arguments = std::vector<std::pair<std::string, std::string>>;

    // From the suite's SetUp: the screen with a "tile" texture `tile` units square, the registered
    // minigames and an unlocked cursor.
    void StartScreen(uint32_t tile);
    // The room with `objects` and the minigame `name` comes on top and one frame runs, the sounds
    // heard from the first frame on: the puzzle as its class.
    template <class T> T* Start(const char* name, const std::string& objects, const Arguments& arguments = {})
    {
        T* puzzle = dynamic_cast<T*>(StartPuzzle(name, objects, arguments));
        EXPECT_NE(puzzle, nullptr);
        return puzzle;
    }
    CMinigameFakeHost& Host() { return m_Level.Host(); }

    CMinigameGlScreen m_Screen;
    CMinigameQuestLevel m_Level;

private:
    game::CMinigame* StartPuzzle(const char* name, const std::string& objects, const Arguments& arguments);
};

} // namespace mvtest
