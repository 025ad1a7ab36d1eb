/*
 * Builds each conservatory test's level as quest XML text. Open starts the 1366-wide screen,
 * registers the minigames, and writes the board scene with the given objects and one minigame
 * block beside an empty hall scene. It then shows the board and runs one frame so the puzzle is
 * live. Image and Rectangle make the object lines that Open takes. The cursor manager is one
 * shared instance, so TearDown unlocks it for the tests that follow.
 */
#include "tests/game/ConservatoryPuzzleLevel.h"

#include "game/minigames/RegisterMinigames.h"
#include "graphics/CursorManager.h"
#include "quest/Scene.h"

#include <cstdio>

namespace mvtest
{

namespace
{
std::string Number(float value)
{
    // %g writes 100.0f as 100 and 12.5f as 12.5, with no trailing zeros.
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}
} // namespace

void CConservatoryPuzzleTest::TearDown()
{
    mv::gui::CCursorManager::Instance().SetLocked(false);
}

void CConservatoryPuzzleTest::AddTexture(const std::string& name, uint32_t width, uint32_t height,
                                         uint32_t colour)
{
    m_Screen.AddTexture(name, width, height, {colour});
}

void CConservatoryPuzzleTest::Open(const std::string& objects, const std::string& minigame,
                                   const std::vector<std::pair<std::string, std::string>>& arguments,
                                   const char* size)
{
    ASSERT_TRUE(m_Screen.Start(1366));
    game::RegisterMinigames();
    // The board's guid s1 ties it to the first scene_content and the hall's s2 to the second. The
    // size argument sets the board only; the hall is fixed at 1366 x 768.
    const std::string scenes = std::string("<scene id=\"board\" guid=\"s1\" flags=\"2\" size=\"") + size +
                               "\"/>\n<scene id=\"hall\" guid=\"s2\" flags=\"1\" size=\"1366 768\"/>\n";
    const std::string content = "<scene_content guid=\"s1\"><objects>\n" + objects + "</objects><scripts>" +
                                CMinigameQuestLevel::MinigameBlock("p1", minigame, arguments) +
                                "</scripts></scene_content>\n<scene_content guid=\"s2\"><objects/><scripts/>"
                                "</scene_content>\n";
    ASSERT_TRUE(m_Level.Build(scenes, content));
    m_Level.Show("board");
    // The minigame becomes live on this first frame. The check below fails the test and returns
    // from Open if no puzzle was made.
    m_Level.Frame();
    ASSERT_NE(m_Level.Manager().GetLive(0), nullptr);
}

std::string CConservatoryPuzzleTest::Image(const std::string& id, const std::string& texture, float x,
                                           float y, float w, float h)
{
    return "<image id=\"" + id + "\" guid=\"" + id + "\" image_id=\"" + texture +
           "\" color=\"#255 255 255 255\" offset=\"" + Number(x) + " " + Number(y) + "\" size=\"" +
           Number(w) + " " + Number(h) + "\"/>\n";
}

std::string CConservatoryPuzzleTest::Rectangle(const std::string& id, int x, int y, int w, int h)
{
    // Corners go round from (x, y): Rectangle("a", 10, 20, 30, 40) gives 10 20, 40 20, 40 60, 10
    // 60.
    const auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + id + "\">" + point(x, y) + point(x + w, y) +
           point(x + w, y + h) + point(x, y + h) + "</area>\n";
}

qe::CSceneObject* CConservatoryPuzzleTest::Object(const char* id) const
{
    return m_Level.Scene("board")->FindObject(id);
}

void CConservatoryPuzzleTest::Frames(int count, double ms)
{
    for (int i = 0; i < count; ++i)
        m_Level.Frame(ms);
}

bool CConservatoryPuzzleTest::Click(int x, int y)
{
    // The move comes first, so the manager sees the pointer over the point before the press.
    Move(x, y);
    const bool handled = Press(x, y);
    m_Level.Frame(20.0);
    return handled;
}

bool CConservatoryPuzzleTest::CursorLocked()
{
    return mv::gui::CCursorManager::Instance().IsLocked();
}

int CConservatoryPuzzleTest::Cursor()
{
    return mv::gui::CCursorManager::Instance().GetCursor();
}

} // namespace mvtest
