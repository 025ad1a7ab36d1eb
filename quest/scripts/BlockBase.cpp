/*
 * Holds what every script block shares: its record, a state byte, the output list and at most one
 * running command. A command starts through RunCommand (fresh) or TakeUp (from a saved place),
 * both ending in StartCommand. SettleCommand then either finishes it, which calls the subclass's
 * OnCommandFinished, or reports pacing; busy counts and pacing are forwarded to the scene scripts.
 * A save stores the state byte with a coarse step, plus a place word and place bytes. On load,
 * LoadState and then LoadHeldPlace fill m_Resume, and the next Update hands it to Resume.
 */
#include "quest/scripts/BlockBase.h"

#include "core/Log.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/HeldPlaceMatcher.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"
#include "quest/scripts/SequenceCommand.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qe::scripts
{

namespace
{

// The held place's word: the step field in the low 12 bits, the tree in the 20 above them.
constexpr uint32_t kWordField = 0xFFF;
// A step field of all ones means the step is past what the word keeps, or is not exact.
constexpr uint32_t kWordPast = 0xFFF;
constexpr int kWordTreeShift = 12;
// A tree field of all ones means no tree index was kept.
constexpr uint32_t kWordNoTree = 0xFFFFF;

} // namespace

// HeldPlaceSizeOf can exceed kMostHeldBytes by one to flag an overflow; the min keeps the encoded
// size within the limit.
CBlockBase::CBlockBase(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : m_SceneScripts(sceneScripts), m_HostContext(hostContext), m_Record(record),
      m_HeldPlaceSize(std::min(HeldPlaceSizeOf(record), kMostHeldBytes))
{
}

CBlockBase::~CBlockBase() = default;

void CBlockBase::Update()
{
    if (IsHeld())
    {
        // The place is copied and m_Resume reset before Resume, so it is handed over once; the
        // command then gets its first update in the same frame.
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
    // All five input lists merged, sorted and with duplicates removed.
    std::sort(guids.begin(), guids.end());
    guids.erase(std::unique(guids.begin(), guids.end()), guids.end());
    return guids;
}

void CBlockBase::SaveState(CStateBuffer& buffer) const
{
    // State bits sit below the step shift, and HeldStepBits sits above it.
    buffer.WriteU8(static_cast<uint8_t>(m_State | (HeldStepBits() << GetStepShift())));
}

SHeldPlace CBlockBase::HeldPlace() const
{
    // Without a resumable command the result is m_Resume: either a loaded place not yet taken up,
    // or the empty place.
    if (!m_Command || !IsResumable())
        return m_Resume;
    // Out of leaving, a snapshot is taken only while no block acts: a block whose commands only wait
    // before they begin starts afresh.
    const bool leaving =
        m_SceneScripts && m_SceneScripts->GetLevelScripts() && m_SceneScripts->GetLevelScripts()->IsLeaving();
    SHeldPlace place;
    m_Command->DescribeHeld(place.path, leaving);
    if (!leaving && place.path.IsAtStart())
        return m_Resume;
    place.hasPath = true;
    // Only a sequence gives a step, the one it started from; any other root counts as step 0.
    place.step = place.path.kind == SHeldNode::kSequence ? static_cast<int>(place.path.from) : 0;
    place.tree = HeldTree();
    place.treeKind = KindOf(m_CommandTree, place.answer);
    // Closing commands already run are counted so a load can tell two places of the same shape
    // apart; the count is clamped to INT_MAX.
    place.closesDone = static_cast<int>(std::min(ClosesBefore(*m_CommandTree, place.path), size_t(INT_MAX)));
    return place;
}

int CBlockBase::HeldTree() const
{
    const std::vector<const SCommandNode*> trees = GetHeldTrees();
    const auto found = std::find(trees.begin(), trees.end(), m_CommandTree);
    // -1 also when no command runs, since m_CommandTree is then null.
    return found == trees.end() ? -1 : static_cast<int>(found - trees.begin());
}

EHeldTree CBlockBase::KindOf(const SCommandNode* tree, std::string& answer) const
{
    answer.clear();
    // Trees are matched by address, so only trees of this record are recognised; the answer is
    // filled only for a command set.
    const auto is = [tree](const std::optional<SCommandNode>& candidate)
    { return candidate && &*candidate == tree; };
    if (is(m_Record.m_Commands))
        return EHeldTree::kCommands;
    if (is(m_Record.m_Incorrect))
        return EHeldTree::kIncorrect;
    if (is(m_Record.m_PostOpen))
        return EHeldTree::kPostOpen;
    for (const SCommandSet& set : m_Record.m_CommandSets)
    {
        if (is(set.m_Tree))
        {
            answer = set.m_ActiveObject.CStr();
            return EHeldTree::kSet;
        }
    }
    return EHeldTree::kUnknown;
}

size_t CBlockBase::ClosesBefore(const SCommandNode& node, const SHeldNode& held)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    size_t closes = 0;
    // Sequence: every step before the held one counts all its closing commands, plus those inside
    // the held step before its place. Parallel: done children count fully, the others recursively.
    // Any shape mismatch gives 0. Example: steps closing 1, 2 and 0 times, held at the start of
    // the third step, gives 3.
    if (held.kind == SHeldNode::kSequence && node.m_Kind == kNodeSequence && held.at < node.m_Children.size())
    {
        for (size_t step = 0; step < held.at; ++step)
            closes += factory.Count(node.m_Children[step], ECommandRole::kCloses);
        // A held sequence node must carry the held step's place as its first child.
        return closes + ClosesBefore(node.m_Children[held.at], held.children.front());
    }
    if (held.kind != SHeldNode::kParallel || node.m_Kind != kNodeParallel ||
        held.children.size() != node.m_Children.size())
        return 0;
    for (size_t i = 0; i < held.children.size(); ++i)
    {
        closes += held.children[i].kind == SHeldNode::kDone
                      ? factory.Count(node.m_Children[i], ECommandRole::kCloses)
                      : ClosesBefore(node.m_Children[i], held.children[i]);
    }
    return closes;
}

// The level's held places keep the exact step; the state byte keeps what an earlier game reads.
uint8_t CBlockBase::HeldStepBits() const
{
    const int step = HeldPlace().step;
    if (step < 0)
        return 0;
    // With a shift of 4, for example, past is 15: step 0 gives 1, step 13 gives 14, and every step
    // from 14 on gives 15, which LoadState reads back as step 14, inexact. A negative step gives
    // 0, meaning not held.
    const int past = 0xff >> GetStepShift();
    return static_cast<uint8_t>(step > past - 2 ? past : step + 1);
}

uint32_t CBlockBase::GetHeldPlaceWord() const
{
    const SHeldPlace place = HeldPlace();
    if (place.step < 0)
        return 0;
    uint32_t field = uint32_t(place.step) + 1;
    // Past kMostHeldSteps, or when already inexact, the field is all ones; only an exact place
    // past the limit is logged.
    if (uint32_t(place.step) >= kMostHeldSteps || !place.exact)
    {
        if (place.exact)
            mv::core::CLog::Instance().Write("quest", 2,
                                             "script block '%s' is held at step %d, past the %u a save keeps",
                                             GetIdText(), place.step, kMostHeldSteps);
        field = kWordPast;
    }
    const int tree = place.tree;
    const uint32_t treeField = tree >= 0 && uint32_t(tree) < kMostHeldTrees ? uint32_t(tree) : kWordNoTree;
    // Example: step 3 in tree 1 gives 4 | 1 << 12; a tree index of -1, or of at least
    // kMostHeldTrees, becomes all ones.
    return field | treeField << kWordTreeShift;
}

std::vector<uint8_t> CBlockBase::GetHeldPlaceBytes() const
{
    return EncodeHeldPlace(HeldPlace(), GetHeldPlaceSize());
}

bool CBlockBase::LoadHeldPlace(uint32_t word, const std::vector<uint8_t>* bytes)
{
    SHeldPlace place;
    // Damaged bytes fail the load and leave m_Resume as LoadState set it.
    if (bytes && !bytes->empty() && !DecodeHeldPlace(*bytes, place))
    {
        mv::core::CLog::Instance().Write("quest", 2, "the saved held place of script block '%s' is damaged",
                                         GetIdText());
        return false;
    }
    const uint32_t field = word & kWordField;
    // Must follow LoadState, which resets m_Resume. When the state byte tells no hold, or the word
    // keeps no step, the decoded bytes are dropped and the byte's place stays.
    if (!IsHeld() || field == 0)
        return true;
    const uint32_t tree = word >> kWordTreeShift;
    place.tree = tree == kWordNoTree ? -1 : static_cast<int>(tree);
    // A place past the steps the word holds keeps the lowest step the state byte tells.
    place.exact = field != kWordPast;
    // The word's step replaces the byte's, and its tree index goes with any path the bytes held.
    place.step = static_cast<int>(field - 1);
    m_Resume = place;
    return true;
}

bool CBlockBase::LoadState(CStateReader& reader)
{
    const uint8_t state = reader.ReadU8();
    // A failed read leaves the state untouched.
    if (reader.IsFailed())
        return false;
    const int shift = GetStepShift();
    // Example with a shift of 4: byte 0x35 gives state 5 and held 3, that is, exact step 2; held 0
    // gives step -1, not held.
    const int held = state >> shift;
    const int past = 0xff >> shift;
    m_State = static_cast<uint8_t>(state & ((1 << shift) - 1));
    // All ones: held at a step the byte could not hold, the lowest of which is one below it.
    m_Resume = SHeldPlace();
    m_Resume.step = held == past ? past - 1 : held - 1;
    m_Resume.exact = held != past;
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
    // Tested again because SettleCommand may have finished the command and cleared it.
    if (m_Command)
        m_Command->NoteLeave();
}

std::vector<const SCommandNode*> CBlockBase::GetHeldTrees() const
{
    // CActionBlock puts its reactions before this tree.
    if (!m_Record.m_Commands)
        return {};
    return {&*m_Record.m_Commands};
}

namespace
{

// Why a save cannot keep where a block held in the node stands (empty when it can); `depth` counts
// the containers around it.
std::string HeldRoomProblem(const SCommandNode& node, uint32_t depth)
{
    // A single command never lacks room; only containers count towards depth and width.
    if (node.m_Kind != kNodeSequence && node.m_Kind != kNodeParallel)
        return {};
    if (depth >= kMostHeldDepth)
        return "nests its commands in more than the " + std::to_string(kMostHeldDepth) +
               " sequences and parallels a save can keep its place in";
    if (node.m_Children.size() > kMostHeldSteps)
        return std::string("has a ") + (node.m_Kind == kNodeSequence ? "sequence of " : "parallel of ") +
               std::to_string(node.m_Children.size()) +
               (node.m_Kind == kNodeSequence ? " steps" : " commands") + ", more than the " +
               std::to_string(kMostHeldSteps) + " a save can keep its place in";
    for (const SCommandNode& child : node.m_Children)
    {
        std::string problem = HeldRoomProblem(child, depth + 1);
        if (!problem.empty())
            return problem;
    }
    return {};
}

} // namespace

std::vector<const SCommandNode*> CBlockBase::TreesOf(const SBlockRecord& record)
{
    std::vector<const SCommandNode*> trees;
    // This order and count set the tree limit and the largest path the place bytes must hold.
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
    return trees;
}

uint32_t CBlockBase::HeldPlaceSizeOf(const SBlockRecord& record)
{
    const std::vector<const SCommandNode*> trees = TreesOf(record);
    if (trees.empty())
        return 0;
    size_t answer = 0;
    // The head must fit the longest command-set answer, and the path must fit the largest any tree
    // can need.
    for (const SCommandSet& set : record.m_CommandSets)
        answer = std::max(answer, std::strlen(set.m_ActiveObject.CStr()));
    uint32_t path = 0;
    for (const SCommandNode* tree : trees)
        path = std::max(path, HeldPathSize(*tree));
    // Capped one past kMostHeldBytes, so a size that is too large can still be told apart without
    // overflowing.
    return std::min(HeldHeadSize(answer) + path, kMostHeldBytes + 1);
}

bool CBlockBase::HasHeldRoom(const SBlockRecord& record, std::string& problem)
{
    // Checks the tree count, then each tree's nesting and width, then the byte size, and reports
    // the first problem found.
    const std::vector<const SCommandNode*> trees = TreesOf(record);
    if (trees.size() > kMostHeldTrees)
    {
        problem = "has " + std::to_string(trees.size()) + " command trees, more than the " +
                  std::to_string(kMostHeldTrees) + " a save can tell apart";
        return false;
    }
    for (const SCommandNode* tree : trees)
    {
        problem = HeldRoomProblem(*tree, 0);
        if (!problem.empty())
            return false;
    }
    if (HeldPlaceSizeOf(record) > kMostHeldBytes)
    {
        problem = "runs so many commands side by side that where it stands takes more than the " +
                  std::to_string(kMostHeldBytes) + " bytes a save keeps of it";
        return false;
    }
    return true;
}

void CBlockBase::CheckHeldRoom() const
{
    std::string problem;
    // Only logs; nothing is refused.
    if (!HasHeldRoom(m_Record, problem))
        mv::core::CLog::Instance().Write("quest", 2,
                                         "script block '%s' of scene '%s' %s: a save cannot keep where "
                                         "it is held there",
                                         GetIdText(), GetScene() ? GetScene()->GetName().CStr() : "",
                                         problem.c_str());
}

size_t CBlockBase::StepCount(const SCommandNode& tree)
{
    // Any other root is one step, itself; an empty sequence has none, which RunCommand refuses.
    return tree.m_Kind == kNodeSequence ? tree.m_Children.size() : 1;
}

const SCommandNode& CBlockBase::StepNode(const SCommandNode& tree, size_t step)
{
    return tree.m_Kind == kNodeSequence ? tree.m_Children[step] : tree;
}

bool CBlockBase::Fits(const SCommandNode& node, const SHeldNode& held)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    // A held leaf must still be a command, and not one whose role is kChanges.
    if (held.kind == SHeldNode::kCommand)
        return node.m_Kind == kNodeCommand && factory.RoleOf(node) != ECommandRole::kChanges;
    if (held.kind == SHeldNode::kSequence)
    {
        if (node.m_Kind != kNodeSequence || held.at >= node.m_Children.size() || held.from > held.at)
            return false;
        // Each step from `from` up to the held one must be one the factory allows to run again.
        for (size_t step = held.from; step < held.at; ++step)
        {
            if (!factory.MayRunAgain(node.m_Children[step]))
                return false;
        }
        return Fits(node.m_Children[held.at], held.children.front());
    }
    if (held.kind != SHeldNode::kParallel || node.m_Kind != kNodeParallel ||
        held.children.size() != node.m_Children.size())
        return false;
    for (size_t i = 0; i < held.children.size(); ++i)
    {
        // Done children of a parallel are not checked, only those still running.
        if (held.children[i].kind != SHeldNode::kDone && !Fits(node.m_Children[i], held.children[i]))
            return false;
    }
    return true;
}

bool CBlockBase::FitsStep(const SCommandNode& tree, const SHeldPlace& place)
{
    // Only an exact, non-negative step is tried. Speech steps from it on are skipped, and the
    // first other step must exist and, if it is a command, must not have role kChanges. Example:
    // steps speech, speech and a plain command, saved at 0: the third step decides.
    if (!place.exact || place.step < 0)
        return false;
    const CCommandFactory& factory = CCommandFactory::Instance();
    size_t step = size_t(place.step);
    while (step < StepCount(tree) && factory.IsSpeech(StepNode(tree, step)))
        ++step;
    if (step >= StepCount(tree))
        return false;
    const SCommandNode& node = StepNode(tree, step);
    return node.m_Kind != kNodeCommand || factory.RoleOf(node) != ECommandRole::kChanges;
}

std::unique_ptr<CCommandBase> CBlockBase::MakeTakenUp(const SCommandNode& tree, const SHeldPlace& place) const
{
    // The saved path is tried first, then the matcher, then the saved step; a negative closing
    // count skips the count check.
    const CCommandFactory& factory = CCommandFactory::Instance();
    // A place of the saved shape with another count of closing commands before it is another place.
    if (place.hasPath && Fits(tree, place.path) &&
        (place.closesDone < 0 || ClosesBefore(tree, place.path) == size_t(place.closesDone)))
        return factory.CreateHeld(tree, GetScene(), m_HostContext, &place.path);
    if (place.hasPath)
    {
        if (const std::optional<SHeldNode> found =
                CHeldPlaceMatcher().Match(tree, place.path, place.closesDone))
        {
            mv::core::CLog::Instance().Write("quest", 2,
                                             "script block '%s' was saved at a place its commands no longer "
                                             "fit; it goes on where the place fits them best",
                                             GetIdText());
            // A best match that is done means nothing is left to run. TakeUp then returns false,
            // which CActionBlock and CAutoActionBlock treat as finished.
            if (found->kind == SHeldNode::kDone)
                return nullptr;
            return factory.CreateHeld(tree, GetScene(), m_HostContext, &*found);
        }
    }
    else if (FitsStep(tree, place))
    {
        if (tree.m_Kind != kNodeSequence)
            return factory.CreateHeld(tree, GetScene(), m_HostContext, nullptr);
        // The speech from the saved step runs again before the step it held in.
        size_t at = size_t(place.step);
        // FitsStep found a non-speech step at or after the saved one, so this loop stays in range.
        while (factory.IsSpeech(tree.m_Children[at]))
            ++at;
        return std::make_unique<CSequenceCommand>(tree, GetScene(), m_HostContext, size_t(place.step), at,
                                                  nullptr);
    }
    // Reached when neither the path nor the step fits, or the matcher found nothing.
    return GoOn(tree, place);
}

std::unique_ptr<CCommandBase> CBlockBase::GoOn(const SCommandNode& tree, const SHeldPlace& place) const
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    const size_t count = StepCount(tree);
    const size_t saved = std::min(size_t(std::max(place.step, 0)), count);
    const size_t ran = size_t(std::max(place.closesDone, 0));
    // The steps holding a closing command past the first `ran` ones, and the step after the last that
    // holds one of them.
    std::vector<size_t> unrun;
    size_t pastRan = 0;
    size_t closes = 0;
    for (size_t step = 0; step < count; ++step)
    {
        const size_t here = factory.Count(StepNode(tree, step), ECommandRole::kCloses);
        if (here > 0 && closes < ran)
            pastRan = step + 1;
        closes += here;
        if (here > 0 && closes > ran)
            unrun.push_back(step);
    }
    // Example: closing counts 0, 1, 0, 2, 0 per step, one closing run, saved at step 2: pastRan is
    // 2 and unrun is {3}, so the block starts step 3 afresh. Saved at step 4 instead, with the
    // count known, it goes back to step 3 and takes it up, since that step's closes had not all
    // run.
    const auto after = std::lower_bound(unrun.begin(), unrun.end(), saved);
    // Never back over a step that holds a closing command that ran.
    size_t step = std::max(saved, pastRan);
    bool takenUp = false;
    if (after != unrun.end())
    {
        step = *after;
        takenUp = step == saved;
    }
    else if (!unrun.empty() && place.closesDone >= 0)
    {
        step = unrun.front();
        takenUp = true;
    }
    mv::core::CLog::Instance().Write("quest", 2,
                                     "script block '%s' was saved at a place its commands no longer fit; it "
                                     "goes on from step %zu of %zu",
                                     GetIdText(), step, count);
    return MakeFrom(tree, step, takenUp);
}

std::unique_ptr<CCommandBase> CBlockBase::MakeFrom(const SCommandNode& tree, size_t step, bool takenUp) const
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    // A step past the end yields null, meaning nothing is left to run.
    if (step >= StepCount(tree))
        return nullptr;
    if (tree.m_Kind == kNodeSequence)
        return std::make_unique<CSequenceCommand>(tree, GetScene(), m_HostContext, step,
                                                  takenUp ? step : StepCount(tree), nullptr);
    return takenUp ? factory.CreateHeld(tree, GetScene(), m_HostContext, nullptr)
                   : factory.Create(tree, GetScene(), m_HostContext);
}

const SCommandNode* CBlockBase::HeldTreeOf(const std::vector<const SCommandNode*>& trees,
                                           const SHeldPlace& place) const
{
    // A known tree kind is matched by kind and answer only. An unknown kind falls back to the
    // index, then to the first tree that fits, then to the first tree.
    if (place.treeKind != EHeldTree::kUnknown)
    {
        for (const SCommandNode* tree : trees)
        {
            std::string answer;
            if (KindOf(tree, answer) == place.treeKind && answer == place.answer)
                return tree;
        }
        mv::core::CLog::Instance().Write("quest", 2,
                                         "script block '%s' was saved in commands it no longer has; it "
                                         "goes on as if they had ended",
                                         GetIdText());
        return nullptr;
    }
    if (place.tree >= 0 && size_t(place.tree) < trees.size())
        return trees[size_t(place.tree)];
    for (const SCommandNode* tree : trees)
    {
        if (place.hasPath ? Fits(*tree, place.path) : FitsStep(*tree, place))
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
    // An empty sequence starts nothing and counts no busy.
    if (StepCount(tree) == 0)
        return false;
    return StartCommand(tree, countBusy, CCommandFactory::Instance().Create(tree, GetScene(), m_HostContext));
}

bool CBlockBase::TakeUp(const SCommandNode& tree, const SHeldPlace& place)
{
    return StartCommand(tree, true, MakeTakenUp(tree, place));
}

bool CBlockBase::StartCommand(const SCommandNode& tree, bool countBusy, std::unique_ptr<CCommandBase> command)
{
    if (!command)
        return false;
    // Busy begins before settling, because a command that is finished at once reaches
    // FinishCommand, and so EndBusy, inside SettleCommand; true is returned even then.
    if (countBusy)
        BeginBusy();
    m_CommandCountsBusy = countBusy;
    // HeldTree and KindOf need this while the command runs.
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
    // Read before SettleCommand, which clears m_Command when the command finishes.
    const bool finished = m_Command && m_Command->IsFinished();
    SettleCommand();
    return finished;
}

void CBlockBase::SettleCommand()
{
    if (!m_Command)
        return;
    // Only a command that counts busy can pace the scene.
    if (m_Command->IsFinished())
        FinishCommand();
    else
        SetPacing(m_CommandCountsBusy && m_Command->IsPacing());
}

void CBlockBase::SetPacing(bool pacing)
{
    // Only changes are forwarded to the scene scripts.
    if (pacing == m_Pacing)
        return;
    m_Pacing = pacing;
    if (m_SceneScripts)
        m_SceneScripts->SetPacing(pacing);
}

void CBlockBase::FinishCommand()
{
    const bool countedBusy = m_CommandCountsBusy;
    // The command is cleared before OnCommandFinished, so a command started from there is not
    // lost. EndBusy comes after it, so the scene stays busy while the outputs are signalled.
    m_Command.reset();
    m_CommandTree = nullptr;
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
    // An end without a matching begin is ignored, so the scene's count is never lowered for it.
    if (m_BusyBegun == 0)
        return;
    --m_BusyBegun;
    if (m_SceneScripts)
        m_SceneScripts->EndBusy();
}

} // namespace qe::scripts
