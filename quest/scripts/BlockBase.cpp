#include "quest/scripts/BlockBase.h"

#include "core/Log.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"
#include "quest/scripts/SequenceCommand.h"

#include <algorithm>
#include <climits>

namespace qe::scripts
{

namespace
{

// A saved step the state byte could not hold: the block goes on from its first closing command.
constexpr int kStepPast = INT_MAX;

} // namespace

CBlockBase::CBlockBase(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : m_SceneScripts(sceneScripts), m_HostContext(hostContext), m_Record(record)
{
}

CBlockBase::~CBlockBase() = default;

void CBlockBase::Update()
{
    if (IsHeld())
    {
        const int step = m_ResumeStep;
        m_ResumeStep = -1;
        Resume(step);
    }
    UpdateCommand();
}

void CBlockBase::LinkMembers(const std::vector<CBlockBase*>&) {}

std::vector<int64_t> CBlockBase::InputGuids() const
{
    std::vector<int64_t> guids;
    for (const std::vector<int64_t>* list :
         {&m_Record.m_ConditionInputs, &m_Record.m_UnblockInputs, &m_Record.m_BlockInputs,
          &m_Record.m_LoopBlocks, &m_Record.m_Inputs})
        guids.insert(guids.end(), list->begin(), list->end());
    std::sort(guids.begin(), guids.end());
    guids.erase(std::unique(guids.begin(), guids.end()), guids.end());
    return guids;
}

void CBlockBase::SaveState(CStateBuffer& buffer) const
{
    buffer.WriteU8(static_cast<uint8_t>(m_State | (HeldStepBits() << GetStepShift())));
}

uint8_t CBlockBase::HeldStepBits() const
{
    // A block loaded held and not yet taken up keeps its saved step.
    int step = m_ResumeStep;
    if (m_Command && IsResumable())
    {
        // Out of leaving, a snapshot is taken only while no block acts: a block at its first step
        // waits before it begins and starts afresh; one taken up again later on keeps its step.
        const bool leaving = m_SceneScripts && m_SceneScripts->GetLevelScripts() &&
                             m_SceneScripts->GetLevelScripts()->IsLeaving();
        const size_t now =
            leaving ? std::max(size_t(m_LeaveStep), m_Command->GetEarliestStep()) : m_Command->GetStep();
        if (leaving || now > 0)
            step = now < size_t(kStepPast) ? static_cast<int>(now) : kStepPast;
    }
    if (step < 0)
        return 0;
    const int past = 0xff >> GetStepShift();
    if (step > past - 2)
    {
        mv::core::CLog::Instance().Write("quest", 2,
                                         "script block '%s' is held at step %d, past the %d a save keeps",
                                         GetIdText(), step, past - 1);
        return static_cast<uint8_t>(past);
    }
    return static_cast<uint8_t>(step + 1);
}

bool CBlockBase::LoadState(CStateReader& reader)
{
    const uint8_t state = reader.ReadU8();
    if (reader.IsFailed())
        return false;
    const int shift = GetStepShift();
    const int held = state >> shift;
    m_State = static_cast<uint8_t>(state & ((1 << shift) - 1));
    m_ResumeStep = held == (0xff >> shift) ? kStepPast : held - 1;
    OnStateLoaded();
    return true;
}

void CBlockBase::NoteLeaveStep()
{
    // A film that played to its end in the frame the game is left in was seen: the block passes it
    // before its step is noted.
    if (m_Command)
    {
        SetPacing(false);
        m_Command->CatchUp();
        SettleCommand();
    }
    m_LeaveStep = m_Command ? static_cast<int>(std::min(m_Command->GetStep(), size_t(kStepPast))) : 0;
}

std::vector<const SCommandNode*> CBlockBase::GetHeldTrees() const
{
    if (!m_Record.m_Commands)
        return {};
    return {&*m_Record.m_Commands};
}

void CBlockBase::CheckHeldSteps() const
{
    const size_t most = size_t(0xff >> GetStepShift()) - 2;
    for (const SCommandNode* tree : GetHeldTrees())
    {
        for (size_t step = most + 1; step < StepCount(*tree); ++step)
        {
            if (CCommandFactory::Instance().RoleOf(StepNode(*tree, step)) != ECommandRole::kCloses)
                continue;
            mv::core::CLog::Instance().Write(
                "quest", 2,
                "script block '%s' of scene '%s' closes at step %zu, past the %zu a save keeps: left "
                "there, it goes on from its first closing command",
                GetIdText(), GetScene() ? GetScene()->GetName().CStr() : "", step, most + 1);
        }
    }
}

size_t CBlockBase::StepCount(const SCommandNode& tree)
{
    return tree.m_Kind == kNodeSequence ? tree.m_Children.size() : 1;
}

const SCommandNode& CBlockBase::StepNode(const SCommandNode& tree, size_t step)
{
    return tree.m_Kind == kNodeSequence ? tree.m_Children[step] : tree;
}

bool CBlockBase::FitsStep(const SCommandNode& tree, int savedStep)
{
    if (savedStep < 0 || size_t(savedStep) >= StepCount(tree))
        return false;
    return CCommandFactory::Instance().RoleOf(StepNode(tree, size_t(savedStep))) != ECommandRole::kChanges;
}

size_t CBlockBase::HeldStepIn(const SCommandNode& tree, int savedStep) const
{
    if (FitsStep(tree, savedStep))
        return size_t(savedStep);
    size_t step = 0;
    while (step < StepCount(tree) &&
           CCommandFactory::Instance().RoleOf(StepNode(tree, step)) != ECommandRole::kCloses)
        ++step;
    mv::core::CLog::Instance().Write("quest", 2,
                                     "script block '%s' was saved at a step its commands no longer fit; it "
                                     "goes on from step %zu of %zu",
                                     GetIdText(), step, StepCount(tree));
    return step;
}

void CBlockBase::SignalOutputs(bool restoring)
{
    // A copy: a signalled block may not change this list, but it may reset this block.
    const std::vector<CBlockBase*> outputs = m_Outputs;
    for (CBlockBase* output : outputs)
        output->OnInputSignalled(*this, restoring);
}

int64_t CBlockBase::GetGuid() const
{
    return m_Record.m_Guid;
}

const char* CBlockBase::GetIdText() const
{
    return m_Record.m_Id.CStr();
}

CScene* CBlockBase::GetScene() const
{
    return m_SceneScripts ? m_SceneScripts->GetScene() : nullptr;
}

void CBlockBase::SetState(uint8_t bits, bool on)
{
    m_State = static_cast<uint8_t>(on ? (m_State | bits) : (m_State & ~bits));
}

bool CBlockBase::RunCommand(const SCommandNode& tree, bool countBusy, size_t firstStep)
{
    if (firstStep >= StepCount(tree))
        return false;
    std::unique_ptr<CCommandBase> command =
        firstStep > 0 && tree.m_Kind == kNodeSequence
            ? std::make_unique<CSequenceCommand>(tree, GetScene(), m_HostContext, firstStep)
            : CCommandFactory::Instance().Create(tree, GetScene(), m_HostContext);
    if (!command)
        return false;
    if (countBusy)
        BeginBusy();
    m_CommandCountsBusy = countBusy;
    m_Command = std::move(command);
    SettleCommand();
    return true;
}

void CBlockBase::UpdateCommand()
{
    if (!m_Command)
        return;
    // The block acts while its command runs: a wait that ends goes on to the next steps at once.
    SetPacing(false);
    m_Command->Update();
    SettleCommand();
}

bool CBlockBase::SkipCommand()
{
    if (!m_Command)
        return false;
    SetPacing(false);
    m_Command->Skip();
    const bool finished = m_Command && m_Command->IsFinished();
    SettleCommand();
    return finished;
}

void CBlockBase::SettleCommand()
{
    if (!m_Command)
        return;
    if (m_Command->IsFinished())
        FinishCommand();
    else
        SetPacing(m_CommandCountsBusy && m_Command->IsPacing());
}

void CBlockBase::SetPacing(bool pacing)
{
    if (pacing == m_Pacing)
        return;
    m_Pacing = pacing;
    if (m_SceneScripts)
        m_SceneScripts->SetPacing(pacing);
}

void CBlockBase::FinishCommand()
{
    const bool countedBusy = m_CommandCountsBusy;
    m_Command.reset();
    m_LeaveStep = 0;
    m_CommandCountsBusy = false;
    OnCommandFinished();
    if (countedBusy)
        EndBusy();
}

void CBlockBase::BeginBusy()
{
    ++m_BusyBegun;
    if (m_SceneScripts)
        m_SceneScripts->BeginBusy();
}

void CBlockBase::EndBusy()
{
    if (m_BusyBegun == 0)
        return;
    --m_BusyBegun;
    if (m_SceneScripts)
        m_SceneScripts->EndBusy();
}

} // namespace qe::scripts
