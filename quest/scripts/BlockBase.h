#pragma once

#include "quest/scripts/HeldPlace.h"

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
    // ones: none). An earlier game's held places have only the word.
    uint32_t GetHeldPlaceWord() const;
    // The rest of the held place, which the word cannot hold: the tree by what it answers, the
    // closing commands that ran and where each running container stands (see HeldPlace), in the
    // block's own fixed count of bytes, so that the level's state keeps its size.
    std::vector<uint8_t> GetHeldPlaceBytes() const;
    uint32_t GetHeldPlaceSize() const { return m_HeldPlaceSize; }
    // A save that has the word (and, from this game on, the bytes): a block its state byte holds
    // takes its exact place from them. False when the bytes are damaged.
    bool LoadHeldPlace(uint32_t word, const std::vector<uint8_t>* bytes);
    // The most steps a tree's sequence may have, and the most trees a block may be held in, for a
    // save to keep where a block held in them stands.
    static constexpr uint32_t kMostHeldSteps = scripts::kMostHeldSteps;
    static constexpr uint32_t kMostHeldTrees = 0xFFFFF;
    // Whether a save can keep the block of the record wherever it is held; otherwise `problem` says
    // why. The quest compiler refuses a quest with such a block.
    static bool HasHeldRoom(const SBlockRecord& record, std::string& problem);
    // The bytes a save keeps of the place of a block of the record (past kMostHeldBytes: one more).
    static uint32_t HeldPlaceSizeOf(const SBlockRecord& record);
    // Logs the block when a save cannot keep where it is held.
    void CheckHeldRoom() const;
    // The game is being left: the running commands take in what ended in this frame and note where
    // they are, to be taken up again from there unless what runs while the game is left changes the
    // game past it.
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
    // Runs the held commands of `tree` again from where the block was held; false as RunCommand,
    // or when that is the tree's end. What had changed the game does not run again. When the saved
    // place no longer fits the tree (the quest changed since the save), see MakeTakenUp.
    bool TakeUp(const SCommandNode& tree, const SHeldPlace& place);
    // The tree the save says ran, among `trees` (the first of the block's held trees): the one that
    // answers the same item (or, from an earlier save, the one at the saved index); without either,
    // the first whose commands fit the saved place, else the first of them; null (logged) when the
    // save names a tree the block no longer has: the block goes on as if its commands had ended.
    const SCommandNode* HeldTreeOf(const std::vector<const SCommandNode*>& trees,
                                   const SHeldPlace& place) const;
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
    // Whether the place fits the node: a sequence there whose steps from the first it runs again to
    // the held one only wait or speak, a parallel there with as many children, each done or fitting,
    // a command there that does not change the game.
    static bool Fits(const SCommandNode& node, const SHeldNode& held);
    // Whether an earlier save's bare step fits the tree: past the speech from it lies a step a
    // place-less take-up can go on from (see CreateHeld).
    static bool FitsStep(const SCommandNode& tree, const SHeldPlace& place);
    // The count of the tree's steps: a tree of one command has one.
    static size_t StepCount(const SCommandNode& tree);
    // The command at the step: the sequence's child, or the tree itself.
    static const SCommandNode& StepNode(const SCommandNode& tree, size_t step);
    // The held commands of `tree` as the place says they stood. A place that no longer fits the tree
    // (the quest changed since the save) goes on where CHeldPlaceMatcher finds its shape, else as GoOn
    // says; an earlier save's bare step from the speech before it, the step where CreateHeld says.
    std::unique_ptr<CCommandBase> MakeTakenUp(const SCommandNode& tree, const SHeldPlace& place) const;
    // The place fits the tree nowhere: the block goes on from the first step at or after the saved
    // one that holds a closing command that has not run (the closing commands that ran count from the
    // tree's start), taken up without a place when it is the saved step (it may have begun), else
    // anew; without one after it, from the first such step before it, taken up without a place (it is
    // the one that had not run); without any, anew from the saved step or, when a closing command
    // that ran lies at or past it, from the step after that one. A closing command that ran never
    // runs again, and one that did not always runs. Logged.
    std::unique_ptr<CCommandBase> GoOn(const SCommandNode& tree, const SHeldPlace& place) const;
    // The command of `tree` from `step` on: the step made as `held` says (without a place, see
    // CreateHeld) when `takenUp`, else anew.
    std::unique_ptr<CCommandBase> MakeFrom(const SCommandNode& tree, size_t step, bool takenUp) const;
    // The kind of the tree among the record's and the item its set answers.
    EHeldTree KindOf(const SCommandNode* tree, std::string& answer) const;
    // The closing commands of the node before the place.
    static size_t ClosesBefore(const SCommandNode& node, const SHeldNode& held);
    // Where the block is held for a save (step -1: not held).
    SHeldPlace HeldPlace() const;

    void BeginBusy();
    void EndBusy();

private:
    void FinishCommand();
    // All the record's command trees.
    static std::vector<const SCommandNode*> TreesOf(const SBlockRecord& record);
    bool StartCommand(const SCommandNode& tree, bool countBusy, std::unique_ptr<CCommandBase> command);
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
    uint32_t m_HeldPlaceSize;
    std::unique_ptr<CCommandBase> m_Command;
    // The tree the running command was made of.
    const SCommandNode* m_CommandTree = nullptr;
    bool m_CommandCountsBusy = false;
    bool m_Pacing = false;
    int m_BusyBegun = 0;
    SHeldPlace m_Resume;
    uint8_t m_State = 0;
};

} // namespace qe::scripts
