/*
 * Drives an exit block through a phase machine kept in bits of the base state: idle, pre-open
 * commands, the scene opening, post-open commands, then idle again with its outputs signalled.
 * Each phase either waits for a running command, whose end comes back through OnCommandFinished,
 * or moves straight on when nothing is left running. Locking by the block and unblock input sets,
 * and blocking from outside, decide availability, and each change is reported to the scene scripts
 * so the action map and cheat overlay follow it.
 */
#include "quest/scripts/SceneBlock.h"

#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/scripts/SceneScripts.h"

namespace qe::scripts
{

namespace
{

// Mask of the four phase bits (4, 8, 16 and 32, together 60); the lock and block bits below them
// stay outside it.
constexpr uint8_t kPhases =
    CSceneBlock::kIdle | CSceneBlock::kPreOpen | CSceneBlock::kOpening | CSceneBlock::kPostOpen;

} // namespace

CSceneBlock::CSceneBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_BlockInputs(record.m_BlockInputs),
      m_Unblocks(record.m_UnblockInputs)
{
    SetPhase(kIdle);
    // The open node is built once per block; its one argument, keyed "scene", carries the record's
    // target scene name.
    m_OpenNode.m_Kind = kNodeCommand;
    m_OpenNode.m_Name = "open_scene";
    m_OpenNode.m_Arguments.push_back({mv::core::CFixedString("scene"), record.m_SceneName});
}

uint8_t CSceneBlock::GetPhase() const
{
    return static_cast<uint8_t>(GetState() & kPhases);
}

void CSceneBlock::SetPhase(uint8_t phase)
{
    // Clearing the whole mask first keeps exactly one phase bit set, so GetPhase can be compared
    // with a single constant.
    SetState(kPhases, false);
    SetState(phase, true);
}

void CSceneBlock::ReportAvailability()
{
    GetSceneScripts()->OnSceneBlockChanged(this, IsAvailable());
}

void CSceneBlock::Start()
{
    // Locked until the unblock inputs are complete; availability is reported either way.
    SetState(kLocked, !m_Unblocks.IsComplete());
    ReportAvailability();
}

void CSceneBlock::Reset()
{
    // Both input sets start over, so the lock is worked out again from an empty unblock set.
    m_BlockInputs.Clear();
    m_Unblocks.Clear();
    SetState(kLocked, !m_Unblocks.IsComplete());
    ReportAvailability();
}

void CSceneBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    const bool blockComplete = m_BlockInputs.Signal(source);
    const bool unblockComplete = m_Unblocks.Signal(source);
    // While restoring, the input sets only record the signal; the lock bit and the notices are
    // left unchanged.
    if (restoring)
        return;
    if (blockComplete)
    {
        // Reported only when it was available, so a block already locked or blocked sends no
        // second notice; clearing the set lets the same inputs lock it again later.
        if (IsAvailable())
            GetSceneScripts()->OnSceneBlockChanged(this, false);
        SetState(kLocked, true);
        m_BlockInputs.Clear();
    }
    // Checked after the block set, so a signal that completes both leaves the block unlocked.
    if (unblockComplete)
    {
        SetState(kLocked, false);
        m_Unblocks.Clear();
        // It may still be blocked from outside; then nothing is reported.
        if (IsAvailable())
            ReportAvailability();
    }
}

void CSceneBlock::Block()
{
    // The notice goes out before the bit is set, while IsAvailable still gives the old answer.
    if (IsAvailable())
        GetSceneScripts()->OnSceneBlockChanged(this, false);
    SetState(kBlocked, true);
}

void CSceneBlock::Unblock()
{
    SetState(kBlocked, false);
    if (IsAvailable())
        ReportAvailability();
}

bool CSceneBlock::TryClick(const CSceneObject& object)
{
    // Only the block's own object takes the click, and only while the block is available and idle
    // of commands; it is reported unavailable for the run and reported again by GoIdle.
    if (!IsAvailable() || IsRunningCommand() || GetRecord().m_Object != object.GetId())
        return false;
    GetSceneScripts()->OnSceneBlockChanged(this, false);
    Execute();
    return true;
}

void CSceneBlock::Execute()
{
    const SBlockRecord& record = GetRecord();
    if (record.m_Commands)
    {
        SetPhase(kPreOpen);
        // Pre-open commands that cannot be made count as done.
        if (RunCommand(*record.m_Commands))
            return;
    }
    OpenScene();
}

void CSceneBlock::OpenScene()
{
    SetPhase(kOpening);
    // When the open command is not left running, the post-open step follows at once.
    if (!RunCommand(m_OpenNode, false))
        AfterOpen();
}

void CSceneBlock::AfterOpen()
{
    const SBlockRecord& record = GetRecord();
    if (record.m_PostOpen)
    {
        SetPhase(kPostOpen);
        if (RunCommand(*record.m_PostOpen))
            return;
    }
    GoIdle();
}

void CSceneBlock::GoIdle()
{
    SetPhase(kIdle);
    SignalOutputs(false);
    if (IsAvailable())
        ReportAvailability();
}

void CSceneBlock::OnCommandFinished()
{
    // Each phase's command end moves on to the next phase; in idle a finish does nothing.
    switch (GetPhase())
    {
    case kPreOpen:
        OpenScene();
        break;
    case kOpening:
        AfterOpen();
        break;
    case kPostOpen:
        GoIdle();
        break;
    default:
        break;
    }
}

void CSceneBlock::OnStateLoaded()
{
    // A snapshot may be taken while the scene is being opened; after a load nothing runs but the
    // commands the save holds the block in.
    if (!IsResumable() || !IsHeld())
        SetPhase(kIdle);
}

bool CSceneBlock::IsResumable() const
{
    return GetPhase() == kPreOpen || GetPhase() == kPostOpen;
}

std::vector<const SCommandNode*> CSceneBlock::GetHeldTrees() const
{
    std::vector<const SCommandNode*> trees;
    // Only the pre-open and post-open trees can hold a save; the open node is never listed.
    for (const std::optional<SCommandNode>* tree : {&GetRecord().m_Commands, &GetRecord().m_PostOpen})
    {
        if (*tree)
            trees.push_back(&**tree);
    }
    return trees;
}

void CSceneBlock::Resume(const SHeldPlace& place)
{
    const SBlockRecord& record = GetRecord();
    // A tree that is missing or cannot be taken up moves on as if its commands had finished.
    if (GetPhase() == kPreOpen)
    {
        if (!record.m_Commands || !TakeUp(*record.m_Commands, place))
            OpenScene();
    }
    else if (GetPhase() == kPostOpen)
    {
        if (!record.m_PostOpen || !TakeUp(*record.m_PostOpen, place))
            GoIdle();
    }
}

CSceneObject* CSceneBlock::GetObject() const
{
    // Null without a scene; otherwise the object is looked up by the record's object id on each
    // call.
    return GetScene() ? GetScene()->FindObject(GetRecord().m_Object.CStr()) : nullptr;
}

const char* CSceneBlock::GetTargetSceneName() const
{
    return GetRecord().m_SceneName.CStr();
}

} // namespace qe::scripts
