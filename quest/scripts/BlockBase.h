#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{
class CScene;
class CStateBuffer;
class CStateReader;
struct SBlockRecord;
struct SCommandNode;
} // namespace qe

namespace qe::scripts
{

class CCommandBase;
class CSceneScripts;

// One node of a scene's script graph. A block waits for the blocks listed as its inputs, fires
// (runs commands or opens a minigame) and, once complete, signals the blocks that list it (its
// outputs). Running commands count the block busy; each block ends exactly the busy counts it
// began, so the level's count cannot drift. While its command has done nothing but wait (a pause
// before its line), the block also counts as pacing: it has not begun to change the game.
class CBlockBase
{
public:
    CBlockBase(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);
    virtual ~CBlockBase();
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;

    // Per frame: advances the running command; a block loaded held takes its commands up again
    // first, once the loaded level runs.
    virtual void Update();
    // The game is being left: the running command ends at once what only takes time (as a skip
    // does). True when the block finished something by it.
    virtual bool SkipCommand();
    virtual void Start() = 0;
    virtual void Reset() = 0;
    virtual void Execute() = 0;
    // An input has completed; while a saved state is restored nothing may fire.
    virtual void OnInputSignalled(CBlockBase& source, bool restoring) = 0;
    virtual void Block() = 0;
    virtual void Unblock() = 0;
    // Groups and cycles find their members among all blocks of the level.
    virtual void LinkMembers(const std::vector<CBlockBase*>& blocks);

    // The guids of this block's inputs (all of its record's guid lists), each once, in ascending order.
    std::vector<int64_t> InputGuids() const;
    // The state byte. Saved while the game is left, a block still running its commands (held by
    // a level's end, which waits for the player, or by a film that may not be skipped) keeps in
    // its high bits (each kind's own, above the bits of its state) the step it is at, to take it
    // up again from there.
    void SaveState(CStateBuffer& buffer) const;
    bool LoadState(CStateReader& reader);
    // Logs each of the block's commands that close a level at a step past the ones its state byte
    // can hold: left there, the block would go on from its first closing command.
    void CheckHeldSteps() const;
    // The game is being left: the step the block is at now, past what ended in this frame, is the
    // one it is taken up again from, unless what it runs while the game is left changes the game
    // past it.
    void NoteLeaveStep();

    void SetOutputs(std::vector<CBlockBase*> outputs) { m_Outputs = std::move(outputs); }
    const std::vector<CBlockBase*>& GetOutputs() const { return m_Outputs; }
    void SignalOutputs(bool restoring);

    int64_t GetGuid() const;
    const char* GetIdText() const;
    CScene* GetScene() const;
    CSceneScripts* GetSceneScripts() const { return m_SceneScripts; }
    const SBlockRecord& GetRecord() const { return m_Record; }
    void* GetHostContext() const { return m_HostContext; }
    uint8_t GetState() const { return m_State; }
    bool IsRunningCommand() const { return m_Command != nullptr; }

protected:
    bool HasState(uint8_t bits) const { return (m_State & bits) != 0; }
    void SetState(uint8_t bits, bool on);
    void SetStateByte(uint8_t state) { m_State = state; }

    // Creates the tree's command and runs it; false (nothing running, not busy) when the command
    // factory made none or the first step is the tree's end. A command finished at creation
    // completes at once.
    bool RunCommand(const SCommandNode& tree, bool countBusy = true, size_t firstStep = 0);
    void UpdateCommand();
    // A command of this block has finished (and is gone); its busy count ends after this.
    virtual void OnCommandFinished() {}
    // After the state byte was loaded: complete blocks signal their outputs again.
    virtual void OnStateLoaded() {}
    // Whether the running commands are the ones a load can take up again (Resume).
    virtual bool IsResumable() const { return false; }
    // Runs the commands again from the saved step (HeldStepIn tells where in a tree).
    virtual void Resume(int) {}
    // Loaded held: the block waits for its first frame to take its commands up again.
    bool IsHeld() const { return m_ResumeStep >= 0; }
    // The lowest bit of the step kept in the state byte; the kind's own bits lie below it.
    virtual int GetStepShift() const { return 3; }
    // The trees of commands the block may be held in, for the load-time check.
    virtual std::vector<const SCommandNode*> GetHeldTrees() const;
    // Where the held commands of `tree` go on: the saved step when the command there may run
    // again (it only speaks, sounds, shows a film or waits) or closes; otherwise the quest changed
    // since the save and the block goes on from the tree's first closing command, so that what ends
    // the level still does, or, without one, from the tree's end.
    size_t HeldStepIn(const SCommandNode& tree, int savedStep) const;
    // Whether the saved step falls on a command of the tree that may run again or closes.
    static bool FitsStep(const SCommandNode& tree, int savedStep);
    // The count of the tree's steps: a tree of one command has one.
    static size_t StepCount(const SCommandNode& tree);
    // The command at the step: the sequence's child, or the tree itself.
    static const SCommandNode& StepNode(const SCommandNode& tree, size_t step);

    void BeginBusy();
    void EndBusy();

private:
    void FinishCommand();
    // The step field of the state byte: 0 none, the step plus one, or all ones for a step past
    // the ones it can hold.
    uint8_t HeldStepBits() const;
    // A command that went on: finished, or still pacing or acting.
    void SettleCommand();
    void SetPacing(bool pacing);

    std::vector<CBlockBase*> m_Outputs;
    CSceneScripts* m_SceneScripts;
    void* m_HostContext;
    const SBlockRecord& m_Record;
    std::unique_ptr<CCommandBase> m_Command;
    bool m_CommandCountsBusy = false;
    bool m_Pacing = false;
    int m_BusyBegun = 0;
    int m_LeaveStep = 0;
    int m_ResumeStep = -1;
    uint8_t m_State = 0;
};

} // namespace qe::scripts
