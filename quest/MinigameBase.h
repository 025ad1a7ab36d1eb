#pragma once

#include <cstdint>

namespace qe
{

namespace scripts
{
class CMinigameBlock;
}

class CScene;
class CSceneObject;
struct SArgument;

// The base of every minigame: it reaches its arguments, its scene and its script block through
// the block that opened it.
class CMinigameBase
{
public:
    CMinigameBase() = default;
    virtual ~CMinigameBase();
    CMinigameBase(const CMinigameBase&) = delete;
    CMinigameBase& operator=(const CMinigameBase&) = delete;

    virtual void Init() = 0;
    // The puzzle is solved: the block completes at its next update.
    virtual void Complete();
    // The object the hint should point at for the held item, or null.
    virtual CSceneObject* GetHintTarget(const char* item);
    // Skip and cheat: put the puzzle into its solved state.
    virtual void Solve() = 0;
    // The block was loaded done, its minigame long gone, and the scene keeps only its objects'
    // flags: a minigame made for this alone lays the scene out as its solve left it, without
    // completing again. Nothing to lay out by default.
    virtual void LayOutSolved() {}
    virtual CSceneObject* GetCheatTarget();

    // The first argument record of the block, and their count.
    const SArgument* GetArguments() const;
    int GetArgumentCount() const;
    bool AreConditionsMet() const;
    void RunCommands();
    bool AreCommandsFinished() const;
    bool IsDone() const;
    const char* GetMinigameName() const;
    CScene* GetScene() const;
    // The block's scene is not a mini-scene.
    bool IsInMainScene() const;
    int64_t GetBlockGuid() const;
    void SetBlock(scripts::CMinigameBlock* block) { m_Block = block; }
    scripts::CMinigameBlock* GetBlock() const { return m_Block; }

private:
    scripts::CMinigameBlock* m_Block = nullptr;
};

} // namespace qe
