#include "quest/scripts/BlockBase.h"

#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"
#include "quest/scripts/SequenceCommand.h"

#include <algorithm>

namespace qe::scripts
{

namespace
{

// The kinds' own bits sit low; the step to take up again is kept above them, plus one (0: none).
constexpr int kResumeShift = 3;
constexpr int kMostResumeStep = (0xff >> kResumeShift) - 1;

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
        const size_t step = static_cast<size_t>(m_ResumeStep);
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
    uint8_t state = m_State;
    const bool leaving = m_SceneScripts && m_SceneScripts->GetLevelScripts() &&
                         m_SceneScripts->GetLevelScripts()->IsLeaving();
    if (leaving && m_Command && IsResumable() && m_LeaveStep <= kMostResumeStep)
        state = static_cast<uint8_t>(state | ((m_LeaveStep + 1) << kResumeShift));
    buffer.WriteU8(state);
}

bool CBlockBase::LoadState(CStateReader& reader)
{
    const uint8_t state = reader.ReadU8();
    if (reader.IsFailed())
        return false;
    m_State = static_cast<uint8_t>(state & ((1 << kResumeShift) - 1));
    m_ResumeStep = (state >> kResumeShift) - 1;
    OnStateLoaded();
    return true;
}

void CBlockBase::NoteLeaveStep()
{
    m_LeaveStep = m_Command ? static_cast<int>(m_Command->GetStep()) : 0;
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
