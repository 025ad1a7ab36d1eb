#pragma once

#include "core/Point.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include <string>
#include <utility>
#include <vector>

namespace qe
{
class CSceneObject;
}

namespace mvtest
{

// One turning puzzle in a room of the tests' own, stepped as the game steps a frame: the scripts,
// the scene's objects, then the minigames. Its clips are one square moving right as its time runs,
// so the square's x tells the time a clip shows.
class CTurningPuzzleRoom
{
public:
    CTurningPuzzleRoom();
    ~CTurningPuzzleRoom();
    CTurningPuzzleRoom(const CTurningPuzzleRoom&) = delete;
    CTurningPuzzleRoom& operator=(const CTurningPuzzleRoom&) = delete;

    // A clip of the clip library whose one-shot timeline lasts `ms`; before Start.
    void AddClip(const std::string& id, int ms);
    // The room "room" with `objects`, opening the minigame `name` with `arguments`; it comes on
    // top and one frame runs.
    bool Start(const std::string& objects, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& arguments);

    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(mv::core::CPoint(x, y)); }
    bool Move(int x, int y) { return m_Level.Manager().OnMouseMove(mv::core::CPoint(x, y)); }
    void Frame(double ms = 16.0);
    void Frames(int count, double ms = 16.0);

    qe::CSceneObject* Object(const char* id) const;
    // The time the clip object shows.
    int ClipTime(const char* id) const;
    float Angle(const char* id) const;
    int Plays(const std::string& sound) { return Host().CountSound(sound); }
    int Cursor() const;
    template <typename T> T* Puzzle() { return dynamic_cast<T*>(m_Level.Manager().GetLive(0)); }
    bool Gone() { return m_Level.Manager().GetLiveCount() == 0; }

    CMinigameQuestLevel& Level() { return m_Level; }
    CMinigameFakeHost& Host() { return m_Level.Host(); }

    static std::string ClipObject(const std::string& id, const std::string& clip, int x, int y);
    static std::string Image(const std::string& id, int x, int y, int size);
    static std::string Area(const std::string& id, int x, int y, int size);

private:
    static std::string Guid(char kind, const std::string& id);

    CMinigameGlScreen m_Screen;
    std::vector<std::string> m_Clips;
    CMinigameQuestLevel m_Level;
};

} // namespace mvtest
