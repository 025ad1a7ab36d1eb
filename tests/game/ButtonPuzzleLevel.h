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

// One puzzle of presses and timed flips in a room of the tests' own: the GL screen with its art
// (the opaque square texture "square"), the room's objects, clips from the clip library, the
// puzzle's sounds recorded by name, and the fake game window around the minigame manager.
class CButtonPuzzleLevel
{
public:
    CButtonPuzzleLevel();
    ~CButtonPuzzleLevel();
    CButtonPuzzleLevel(const CButtonPuzzleLevel&) = delete;
    CButtonPuzzleLevel& operator=(const CButtonPuzzleLevel&) = delete;

    // Clips of the clip library, each its file's root element; before Start.
    void AddClips(const std::vector<std::string>& clips) { m_Clips = clips; }
    // The room "room" with `objects`, opening the minigame `name` with `arguments`; it comes on
    // top and one frame runs.
    bool Start(const std::string& objects, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& arguments);

    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(mv::core::CPoint(x, y)); }
    bool Move(int x, int y) { return m_Level.Manager().OnMouseMove(mv::core::CPoint(x, y)); }
    void Frame(double ms = 16.0) { m_Level.Frame(ms); }
    void Frames(int count, double ms = 16.0);
    // The room drawn; the pixels read back.
    const std::vector<uint32_t>& Draw();

    // A child of a group as "group/child".
    qe::CSceneObject* Object(const char* id) const;
    bool Hidden(const char* id) const;
    // How often the puzzle played the sound since the start or the last ClearSounds.
    int Plays(const std::string& sound) { return Host().CountSound(sound); }
    void ClearSounds() { Host().m_Sounds.clear(); }
    // The live minigame of the room as its class; null once it is gone.
    template <typename T> T* Puzzle() { return dynamic_cast<T*>(m_Level.Manager().GetLive(0)); }
    bool Gone() { return m_Level.Manager().GetLiveCount() == 0; }
    int Cursor() const;

    CMinigameQuestLevel& Level() { return m_Level; }
    CMinigameFakeHost& Host() { return m_Level.Host(); }

    // An image of the square texture, `size` units wide, its top left at (x, y); flags as the quest data
    // gives them.
    static std::string Image(const std::string& id, int x, int y, int size, int flags = 0);
    // A guid of its own for the object `id`.
    static std::string Guid(const std::string& id);
    static std::string Area(const std::string& id, int x, int y, int size);

private:
    CMinigameGlScreen m_Screen;
    std::vector<std::string> m_Clips;
    CMinigameQuestLevel m_Level;
};

} // namespace mvtest
