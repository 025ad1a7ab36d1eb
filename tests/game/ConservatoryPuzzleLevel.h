#pragma once

#include "core/Point.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qe
{
class CSceneObject;
}

namespace mvtest
{

// The conservatory's puzzles on a level of the tests' own: the puzzle's close-up "board" (at scale
// 1, so that its points are the design points) beside a scene "hall" to leave to, drawn on a
// headless screen whose plain textures give the pieces their shapes.
class CConservatoryPuzzleTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // Before Open: a texture of one colour.
    void AddTexture(const std::string& name, uint32_t width, uint32_t height, uint32_t colour);
    // The board's objects and one minigame block, activated on the first frame (before its Init).
    void Open(const std::string& objects, const std::string& minigame,
              const std::vector<std::pair<std::string, std::string>>& arguments,
              const char* size = "512 512");

    static std::string Image(const std::string& id, const std::string& texture, float x, float y, float w,
                             float h);
    static std::string Rectangle(const std::string& id, int x, int y, int w, int h);

    template <class T> T* PuzzleAs() const { return dynamic_cast<T*>(m_Level.Manager().GetLive(0)); }
    qe::CSceneObject* Object(const char* id) const;
    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(mv::core::CPoint(x, y)); }
    void Move(int x, int y) { m_Level.Manager().OnMouseMove(mv::core::CPoint(x, y)); }
    void Frames(int count, double ms = 20.0);
    // A press, then one frame of 20 ms.
    bool Click(int x, int y);
    static bool CursorLocked();
    static int Cursor();
    CMinigameFakeHost& Host() { return m_Level.Host(); }

    CMinigameGlScreen m_Screen;
    mutable CMinigameQuestLevel m_Level;
};

} // namespace mvtest
