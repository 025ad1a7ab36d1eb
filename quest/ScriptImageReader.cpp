/*
 * Parses the scripts image written by CScriptImageBuilder back into level, scene, block and
 * command-tree records. Each record carries its own size, and its contents are read through a
 * sub-reader of exactly those bytes, so a record cannot read into the next one and must use up all
 * its bytes. Counts that size a vector are checked against the remaining bytes before anything is
 * allocated. Any refusal is logged with a byte position, and Read then returns no levels at all.
 */
#include "quest/ScriptImageReader.h"

#include "core/Log.h"
#include "quest/ByteReader.h"

namespace qe
{

namespace
{

// These are fixed sizes: the level header (96-byte id and three 32-bit fields), the scene table,
// the common block header (guid, size, id), an argument made of two 96-byte strings, and a command
// set's header.
constexpr size_t kLevelHeader = 108;
constexpr size_t kSceneTable = 80;
constexpr size_t kBlockCommon = 108;
constexpr size_t kArgumentSize = 192;
constexpr size_t kCommandSetHeader = 104;
// Command trees nest no deeper than this; a deeper image is taken as damaged.
constexpr int kMaxNodeDepth = 64;

bool Fault(const char* what, size_t position)
{
    mv::core::CLog::Instance().Write("quest", 3, "quest scripts image refused: %s at byte %zu", what,
                                     position);
    return false;
}

SArgument ReadArgument(CByteReader& reader)
{
    SArgument argument;
    argument.m_Name = reader.ReadFixedString();
    argument.m_Value = reader.ReadFixedString();
    return argument;
}

} // namespace

size_t CScriptImageReader::GetHeaderSize(uint32_t kind)
{
    // The minimum record size of each kind: the 108-byte common header, 4 bytes of padding and the
    // kind's fixed fields. For example, an action is 312 bytes because of two 96-byte names and
    // four 16-bit fields. An unknown kind gives 0.
    static const size_t kSizes[kBlockKindCount] = {312, 216, 120, 312, 224, 216, 120, 120, 120};
    return kind < kBlockKindCount ? kSizes[kind] : 0;
}

bool CScriptImageReader::Read(const uint8_t* data, size_t size, std::vector<SLevelScriptRecord>& levels)
{
    levels.clear();
    CByteReader reader(data, size);
    // IsFailed is checked too, because a short image gives no valid word to compare.
    if (reader.ReadU32() != kMagic || reader.IsFailed())
        return Fault("wrong magic word", 0);
    while (reader.GetRemaining() > 0)
    {
        SLevelScriptRecord level;
        if (!ReadLevel(reader, level))
        {
            // All or nothing: levels read before the failure are dropped.
            levels.clear();
            return false;
        }
        levels.push_back(std::move(level));
    }
    return true;
}

bool CScriptImageReader::ReadLevel(CByteReader& reader, SLevelScriptRecord& level)
{
    const size_t start = reader.GetPosition();
    level.m_Id = reader.ReadFixedString();
    const uint32_t sceneCount = reader.ReadU32();
    level.m_BlockCount = reader.ReadU32();
    const uint32_t size = reader.ReadU32();
    // size − kLevelHeader is only computed once size ≥ kLevelHeader holds, so the comparison
    // cannot wrap.
    if (reader.IsFailed() || size < kLevelHeader || size - kLevelHeader > reader.GetRemaining())
        return Fault("bad level header", start);
    CByteReader body(reader.Take(size - kLevelHeader), size - kLevelHeader);
    // Each scene needs at least its 80-byte table, which bounds sceneCount before resize
    // allocates.
    if (sceneCount > body.GetSize() / kSceneTable)
        return Fault("level scene count beyond its size", start);
    level.m_Scenes.resize(sceneCount);
    uint64_t blocks = 0;
    for (SSceneScriptRecord& scene : level.m_Scenes)
    {
        if (!ReadScene(body, scene))
            return Fault("damaged scene scripts", start + kLevelHeader + body.GetPosition());
        blocks += scene.m_Blocks.size();
    }
    if (body.GetRemaining() != 0)
        return Fault("level size does not match its scenes", start);
    // The blocks are summed in 64 bits, so the total cannot overflow before it is compared.
    if (blocks != level.m_BlockCount)
        return Fault("level block count does not match its scenes", start);
    return true;
}

bool CScriptImageReader::ReadScene(CByteReader& reader, SSceneScriptRecord& scene)
{
    const uint8_t* table = reader.Take(kSceneTable);
    if (!table)
        return false;
    CByteReader header(table, kSceneTable);
    scene.m_SceneGuid = header.ReadI64();
    // Only kind 0's entry is set here: it has no stored offset and always starts right after the
    // table.
    uint32_t offsets[kBlockKindCount] = {static_cast<uint32_t>(kSceneTable)};
    scene.m_Counts[0] = header.ReadU32();
    for (uint32_t kind = 1; kind < kBlockKindCount; ++kind)
    {
        scene.m_Counts[kind] = header.ReadU32();
        offsets[kind] = header.ReadU32();
    }
    const uint32_t size = header.ReadU32();
    if (size < kSceneTable || size - kSceneTable > reader.GetRemaining())
        return false;
    CByteReader body(reader.Take(size - kSceneTable), size - kSceneTable);
    for (uint32_t kind = 0; kind < kBlockKindCount; ++kind)
    {
        // Kinds must lie back to back in kind order, so each stored offset must equal 80 plus the
        // bytes used so far. For example, after 312 bytes of kind 0, kind 1 must be at 392. Each
        // count is capped by the 108-byte minimum block size.
        if (offsets[kind] != kSceneTable + body.GetPosition() ||
            scene.m_Counts[kind] > body.GetRemaining() / kBlockCommon)
            return false;
        for (uint32_t i = 0; i < scene.m_Counts[kind]; ++i)
        {
            // Blocks of all kinds go into one vector in kind order, and m_Counts marks where each
            // kind's run ends.
            scene.m_Blocks.emplace_back();
            if (!ReadBlock(body, kind, scene.m_Blocks.back()))
                return false;
        }
    }
    return body.GetRemaining() == 0;
}

bool CScriptImageReader::ReadBlock(CByteReader& reader, uint32_t kind, SBlockRecord& block)
{
    block.m_Kind = kind;
    block.m_Guid = reader.ReadI64();
    const uint32_t size = reader.ReadU32();
    block.m_Id = reader.ReadFixedString();
    // The size must reach the kind's minimum, which is above kBlockCommon, so size − kBlockCommon
    // cannot wrap.
    if (reader.IsFailed() || size < GetHeaderSize(kind) || size - kBlockCommon > reader.GetRemaining())
        return false;
    // The block's own bytes, offsets counted from the record start.
    CByteReader body(reader.GetData() + reader.GetPosition() - kBlockCommon, size);
    // The outer reader moves past the record, and the body skips the common header. Body positions
    // then equal offsets from the record start, as the builder's post-open and command offsets
    // are.
    reader.Skip(size - kBlockCommon);
    body.Skip(kBlockCommon);
    return ReadBody(body, block) && !body.IsFailed() && body.GetRemaining() == 0;
}

bool CScriptImageReader::ReadBody(CByteReader& reader, SBlockRecord& block)
{
    switch (block.m_Kind)
    {
    case kBlockAction:
        return ReadAction(reader, block);
    case kBlockEnvironment:
        return ReadEnvironment(reader, block);
    case kBlockAutoAction:
        return ReadAutoAction(reader, block);
    case kBlockScene:
        return ReadSceneBlock(reader, block);
    case kBlockMinigame:
        return ReadMinigame(reader, block);
    case kBlockSceneEvent:
        return ReadSceneEvent(reader, block);
    case kBlockGroup:
    case kBlockCycle:
        return ReadGroup(reader, block);
    default:
        return ReadOr(reader, block);
    }
}

bool CScriptImageReader::ReadAction(CByteReader& reader, SBlockRecord& block)
{
    // These are bytes 108 to 111, which the builder writes as zeros.
    reader.Skip(4);
    block.m_Object = reader.ReadFixedString();
    block.m_ActiveObject = reader.ReadFixedString();
    const uint16_t conditions = reader.ReadU16();
    const uint16_t unblocks = reader.ReadU16();
    block.m_Flags = reader.ReadU16();
    const uint16_t sets = reader.ReadU16();
    // Trees are read only when flagged, in the same order the builder writes them.
    return ReadGuids(reader, conditions, block.m_ConditionInputs) &&
           ReadGuids(reader, unblocks, block.m_UnblockInputs) &&
           ReadTree(reader, block.HasFlag(kActionHasCorrect), block.m_Commands) &&
           ReadTree(reader, block.HasFlag(kActionHasIncorrect), block.m_Incorrect) &&
           ReadCommandSets(reader, sets, block);
}

bool CScriptImageReader::ReadEnvironment(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    block.m_Object = reader.ReadFixedString();
    const uint16_t unblocks = reader.ReadU16();
    const uint16_t blocks = reader.ReadU16();
    const uint32_t sets = reader.ReadU32();
    return ReadGuids(reader, unblocks, block.m_UnblockInputs) &&
           ReadGuids(reader, blocks, block.m_BlockInputs) && ReadCommandSets(reader, sets, block);
}

bool CScriptImageReader::ReadAutoAction(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    const uint16_t unblocks = reader.ReadU16();
    block.m_Flags = reader.ReadU16();
    reader.Skip(4);
    return ReadTree(reader, block.HasFlag(kAutoHasCommands), block.m_Commands) &&
           ReadGuids(reader, unblocks, block.m_UnblockInputs);
}

bool CScriptImageReader::ReadSceneBlock(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    block.m_Object = reader.ReadFixedString();
    block.m_SceneName = reader.ReadFixedString();
    const uint16_t unblocks = reader.ReadU16();
    block.m_Flags = reader.ReadU16();
    const uint16_t blocks = reader.ReadU16();
    const uint16_t postOpenOffset = reader.ReadU16();
    if (!ReadGuids(reader, unblocks, block.m_UnblockInputs) ||
        !ReadGuids(reader, blocks, block.m_BlockInputs) ||
        !ReadTree(reader, block.HasFlag(kSceneHasPreOpen), block.m_Commands))
        return false;
    // The stored offset is only checked, not used: it must equal the current body position.
    if (block.HasFlag(kSceneHasPostOpen) && postOpenOffset != reader.GetPosition())
        return false;
    return ReadTree(reader, block.HasFlag(kSceneHasPostOpen), block.m_PostOpen);
}

bool CScriptImageReader::ReadMinigame(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    block.m_MinigameName = reader.ReadFixedString();
    const uint16_t conditions = reader.ReadU16();
    const uint16_t unblocks = reader.ReadU16();
    const uint16_t commandOffset = reader.ReadU16();
    const uint16_t arguments = reader.ReadU16();
    block.m_Flags = reader.ReadU32();
    reader.Skip(4);
    // Each argument takes 192 bytes, which bounds the count before the loop.
    if (reader.IsFailed() || arguments > reader.GetRemaining() / kArgumentSize)
        return false;
    for (uint16_t i = 0; i < arguments; ++i)
        block.m_Arguments.push_back(ReadArgument(reader));
    if (!ReadGuids(reader, conditions, block.m_ConditionInputs) ||
        !ReadGuids(reader, unblocks, block.m_UnblockInputs))
        return false;
    if (block.HasFlag(kMinigameHasCommands) && commandOffset != reader.GetPosition())
        return false;
    return ReadTree(reader, block.HasFlag(kMinigameHasCommands), block.m_Commands);
}

bool CScriptImageReader::ReadSceneEvent(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    reader.ReadFixedString();
    const uint16_t unblocks = reader.ReadU16();
    block.m_Flags = reader.ReadU16();
    reader.Skip(4);
    return ReadGuids(reader, unblocks, block.m_UnblockInputs) &&
           ReadTree(reader, block.HasFlag(kSceneEventHasCommands), block.m_Commands);
}

bool CScriptImageReader::ReadGroup(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    const uint16_t unblocks = reader.ReadU16();
    const uint16_t blocks = reader.ReadU16();
    uint32_t loops = 0, members = 0;
    // A cycle stores 16-bit loop and member counts where a group stores one 32-bit member count.
    // For a group, loops stays 0, so m_LoopBlocks ends up empty.
    if (block.m_Kind == kBlockCycle)
    {
        loops = reader.ReadU16();
        members = reader.ReadU16();
    }
    else
        members = reader.ReadU32();
    return ReadGuids(reader, unblocks, block.m_UnblockInputs) &&
           ReadGuids(reader, blocks, block.m_BlockInputs) && ReadGuids(reader, loops, block.m_LoopBlocks) &&
           ReadGuids(reader, members, block.m_Members);
}

bool CScriptImageReader::ReadOr(CByteReader& reader, SBlockRecord& block)
{
    reader.Skip(4);
    const uint32_t inputs = reader.ReadU32();
    reader.Skip(4);
    return ReadGuids(reader, inputs, block.m_Inputs);
}

bool CScriptImageReader::ReadGuids(CByteReader& reader, uint32_t count, std::vector<int64_t>& guids)
{
    // Each guid takes 8 bytes, which bounds count before resize allocates.
    if (reader.IsFailed() || count > reader.GetRemaining() / 8)
        return false;
    guids.resize(count);
    for (int64_t& guid : guids)
        guid = reader.ReadI64();
    return !reader.IsFailed();
}

bool CScriptImageReader::ReadTree(CByteReader& reader, bool present, std::optional<SCommandNode>& tree)
{
    // An absent tree leaves `tree` as it was and only reports the reader's state.
    if (!present)
        return !reader.IsFailed();
    tree.emplace();
    return ReadNode(reader, *tree, 0);
}

bool CScriptImageReader::ReadCommandSets(CByteReader& reader, uint32_t count, SBlockRecord& block)
{
    if (reader.IsFailed() || count > reader.GetRemaining() / kCommandSetHeader)
        return false;
    block.m_CommandSets.resize(count);
    for (SCommandSet& set : block.m_CommandSets)
    {
        set.m_ActiveObject = reader.ReadFixedString();
        const uint32_t size = reader.ReadU32();
        const uint32_t hasTree = reader.ReadU32();
        if (reader.IsFailed() || size < kCommandSetHeader ||
            size - kCommandSetHeader > reader.GetRemaining() || hasTree > 1)
            return false;
        CByteReader body(reader.Take(size - kCommandSetHeader), size - kCommandSetHeader);
        if (!ReadTree(body, hasTree == 1, set.m_Tree) || body.GetRemaining() != 0)
            return false;
    }
    return true;
}

bool CScriptImageReader::ReadNode(CByteReader& reader, SCommandNode& node, int depth)
{
    const uint32_t size = reader.ReadU32();
    node.m_Kind = reader.ReadU32();
    // size counts the size and kind words, hence the 8. A root has depth 0, so nesting beyond 64
    // levels is refused.
    if (reader.IsFailed() || depth >= kMaxNodeDepth || size < 8 || size - 8 > reader.GetRemaining())
        return false;
    CByteReader body(reader.Take(size - 8), size - 8);
    if (node.m_Kind == kNodeCommand)
    {
        node.m_Name = body.ReadFixedString();
        const uint32_t count = body.ReadU32();
        if (body.IsFailed() || count > body.GetRemaining() / kArgumentSize)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            node.m_Arguments.push_back(ReadArgument(body));
        // A command without arguments still carries one empty argument.
        if (count == 0)
            ReadArgument(body);
    }
    else if (node.m_Kind == kNodeParallel || node.m_Kind == kNodeSequence)
    {
        const uint32_t count = body.ReadU32();
        // Each child node takes at least 8 bytes, which bounds count before resize.
        if (body.IsFailed() || count > body.GetRemaining() / 8)
            return false;
        node.m_Children.resize(count);
        for (SCommandNode& child : node.m_Children)
        {
            if (!ReadNode(body, child, depth + 1))
                return false;
        }
    }
    else
        return false;
    // The node body must be used up exactly, which also demands the empty argument of a command
    // without arguments.
    return !body.IsFailed() && body.GetRemaining() == 0;
}

} // namespace qe
