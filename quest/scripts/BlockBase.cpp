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

// The held place's word: the step field in the low 12 bits, the tree in the 20 above them.
constexpr uint32_t kWordField = 0xFFF;
constexpr uint32_t kWordPast = 0xFFF;
constexpr int kWordTreeShift = 12;
constexpr uint32_t kWordNoTree = 0xFFFFF;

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
        const SHeldPlace place = m_Resume;
        m_Resume = SHeldPlace();
        Resume(place);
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

int CBlockBase::HeldStep() const
{
    if (!m_Command || !IsResumable())
        return m_Resume.step;
    // Out of leaving, a snapshot is taken only while no block acts: a block at its first step waits
    // before it begins and starts afresh; one taken up again later on keeps its step.
    const bool leaving =
        m_SceneScripts && m_SceneScripts->GetLevelScripts() && m_SceneScripts->GetLevelScripts()->IsLeaving();
    const size_t now =
        leaving ? std::max(size_t(m_LeaveStep), m_Command->GetEarliestStep()) : m_Command->GetStep();
    if (!leaving && now == 0)
        return m_Resume.step;
    return static_cast<int>(std::min(now, size_t(INT_MAX)));
}

int CBlockBase::HeldTree() const
{
    if (!m_Command || !IsResumable())
        return m_Resume.tree;
    const std::vector<const SCommandNode*> trees = GetHeldTrees();
    const auto found = std::find(trees.begin(), trees.end(), m_CommandTree);
    return found == trees.end() ? -1 : static_cast<int>(found - trees.begin());
}

// The level's held places keep the exact step; the state byte keeps what an earlier game reads.
uint8_t CBlockBase::HeldStepBits() const
{
    const int step = HeldStep();
    if (step < 0)
        return 0;
    const int past = 0xff >> GetStepShift();
    return static_cast<uint8_t>(step > past - 2 ? past : step + 1);
}

uint32_t CBlockBase::GetHeldPlaceWord() const
{
    const int step = HeldStep();
    if (step < 0)
        return 0;
    uint32_t field = uint32_t(step) + 1;
    if (uint32_t(step) >= kMostHeldSteps)
    {
        mv::core::CLog::Instance().Write("quest", 2,
                                         "script block '%s' is held at step %d, past the %u a save keeps",
                                         GetIdText(), step, kMostHeldSteps);
        field = kWordPast;
    }
    const int tree = HeldTree();
    const uint32_t treeField = tree >= 0 && uint32_t(tree) < kMostHeldTrees ? uint32_t(tree) : kWordNoTree;
    return field | treeField << kWordTreeShift;
}

void CBlockBase::LoadHeldPlaceWord(uint32_t word)
{
    const uint32_t field = word & kWordField;
    if (!IsHeld() || field == 0)
        return;
    const uint32_t tree = word >> kWordTreeShift;
    m_Resume.tree = tree == kWordNoTree ? -1 : static_cast<int>(tree);
    m_Resume.exact = field != kWordPast;
    m_Resume.step = static_cast<int>(field - 1);
}

bool CBlockBase::LoadState(CStateReader& reader)
{
    const uint8_t state = reader.ReadU8();
    if (reader.IsFailed())
        return false;
    const int shift = GetStepShift();
    const int held = state >> shift;
    const int past = 0xff >> shift;
    m_State = static_cast<uint8_t>(state & ((1 << shift) - 1));
    // All ones: held at a step the byte could not hold, the lowest of which is one below it.
    m_Resume = SHeldPlace{held == past ? past - 1 : held - 1, -1, held != past};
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
    m_LeaveStep = m_Command ? static_cast<int>(std::min(m_Command->GetStep(), size_t(INT_MAX))) : 0;
}

std::vector<const SCommandNode*> CBlockBase::GetHeldTrees() const
{
    if (!m_Record.m_Commands)
        return {};
    return {&*m_Record.m_Commands};
}

bool CBlockBase::HasHeldRoom(const SBlockRecord& record, std::string& problem)
{
    std::vector<const SCommandNode*> trees;
    for (const std::optional<SCommandNode>* tree :
         {&record.m_Commands, &record.m_Incorrect, &record.m_PostOpen})
    {
        if (*tree)
            trees.push_back(&**tree);
    }
    for (const SCommandSet& set : record.m_CommandSets)
    {
        if (set.m_Tree)
            trees.push_back(&*set.m_Tree);
    }
    if (trees.size() > kMostHeldTrees)
    {
        problem = "has " + std::to_string(trees.size()) + " command trees, more than the " +
                  std::to_string(kMostHeldTrees) + " a save can tell apart";
        return false;
    }
    for (const SCommandNode* tree : trees)
    {
        if (StepCount(*tree) > kMostHeldSteps)
        {
            problem = "has a sequence of " + std::to_string(StepCount(*tree)) + " steps, more than the " +
                      std::to_string(kMostHeldSteps) + " a save can keep its place in";
            return false;
        }
    }
    return true;
}

void CBlockBase::CheckHeldRoom() const
{
    std::string problem;
    if (!HasHeldRoom(m_Record, problem))
        mv::core::CLog::Instance().Write("quest", 2,
                                         "script block '%s' of scene '%s' %s: a save cannot keep where "
                                         "it is held there",
                                         GetIdText(), GetScene() ? GetScene()->GetName().CStr() : "",
                                         problem.c_str());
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
    const CCommandFactory& factory = CCommandFactory::Instance();
    const SCommandNode& node = StepNode(tree, size_t(savedStep));
    if (factory.RoleOf(node) != ECommandRole::kChanges)
        return true;
    // A parallel is held by a child that may run again or closes; the children that change the game
    // ran when it began.
    return node.m_Kind == kNodeParallel &&
           std::any_of(node.m_Children.begin(), node.m_Children.end(),
                       [&factory](const SCommandNode& child)
                       { return factory.RoleOf(child) != ECommandRole::kChanges; });
}

size_t CBlockBase::HeldStepIn(const SCommandNode& tree, const SHeldPlace& place) const
{
    if (place.exact && FitsStep(tree, place.step))
        return size_t(place.step);
    const CCommandFactory& factory = CCommandFactory::Instance();
    const size_t count = StepCount(tree);
    size_t step = count;
    for (size_t at = 0; at < count; ++at)
    {
        if (factory.RoleOf(StepNode(tree, at)) != ECommandRole::kCloses)
            continue;
        step = at;
        if (place.step >= 0 && at >= size_t(place.step))
            break;
    }
    mv::core::CLog::Instance().Write("quest", 2,
                                     "script block '%s' was saved at a step its commands no longer fit; it "
                                     "goes on from step %zu of %zu",
                                     GetIdText(), step, count);
    return step;
}

const SCommandNode* CBlockBase::HeldTreeOf(const std::vector<const SCommandNode*>& trees,
                                           const SHeldPlace& place)
{
    if (place.tree >= 0 && size_t(place.tree) < trees.size())
        return trees[size_t(place.tree)];
    for (const SCommandNode* tree : trees)
    {
        if (place.exact && FitsStep(*tree, place.step))
            return tree;
    }
    return trees.empty() ? nullptr : trees.front();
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

bool CBlockBase::RunCommand(const SCommandNode& tree, bool countBusy)
{
    return StartCommand(tree, countBusy, 0, false);
}

bool CBlockBase::TakeUp(const SCommandNode& tree, const SHeldPlace& place)
{
    return StartCommand(tree, true, HeldStepIn(tree, place), true);
}

bool CBlockBase::StartCommand(const SCommandNode& tree, bool countBusy, size_t firstStep, bool takenUp)
{
    if (firstStep >= StepCount(tree))
        return false;
    const CCommandFactory& factory = CCommandFactory::Instance();
    std::unique_ptr<CCommandBase> command;
    if (tree.m_Kind == kNodeSequence && takenUp)
        command = std::make_unique<CSequenceCommand>(tree, GetScene(), m_HostContext, firstStep, true);
    else if (takenUp)
        command = factory.CreateTakenUp(tree, GetScene(), m_HostContext);
    else
        command = factory.Create(tree, GetScene(), m_HostContext);
    if (!command)
        return false;
    if (countBusy)
        BeginBusy();
    m_CommandCountsBusy = countBusy;
    m_CommandTree = &tree;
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
    m_CommandTree = nullptr;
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
