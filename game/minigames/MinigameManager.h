#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CRenderer;
}
namespace qe
{
class CMinigameBase;
class CScene;
class CSceneView;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CMinigame;

// The game window's owner of the level's minigames: takes every minigame the factory creates,
// activates the ones of the scene shown, hands them frames and input, deletes them once their block
// is done, and keeps their part of the save game.
class CMinigameManager
{
public:
    static constexpr uint32_t kMaxLive = 50;
    static constexpr uint32_t kMaxActive = 5;

    // Installs itself as the minigame factory's create hook.
    CMinigameManager();
    ~CMinigameManager();
    CMinigameManager(const CMinigameManager&) = delete;
    CMinigameManager& operator=(const CMinigameManager&) = delete;

    static void OnMinigameCreated(const char* name, qe::CMinigameBase* minigame, void* context);
    // Takes ownership. A minigame beyond the 50th is kept aside with a log line (its block still
    // holds it) and is never updated, drawn or saved.
    void Add(const char* name, qe::CMinigameBase* minigame);
    void Activate(CMinigame* minigame, qe::CSceneView* view);
    // Another view came on top: the minigames of its scene become the active ones.
    void OnSceneChanged(qe::CSceneView* view);

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);
    bool OnMouseUp(const mv::core::CPoint& point);
    // Every active minigame hears that the pointer went to something drawn over them.
    void OnMouseLeave();
    // The game is being left: every live minigame ends the move it still plays (CMinigame::Settle),
    // whether its close-up is open or was closed while the move ran.
    void Settle();
    // Deletes the minigames whose block is done.
    void RemoveFinished();
    void Clear();

    bool HasActiveInScene(const qe::CScene* scene) const;
    // An active minigame of `scene` (of any scene when null) lives in a mini-scene.
    bool HasActiveInMiniscene(const qe::CScene* scene) const;

    // The live count, then each minigame's block guid and own record. False, with a log line, when a
    // record passes its 256 bytes or the buffer overruns: the snapshot must not be kept.
    bool Save(qe::CStateBuffer& buffer);
    // False when a guid matches no live minigame, there are more records than live minigames, or a
    // minigame refuses its record. Fewer records are accepted: the others begin afresh.
    bool Load(qe::CStateReader& reader);
    static uint32_t GetSaveSize();

    uint32_t GetLiveCount() const { return m_LiveCount; }
    uint32_t GetActiveCount() const { return m_ActiveCount; }
    CMinigame* GetLive(uint32_t index) const { return index < m_LiveCount ? m_Live[index] : nullptr; }

private:
    // Offers the mouse event to the active minigames until one takes it, then lets finished ones go.
    bool Offer(bool (CMinigame::*handler)(const mv::core::CPoint&), const mv::core::CPoint& point);
    void RemoveActive(CMinigame* minigame);
    bool SaveRecord(CMinigame& minigame, qe::CStateBuffer& buffer);
    CMinigame* FindByGuid(int64_t guid) const;

    CMinigame* m_Live[kMaxLive] = {};
    uint32_t m_LiveCount = 0;
    CMinigame* m_Active[kMaxActive] = {};
    uint32_t m_ActiveCount = 0;
    std::vector<std::unique_ptr<qe::CMinigameBase>> m_Refused;
};

} // namespace game
