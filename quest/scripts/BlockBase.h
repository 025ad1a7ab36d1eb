#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

// Where a block loaded held goes on: the step it was at, the index among the block's held trees of
// the tree it ran (-1 when the save does not tell), and whether the step is the one it was at or
// only the lowest it may have been at (an earlier save's state byte could not hold a later step).
struct SHeldPlace
{
    int step = -1;
    int tree = -1;
    bool exact = true;
};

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
    // its high bits (each kind's own, above the bits of its state) the step it is at, as far as
    // they reach, to take it up again from there; its held place word keeps the step whole.
    void SaveState(CStateBuffer& buffer) const;
    bool LoadState(CStateReader& reader);
    // The held place's word of the level's held places (after the state bytes, which hold only a few
    // steps and not which tree ran): 0 when not held; else the step plus one in the low 12 bits (all
    // ones: past the steps it can hold) and the held tree's index in the 20 bits above them (all
    // ones: none).
    uint32_t GetHeldPlaceWord() const;
    // A save that has the word: a block its state byte holds takes its exact place from it.
    void LoadHeldPlaceWord(uint32_t word);
    // The most steps a tree may have, and the most trees a block may be held in, for a save to keep
    // where a block held in them stands.
    static constexpr uint32_t kMostHeldSteps = 0xFFE;
    static constexpr uint32_t kMostHeldTrees = 0xFFFFF;
    // Whether a save can keep the block of the record wherever it is held; otherwise `problem` says
    // why. The quest compiler refuses a quest with such a block.
    static bool HasHeldRoom(const SBlockRecord& record, std::string& problem);
    // Logs the block when a save cannot keep where it is held.
    void CheckHeldRoom() const;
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
    // factory made none. A command finished at creation completes at once.
    bool RunCommand(const SCommandNode& tree, bool countBusy = true);
    // Runs the held commands of `tree` again from where the block was held (HeldStepIn); false as
    // RunCommand, or when that is the tree's end. What had changed the game in the step it was held
    // in does not run again.
    bool TakeUp(const SCommandNode& tree, const SHeldPlace& place);
    // The tree the save says ran, among `trees` (the first of the block's held trees); without one,
    // the first whose commands fit the saved step, else the first of them, else null.
    static const SCommandNode* HeldTreeOf(const std::vector<const SCommandNode*>& trees,
                                          const SHeldPlace& place);
    void UpdateCommand();
    // A command of this block has finished (and is gone); its busy count ends after this.
    virtual void OnCommandFinished() {}
    // After the state byte was loaded: complete blocks signal their outputs again.
    virtual void OnStateLoaded() {}
    // Whether the running commands are the ones a load can take up again (Resume).
    virtual bool IsResumable() const { return false; }
    // Runs the commands again from the held place (TakeUp).
    virtual void Resume(const SHeldPlace&) {}
    // Loaded held: the block waits for its first frame to take its commands up again.
    bool IsHeld() const { return m_Resume.step >= 0; }
    // The lowest bit of the step kept in the state byte; the kind's own bits lie below it.
    virtual int GetStepShift() const { return 3; }
    // The trees of commands the block may be held in; the saved tree index is the place in this list.
    virtual std::vector<const SCommandNode*> GetHeldTrees() const;
    // Where the held commands of `tree` go on: the saved step when the command there may run again
    // (it only speaks, sounds, shows a film or waits, or, a parallel, has such a child) or closes;
    // otherwise the quest changed since the save, and the block goes on from the first closing
    // command at or after the saved step (so that what ends the level still does, once), without
    // one from the tree's last closing command, and without any from the tree's end.
    size_t HeldStepIn(const SCommandNode& tree, const SHeldPlace& place) const;
    // Whether the saved step falls on a command of the tree that may be taken up again.
    static bool FitsStep(const SCommandNode& tree, int savedStep);
    // The count of the tree's steps: a tree of one command has one.
    static size_t StepCount(const SCommandNode& tree);
    // The command at the step: the sequence's child, or the tree itself.
    static const SCommandNode& StepNode(const SCommandNode& tree, size_t step);

    void BeginBusy();
    void EndBusy();

private:
    void FinishCommand();
    bool StartCommand(const SCommandNode& tree, bool countBusy, size_t firstStep, bool takenUp);
    // The step the block is held at for a save, or -1.
    int HeldStep() const;
    // The index among the held trees of the tree the block is held in, or -1.
    int HeldTree() const;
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
    // The tree the running command was made of.
    const SCommandNode* m_CommandTree = nullptr;
    bool m_CommandCountsBusy = false;
    bool m_Pacing = false;
    int m_BusyBegun = 0;
    int m_LeaveStep = 0;
    SHeldPlace m_Resume;
    uint8_t m_State = 0;
};

} // namespace qe::scripts
