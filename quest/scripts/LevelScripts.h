#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe
{
class CLevel;
class CScene;
class CStateBuffer;
class CStateReader;
struct SLevelScriptRecord;
} // namespace qe

namespace qe::scripts
{

class CSceneScripts;

// The script runtime of a level: the scene scripts with their blocks wired into one graph, driven
// every frame, with the count of blocks that are busy running commands or a minigame, and of those
// the ones whose command only paces so far (a wait before a line): the others act.
class CLevelScripts
{
public:
    // The runtime of the record for the level; null, with a log line, when a scene script record
    // names a scene the level lacks.
    static std::unique_ptr<CLevelScripts> Create(const SLevelScriptRecord& record, CLevel* level,
                                                 void* hostContext);
    ~CLevelScripts();
    CLevelScripts(const CLevelScripts&) = delete;
    CLevelScripts& operator=(const CLevelScripts&) = delete;

    void Start();
    // Starts first when not started.
    void Update();
    bool IsStarted() const { return m_Started; }

    void BeginBusy();
    // When no block acts any more the level's owner is asked for a snapshot; the count never goes
    // below 0.
    void EndBusy();
    // A busy block's command only paces (true) or acts again (false).
    void SetPacing(bool pacing);
    bool IsBusy() const { return m_Busy > 0; }
    int GetBusyCount() const { return m_Busy; }
    // A block is in the middle of its commands: a snapshot now could restore it half-run, and the
    // player's clicks wait. A block that only paces has not begun: restored, it starts again.
    bool IsActing() const { return m_Busy > m_Pacing; }
    // The game is being left: the running commands skip what only takes time, pass after pass, as
    // finished blocks start the blocks that wait for them, until the level rests or nothing more
    // ends (a command that waits for a cutscene). Busy counts end as in play, so the level's owner
    // takes its snapshots as blocks finish.
    void RunToRest();
    // While the game is left, a snapshot keeps the step of each block still running its commands
    // (one held by what ends the level), to take it up again from there: the step it is at now, or
    // a later one when what runs while the game is left changes the game past it.
    void BeginLeaving();
    void EndLeaving() { m_Leaving = false; }
    bool IsLeaving() const { return m_Leaving; }

    void SaveState(CStateBuffer& buffer) const;
    // Each scene's scripts are known by the scene's guid: those the save lacks keep their state,
    // saved ones of a scene the level no longer has are passed over.
    bool LoadState(CStateReader& reader);
    // Whether the bytes from the reader's position to its end are the saved state of a level's
    // scripts, whichever they are, and the guids of the scenes it holds scripts of; the reader is
    // moved on. When the scenes' scripts read but the held places after them do not, `heldProblem`
    // (when given) tells what is wrong with them.
    static bool ReadSavedScenes(CStateReader& reader, std::vector<int64_t>& scenes,
                                std::string* heldProblem = nullptr);
    // The scenes' scripts, then each block's held place (see BlockBase), which a save of an earlier
    // game lacks (the top bit of the scene count tells of them) or keeps as a word alone (its tag
    // tells).
    uint32_t GetStateSize() const;
    uint32_t GetBlockCount() const { return m_BlockCount; }
    CScene* FindScene(const char* name) const;
    CLevel* GetLevel() const { return m_Level; }
    const std::vector<std::unique_ptr<CSceneScripts>>& GetSceneScripts() const { return m_SceneScripts; }

    // Steps from the start scene through available exits, the first step into `firstScene`, to the
    // nearest scene where the item has an available action; 2147483647 when none.
    int SceneDistance(const CSceneScripts* start, const char* firstScene, const char* item);

private:
    CLevelScripts(CLevel* level, uint32_t blockCount);
    bool Build(const SLevelScriptRecord& record, void* hostContext);
    void Link();
    uint32_t CountBlocks() const;
    // The block count of the saved scene scripts at the reader's position; 0 when cut short.
    static uint32_t SavedBlockCount(const CStateReader& reader);
    // Whether the bytes from the reader's position to its end are the held places of `blocks` blocks,
    // in either layout, each length within them; where they are not, `problem` (when given) tells why.
    static bool IsHeldPlaces(const CStateReader& reader, uint32_t blocks, std::string* problem = nullptr);
    // Reads the held places of the `blocks` saved blocks; false, logged, when they are damaged.
    bool LoadHeldPlaces(CStateReader& reader, uint32_t blocks);
    void Search(const char* sceneName, int depth, const char* item);
    int IndexOf(const CSceneScripts* scripts) const;

    CLevel* m_Level;
    std::vector<std::unique_ptr<CSceneScripts>> m_SceneScripts;
    int m_BestDepth = 0;
    std::vector<uint8_t> m_PathMarks;
    bool m_Started = false;
    bool m_Leaving = false;
    uint32_t m_BlockCount;
    int m_Busy = 0;
    int m_Pacing = 0;
};

} // namespace qe::scripts
