/*
 * Owns the scripts of each scene of a level and ties their blocks together: Build creates them,
 * Link gives each block its outputs and members, and Update starts them on first use and drives
 * each scene. Busy and pacing counters decide when the level stores its state. SaveState writes
 * each scene's state and then every block's held place. LoadState reads either layout of held
 * places, or none, and matches scenes and blocks by guid. SceneDistance walks scene exits to the
 * nearest scene that offers an item's action.
 */
#include "quest/scripts/LevelScripts.h"

#include "core/Log.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/SceneBlock.h"
#include "quest/scripts/SceneScripts.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

namespace qe::scripts
{

namespace
{

// After the scenes' scripts come the held places: a tag, the count of blocks (those of the scenes'
// scripts, in their order), and each block's guid and held place word, and, from the second layout
// on, the rest of its place as a blob (a u32 length and the bytes). Saves of the earliest games end
// before them; in a save that has them, the scene count's top bit says so.
constexpr uint32_t kHeldPlacesTag = 0x444C4548;
// The tag of the second layout, in which each block adds a place blob with a length prefix; the
// tag above marks the first layout, which holds words only.
constexpr uint32_t kHeldPathsTag = 0x32444C48;
constexpr uint32_t kHeldPlacesFollow = 0x80000000u;
// Bytes per block in the first layout: an i64 guid and a u32 word.
constexpr uint32_t kHeldPlaceSize = 12;
// Fixed bytes per block in the second layout: the guid, the word and the blob's u32 length.
constexpr uint32_t kHeldPathSize = 16;

// False, telling why where the caller asks.
bool Fail(std::string* problem, const std::string& why)
{
    if (problem)
        *problem = why;
    return false;
}

} // namespace

std::unique_ptr<CLevelScripts> CLevelScripts::Create(const SLevelScriptRecord& record, CLevel* level,
                                                     void* hostContext)
{
    // If any scene lookup fails, the partly built scripts are freed and the caller gets null.
    std::unique_ptr<CLevelScripts> scripts(new CLevelScripts(level, record.m_BlockCount));
    if (!scripts->Build(record, hostContext))
        return nullptr;
    return scripts;
}

CLevelScripts::CLevelScripts(CLevel* level, uint32_t blockCount) : m_Level(level), m_BlockCount(blockCount) {}

CLevelScripts::~CLevelScripts() = default;

bool CLevelScripts::Build(const SLevelScriptRecord& record, void* hostContext)
{
    for (const SSceneScriptRecord& sceneRecord : record.m_Scenes)
    {
        // Without a level every lookup fails, so only a record with no scenes builds.
        CScene* scene = m_Level ? m_Level->FindSceneByGuid(sceneRecord.m_SceneGuid) : nullptr;
        if (!scene)
        {
            mv::core::CLog::Instance().Write(
                "quest", 3, "scripts of level '%s' name a scene it does not have", record.m_Id.CStr());
            return false;
        }
        m_SceneScripts.push_back(std::make_unique<CSceneScripts>(this, sceneRecord, scene, hostContext));
    }
    m_PathMarks.assign(m_SceneScripts.size(), 0);
    // Links before the held-room checks, so every block already has its outputs and members when
    // it checks.
    Link();
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            block->CheckHeldRoom();
    return true;
}

void CLevelScripts::Link()
{
    std::vector<CBlockBase*> blocks;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
    {
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            blocks.push_back(block.get());
    }
    // A block's outputs are the blocks that list it among their inputs, in the level's order. They are
    // gathered by guid in one pass: comparing every pair of blocks made a large level slow to load.
    std::unordered_map<int64_t, std::vector<CBlockBase*>> listedBy;
    for (CBlockBase* other : blocks)
    {
        for (const int64_t guid : other->InputGuids())
            listedBy[guid].push_back(other);
    }
    for (CBlockBase* block : blocks)
    {
        const auto found = listedBy.find(block->GetGuid());
        block->SetOutputs(found == listedBy.end() ? std::vector<CBlockBase*>() : found->second);
    }
    // Members link last, over every block of every scene, so a group's members may lie in other
    // scenes.
    for (CBlockBase* block : blocks)
        block->LinkMembers(blocks);
}

void CLevelScripts::Start()
{
    m_Started = true;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        scene->Start();
}

void CLevelScripts::Update()
{
    // The first Update starts the scripts if Start was not called.
    if (!m_Started)
        Start();
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        scene->Update();
}

void CLevelScripts::BeginBusy()
{
    ++m_Busy;
}

void CLevelScripts::EndBusy()
{
    // An unbalanced end is ignored instead of wrapping the counter. The state is stored when every
    // block still busy is only pacing. Example: with 2 busy and 1 pacing, one end leaves 1 = 1 and
    // the state is stored.
    if (m_Busy == 0)
        return;
    // The ending block acted (a block stops pacing before its command ends).
    if (--m_Busy == m_Pacing && m_Level)
        m_Level->StoreState();
}

void CLevelScripts::SetPacing(bool pacing)
{
    // As with the busy count, the pacing count never drops below 0.
    if (pacing)
        ++m_Pacing;
    else if (m_Pacing > 0)
        --m_Pacing;
}

void CLevelScripts::RunToRest()
{
    // Each pass lets every block's command skip as far as it can; a chain of blocks that keep
    // starting each other is cut off.
    constexpr int kMostPasses = 100;
    // Stops early once nothing is busy, or once a pass finishes no command.
    for (int pass = 0; pass < kMostPasses && IsBusy(); ++pass)
    {
        bool finished = false;
        for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
            finished = scene->SkipCommands() || finished;
        if (!finished)
            return;
    }
}

void CLevelScripts::BeginLeaving()
{
    m_Leaving = true;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            block->NoteLeaveStep();
}

void CLevelScripts::SaveState(CStateBuffer& buffer) const
{
    // The top bit tells a loader that held places follow the scenes.
    buffer.WriteU32(static_cast<uint32_t>(m_SceneScripts.size()) | kHeldPlacesFollow);
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        scene->SaveState(buffer);
    // Always writes the second layout; the first layout is only read.
    buffer.WriteU32(kHeldPathsTag);
    buffer.WriteU32(CountBlocks());
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
    {
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
        {
            const std::vector<uint8_t> place = block->GetHeldPlaceBytes();
            // Per block the order is the i64 guid, the u32 word, then the place as a blob, and
            // IsHeldPlaces and LoadHeldPlaces read it back in that order.
            buffer.WriteI64(block->GetGuid()).WriteU32(block->GetHeldPlaceWord());
            buffer.WriteBlob(place.data(), static_cast<uint32_t>(place.size()));
        }
    }
}

uint32_t CLevelScripts::CountBlocks() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        count += static_cast<uint32_t>(scene->GetBlocks().size());
    return count;
}

bool CLevelScripts::IsHeldPlaces(const CStateReader& reader, uint32_t blocks, std::string* problem)
{
    // Reads through a second reader over the rest, so the caller's position is left untouched.
    CStateReader rest(reader.GetData() + reader.GetPosition(), reader.GetRemaining());
    if (rest.GetRemaining() < 8)
        return Fail(problem, "their head is cut short");
    const uint32_t tag = rest.ReadU32();
    const uint32_t count = rest.ReadU32();
    if (tag != kHeldPlacesTag && tag != kHeldPathsTag)
        return Fail(problem, "their tag is unknown");
    if (count != blocks)
        return Fail(problem, "they are of " + std::to_string(count) + " blocks, the saved scripts of " +
                                 std::to_string(blocks));
    // In the first layout there must be exactly 12 bytes per block and nothing after them.
    if (tag == kHeldPlacesTag)
        return rest.GetRemaining() == size_t(blocks) * kHeldPlaceSize ||
               Fail(problem, "their length does not fit the words of " + std::to_string(blocks) + " blocks");
    // Rejects a block count that the bytes cannot hold before walking, so a damaged count fails
    // quickly.
    if (blocks > rest.GetRemaining() / kHeldPathSize)
        return Fail(problem, "they are too short for the places of " + std::to_string(blocks) + " blocks");
    for (uint32_t i = 0; i < blocks; ++i)
    {
        if (rest.GetRemaining() < kHeldPathSize)
            return Fail(problem, "their lengths leave block " + std::to_string(i + 1) + " of " +
                                     std::to_string(blocks) + " cut short");
        // Passes the guid and the word to reach the blob's length. Example: two blocks with places
        // of 5 and 0 bytes take 16 + 5 + 16 = 37 bytes after the head.
        rest.Skip(12);
        const uint32_t size = rest.ReadU32();
        if (size > rest.GetRemaining())
            return Fail(problem, "their lengths run past their end at block " + std::to_string(i + 1) +
                                     " of " + std::to_string(blocks));
        rest.Skip(size);
    }
    return rest.GetRemaining() == 0 ||
           Fail(problem, "their lengths leave bytes after the last of " + std::to_string(blocks) + " blocks");
}

bool CLevelScripts::LoadHeldPlaces(CStateReader& reader, uint32_t blocks)
{
    std::string problem;
    // The held places are checked whole first, so the reads below cannot run past the bytes.
    if (!IsHeldPlaces(reader, blocks, &problem))
    {
        mv::core::CLog::Instance().Write("quest", 2,
                                         "level '%s': the saved held places of its blocks are damaged: %s",
                                         m_Level ? m_Level->GetName().CStr() : "", problem.c_str());
        return false;
    }
    // Reads the tag and skips the block count, which IsHeldPlaces already matched.
    const bool paths = reader.ReadU32() == kHeldPathsTag;
    reader.Skip(4);
    // If two blocks share a guid, emplace keeps the first.
    std::unordered_map<int64_t, CBlockBase*> byGuid;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
    {
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            byGuid.emplace(block->GetGuid(), block.get());
    }
    bool loaded = true;
    for (uint32_t i = 0; i < blocks; ++i)
    {
        const int64_t guid = reader.ReadI64();
        const uint32_t word = reader.ReadU32();
        std::vector<uint8_t> place;
        if (paths)
            place = reader.ReadBlob();
        const auto found = byGuid.find(guid);
        // A saved block the level no longer has is passed over. The load call sits before &&, so
        // every block loads even after one has failed.
        if (found != byGuid.end())
            loaded = found->second->LoadHeldPlace(word, paths ? &place : nullptr) && loaded;
    }
    // True only if every known block loaded and no read failed.
    return loaded && !reader.IsFailed();
}

bool CLevelScripts::LoadState(CStateReader& reader)
{
    const uint32_t word = reader.ReadU32();
    // The flag bit is stripped to get the scene count; saves without it end after the scenes.
    const uint32_t count = word & ~kHeldPlacesFollow;
    // Each scene's scripts take at least their guid and block count.
    if (reader.IsFailed() || count > reader.GetRemaining() / 12)
        return false;
    // Each current scene's scripts take at most one saved state and leave the list once loaded, so
    // a repeated guid is passed over like an unknown one.
    std::vector<CSceneScripts*> pending;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
        pending.push_back(scene.get());
    uint32_t blocks = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Counts the blocks of every saved scene, skipped scenes included, because the held places
        // list every saved block.
        blocks += SavedBlockCount(reader);
        const int64_t guid = reader.PeekI64();
        const auto scene = std::find_if(pending.begin(), pending.end(),
                                        [guid](const CSceneScripts* s) { return s->GetGuid() == guid; });
        if (scene == pending.end())
        {
            if (!CSceneScripts::SkipState(reader))
                return false;
            mv::core::CLog::Instance().Write(
                "quest", 1, "the saved scripts of a scene no longer in the quest are passed over");
            continue;
        }
        if (!(*scene)->LoadState(reader))
            return false;
        pending.erase(scene);
    }
    if (reader.IsFailed())
        return false;
    // Without the top bit there is nothing more to read.
    return (word & kHeldPlacesFollow) == 0 || LoadHeldPlaces(reader, blocks);
}

uint32_t CLevelScripts::SavedBlockCount(const CStateReader& reader)
{
    // Returns 0 when fewer than 12 bytes remain. Otherwise it reads the u32 after the scene's i64
    // guid without moving the reader.
    if (reader.GetRemaining() < 12)
        return 0;
    CStateReader head(reader.GetData() + reader.GetPosition() + 8, 4);
    return head.ReadU32();
}

bool CLevelScripts::ReadSavedScenes(CStateReader& reader, std::vector<int64_t>& scenes,
                                    std::string* heldProblem)
{
    scenes.clear();
    if (reader.GetRemaining() < 4)
        return false;
    const uint32_t word = reader.ReadU32();
    uint32_t blocks = 0;
    for (uint32_t count = word & ~kHeldPlacesFollow; count > 0; --count)
    {
        // The guid is listed before SkipState checks the state, so a scene that fails is still
        // listed.
        scenes.push_back(reader.PeekI64());
        blocks += SavedBlockCount(reader);
        if (!CSceneScripts::SkipState(reader))
            return false;
    }
    // Without held places, the scenes must fill the rest exactly.
    if ((word & kHeldPlacesFollow) == 0)
        return reader.GetRemaining() == 0;
    if (!IsHeldPlaces(reader, blocks, heldProblem))
        return false;
    // Held places are only checked here and then consumed.
    reader.Skip(reader.GetRemaining());
    return true;
}

uint32_t CLevelScripts::GetStateSize() const
{
    // The scene count word, then the tag and the block count; each block adds 16 fixed bytes and
    // its place, matching what SaveState writes.
    uint32_t size = 4 + 8;
    for (const std::unique_ptr<CSceneScripts>& scene : m_SceneScripts)
    {
        size += scene->GetStateSize();
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            size += kHeldPathSize + block->GetHeldPlaceSize();
    }
    return size;
}

CScene* CLevelScripts::FindScene(const char* name) const
{
    return m_Level ? m_Level->FindScene(name) : nullptr;
}

int CLevelScripts::IndexOf(const CSceneScripts* scripts) const
{
    for (size_t i = 0; i < m_SceneScripts.size(); ++i)
    {
        if (m_SceneScripts[i].get() == scripts)
            return static_cast<int>(i);
    }
    return -1;
}

int CLevelScripts::SceneDistance(const CSceneScripts* start, const char* firstScene, const char* item)
{
    // The start scene is marked so no path passes back through it; a first scene equal to it
    // therefore gives INT_MAX.
    m_PathMarks.assign(m_SceneScripts.size(), 0);
    m_BestDepth = INT_MAX;
    const int startIndex = IndexOf(start);
    if (startIndex >= 0)
        m_PathMarks[static_cast<size_t>(startIndex)] = 1;
    // Depth 1 is the first scene itself. The result is the fewest scenes walked to one that offers
    // the item, or INT_MAX when none does.
    Search(firstScene, 1, item);
    return m_BestDepth;
}

void CLevelScripts::Search(const char* sceneName, int depth, const char* item)
{
    // No path from here can beat the best depth found so far.
    if (m_BestDepth <= depth)
        return;
    const CScene* scene = FindScene(sceneName);
    const CSceneScripts* scripts = scene ? scene->GetScripts() : nullptr;
    const int index = IndexOf(scripts);
    // A scene with no scripts in this level, or one already on the path, ends the branch.
    if (index < 0 || m_PathMarks[static_cast<size_t>(index)])
        return;
    if (scripts->GetActionMap().HasAvailableAction(item))
    {
        m_BestDepth = depth;
        return;
    }
    // The scene is marked only while its exits are searched and is unmarked afterward, so other
    // paths may pass through it; the search covers every path, trimmed by the best depth. Example:
    // if first scene B lacks the item and its exit C has it, the result is 2.
    m_PathMarks[static_cast<size_t>(index)] = 1;
    for (const CSceneBlock* exit : scripts->GetActionMap().GetExits())
        Search(exit->GetTargetSceneName(), depth + 1, item);
    m_PathMarks[static_cast<size_t>(index)] = 0;
}

} // namespace qe::scripts
