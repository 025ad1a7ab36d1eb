#pragma once

#include "game/minigames/MinigameManager.h"
#include "game/shell/MinisceneView.h"
#include "quest/SceneView.h"
#include "tests/game/MinigameFakeHost.h"
#include "tests/game/MinigameTestClock.h"

#include <memory>
#include <string>

namespace qe
{
class CLevel;
class CScene;
} // namespace qe

namespace mvtest
{

// The sound a puzzle plays when it is solved.
constexpr const char* kCompletedSound = "gui_mini_game_completed";

// The id of a numbered object: Numbered("wheel_", 2) is "wheel_2".
std::string Numbered(const std::string& prefix, int index, const std::string& suffix = "");

// A level of the tests' own around the minigames: its quest built from XML, the fake game window,
// the minigame manager and the view on top, stepped frame by frame.
class CMinigameQuestLevel
{
public:
    CMinigameQuestLevel();
    ~CMinigameQuestLevel();
    CMinigameQuestLevel(const CMinigameQuestLevel&) = delete;
    CMinigameQuestLevel& operator=(const CMinigameQuestLevel&) = delete;

    // The scenes of a puzzle's room: "room" and an empty "hall".
    static const char* const kRoomScenes;

    // `scenes` and `content` are the Structure's scene elements and the scene_content elements of
    // one level "test_level". A level built before goes first, with its minigames: the quest it
    // points into is replaced.
    bool Build(const std::string& scenes, const std::string& content);
    // A level of kRoomScenes whose room holds `objects` and the minigame block "p1" opening `name`
    // with `arguments`; the room comes on top (no frame runs).
    bool BuildPuzzleRoom(const std::string& objects, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& arguments);
    // The scene comes on top: the view shows it and the manager hears of it.
    void Show(const char* scene);
    // The same, placed on the screen as the game places a close-up (CloseUpView).
    void ShowAsCloseUp(const char* scene);
    // One frame of `ms`: the scripts, then the minigames.
    void Frame(double ms = 16.0);

    qe::CLevel& Level() { return *m_Level; }
    qe::CScene* Scene(const char* name) const;
    game::CMinigameManager& Manager() { return m_Manager; }
    CMinigameFakeHost& Host() { return m_Host; }
    qe::CSceneView& View() { return m_View; }
    game::CMinisceneView& CloseUpView() { return m_CloseUpView; }
    CMinigameTestClock& Clock() { return m_Clock; }

    // The last `length` letters or digits of an object's id, for a guid of its own (a guid keeps eleven).
    static std::string IdLetters(const std::string& id, size_t length);
    // A square area object's XML: its id and guid, its top-left corner and side in scene units.
    static std::string SquareArea(const std::string& id, const std::string& guid, int x, int y, int size);
    // A minigame block's XML: id and guid, the registered name and (key, value) arguments.
    static std::string MinigameBlock(const std::string& guid, const std::string& name,
                                     const std::vector<std::pair<std::string, std::string>>& arguments);

private:
    CMinigameFakeHost m_Host;
    CMinigameTestClock m_Clock;
    game::CMinigameManager m_Manager;
    qe::CSceneView m_View;
    game::CMinisceneView m_CloseUpView;
    std::unique_ptr<qe::CLevel> m_Level;
};

} // namespace mvtest
