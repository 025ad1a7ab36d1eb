#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

// Use an item (or nothing) on an object: the correct commands run once, when the block's
// conditions are met and the right item is used; the incorrect commands and the command sets
// react to other tries and leave the block as it was.
class CActionBlock : public CBlockBase
{
public:
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kBlocked = 2;
    // The incorrect commands or a command set run (a reaction, not the action itself).
    static constexpr uint8_t kReacting = 4;

    CActionBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override;
    void Reset() override;
    void Execute() override;
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override;
    void Unblock() override;

    // The three click tests, tried in this order over all actions of a scene.
    bool TryExact(const CSceneObject& object, const char* item);
    bool TryIncorrect(const CSceneObject& object, const char* item);
    bool TryCommandSet(const CSceneObject& object, const char* item);

    // The scene's working object the action is on, or null.
    CSceneObject* GetObject() const;
    const char* GetActiveObjectName() const;
    bool IsIgnoredByHint() const;
    bool IsDone() const { return HasState(kDone); }
    bool CanRun() const;
    bool IsAvailable() const;

protected:
    void OnCommandFinished() override;
    void OnStateLoaded() override;
    bool IsResumable() const override { return m_CorrectRunning || HasState(kReacting); }
    // A save taken while the correct commands ran (the game was left in them) goes on with them; a
    // reaction goes on with the reaction that ran (an earlier save, which does not tell, with the
    // first whose commands fit the saved step).
    void Resume(const SHeldPlace& place) override;
    std::vector<const SCommandNode*> GetHeldTrees() const override;

private:
    bool Matches(const CSceneObject& object) const;
    std::vector<const SCommandNode*> GetReactions() const;
    void ResumeCorrect(const SHeldPlace& place);
    void React(const SCommandNode& tree);
    void ReportAvailability();

    CInputSet m_Conditions;
    CInputSet m_Unblocks;
    bool m_CorrectRunStarted = false;
    bool m_CorrectRunning = false;
};

} // namespace qe::scripts
