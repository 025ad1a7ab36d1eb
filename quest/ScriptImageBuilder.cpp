/*
 * Walks the levels under the document's Structure element and, for each scene, the "scripts" of
 * the scene_content that shares its guid, writing one binary image that CScriptImageReader parses
 * back. Each level, scene table, block, command set and command node starts with a zero
 * placeholder for its size or count, which is patched once its contents are written, so every size
 * counts its own header. Within a scene, blocks are grouped by kind in the order of kKindNames.
 * Fixed strings take 96 bytes each, as the patched header offsets show.
 */
#include "quest/ScriptImageBuilder.h"

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "quest/ByteWriter.h"
#include "quest/Guid.h"
#include "quest/ScriptImageReader.h"
#include "quest/ScriptRecords.h"
#include "quest/XmlChildren.h"

namespace qe
{

namespace
{

using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

// Element names of the block kinds, indexed by kind code. The index is also the kind's position in
// the scene table and the value WriteBody switches on.
const char* const kKindNames[kBlockKindCount] = {"action_block",
                                                 "environment_block",
                                                 "auto_action_block",
                                                 "scene_block",
                                                 "minigame_block",
                                                 "scene_event_block",
                                                 "group",
                                                 "cycle",
                                                 "or_block"};

mv::core::CFixedString Text(const CSettingsGroup& element, const char* name)
{
    return mv::core::CFixedString(element.GetAttribute(name).c_str());
}

// Counts the children of the named list child, stored in 16 bits.
uint16_t CountOf(const CSettingsGroup& element, const char* list)
{
    return static_cast<uint16_t>(ChildrenOf(*element.GetChild(list)).size());
}

// A tree is present when the named child has at least one child. WriteTree writes exactly that
// first child, so the flag set from this test always matches what is written, and the reader
// relies on the flag.
bool HasTree(const CSettingsGroup& element, const char* name)
{
    return element.GetChild(name)->GetFirstChild() != nullptr;
}

// An argument is a name and a value: two fixed strings, 192 bytes in all.
void WriteArgument(CByteWriter& writer, const char* name, const char* value)
{
    writer.WriteFixedString(mv::core::CFixedString(name));
    writer.WriteFixedString(mv::core::CFixedString(value));
}

// The blocks of a kind: direct children of "scripts", and children of the columns of its children.
std::vector<SettingsGroupPtr> BlocksOfKind(const CSettingsGroup& scripts, const char* name)
{
    // Only one level of columns is searched. A direct child's own match comes before the matches
    // inside its columns, and a block inside a column of a column is not found.
    std::vector<SettingsGroupPtr> blocks;
    for (const SettingsGroupPtr& child : ChildrenOf(scripts))
    {
        if (IsNamed(*child, name))
            blocks.push_back(child);
        for (const SettingsGroupPtr& column : ChildrenOf(*child))
        {
            if (!IsNamed(*column, "column"))
                continue;
            for (const SettingsGroupPtr& member : ChildrenOf(*column))
            {
                if (IsNamed(*member, name))
                    blocks.push_back(member);
            }
        }
    }
    return blocks;
}

bool IsBlockName(const CSettingsGroup& element)
{
    for (const char* name : kKindNames)
    {
        if (IsNamed(element, name))
            return true;
    }
    return false;
}

// Elements of "scripts" that are no block are left out of the image.
void LogUnknownBlocks(const CSettingsGroup& scripts)
{
    for (const SettingsGroupPtr& child : ChildrenOf(scripts))
    {
        if (!IsBlockName(*child))
            mv::core::CLog::Instance().Write("quest", 2, "quest scripts: element '%s' skipped (id '%s')",
                                             child->GetName().CStr(), child->GetAttribute("id").c_str());
    }
}

// Guards a 16-bit count, or an offset measured from a block record's start; 65535 still fits.
bool FitsU16(size_t value, const CSettingsGroup& block)
{
    if (value <= 0xFFFF)
        return true;
    mv::core::CLog::Instance().Write("quest", 3, "quest scripts: block '%s' is too large for its record",
                                     block.GetAttribute("id").c_str());
    return false;
}

} // namespace

CScriptImageBuilder::CScriptImageBuilder(const CSettingsGroup& document, CByteWriter& writer)
    : m_Document(document), m_Writer(writer)
{
}

bool CScriptImageBuilder::Build(const CSettingsGroup& document, std::vector<uint8_t>& image)
{
    // The image is emptied first, so on a false return the caller holds no partial image.
    image.clear();
    const SettingsGroupPtr structure = document.FindChild("Structure");
    if (!structure)
    {
        mv::core::CLog::Instance().Write("quest", 3, "quest document has no Structure element");
        return false;
    }
    CByteWriter writer;
    // After the magic word come level records with no count of levels; the reader consumes them
    // until the bytes end.
    writer.WriteU32(CScriptImageReader::kMagic);
    CScriptImageBuilder builder(document, writer);
    // Each child of Structure is taken as a level, whatever its name.
    for (const SettingsGroupPtr& level : ChildrenOf(*structure))
    {
        if (!builder.WriteLevel(*level))
            return false;
    }
    image = std::move(writer.GetBytes());
    return true;
}

bool CScriptImageBuilder::WriteLevel(const CSettingsGroup& level)
{
    // Block guids need to be unique within a level only, so the set restarts for each level.
    m_BlockGuids.clear();
    const size_t start = m_Writer.GetPosition();
    m_Writer.WriteFixedString(Text(level, "id"));
    // The id fills bytes 0 to 95. These 12 bytes take the scene count, block count and level size
    // patched below, which makes a 108-byte header.
    m_Writer.WriteZeros(12);
    uint32_t scenes = 0, blocks = 0;
    for (const SettingsGroupPtr& child : ChildrenOf(level))
    {
        std::vector<SettingsGroupPtr> members;
        // A "group" contributes every one of its children as a scene; any other child of the level
        // is skipped.
        if (IsNamed(*child, "scene"))
            members.push_back(child);
        else if (IsNamed(*child, "group"))
            members = ChildrenOf(*child);
        for (const SettingsGroupPtr& scene : members)
        {
            if (!WriteScene(*scene, blocks))
                return false;
            ++scenes;
        }
    }
    m_Writer.PatchU32(start + 96, scenes);
    m_Writer.PatchU32(start + 100, blocks);
    m_Writer.PatchU32(start + 104, static_cast<uint32_t>(m_Writer.GetPosition() - start));
    return true;
}

bool CScriptImageBuilder::WriteScene(const CSettingsGroup& scene, uint32_t& blocks)
{
    const std::string& guid = scene.GetAttribute("guid");
    // A scene without scene_content or without scripts still gets a full table, with all counts
    // zero.
    const SettingsGroupPtr content = m_Document.FindChildByAttribute("scene_content", "guid", guid.c_str());
    const SettingsGroupPtr scripts = content ? content->FindChild("scripts") : SettingsGroupPtr();
    if (scripts)
        LogUnknownBlocks(*scripts);
    const size_t table = m_Writer.GetPosition();
    m_Writer.WriteI64(PackGuid(guid.c_str()));
    // The guid plus these 72 bytes make the 80-byte table: kind 0's count at byte 8, a count and
    // an offset for each later kind, and the scene size at byte 76.
    m_Writer.WriteZeros(72);
    for (uint32_t kind = 0; kind < kBlockKindCount; ++kind)
    {
        const uint32_t offset = static_cast<uint32_t>(m_Writer.GetPosition() - table);
        const int count = WriteKind(scripts.get(), kind);
        if (count < 0)
            return false;
        // Kind 0 needs no offset because it always starts right after the table, at 80. For
        // example, kind 3's count goes to byte 28 and its offset to byte 32. Offsets count from
        // the table start.
        const size_t field = kind == 0 ? 8 : 12 + 8 * (kind - 1);
        m_Writer.PatchU32(table + field, static_cast<uint32_t>(count));
        if (kind > 0)
            m_Writer.PatchU32(table + field + 4, offset);
        blocks += static_cast<uint32_t>(count);
    }
    m_Writer.PatchU32(table + 76, static_cast<uint32_t>(m_Writer.GetPosition() - table));
    return true;
}

int CScriptImageBuilder::WriteKind(const CSettingsGroup* scripts, uint32_t kind)
{
    if (!scripts)
        return 0;
    int written = 0;
    // BlocksOfKind searches the whole scripts element again for each kind, so records follow kind
    // order, not document order.
    for (const SettingsGroupPtr& block : BlocksOfKind(*scripts, kKindNames[kind]))
    {
        if (!WriteBlock(*block, kind))
            return -1;
        ++written;
    }
    return written;
}

bool CScriptImageBuilder::WriteBlock(const CSettingsGroup& block, uint32_t kind)
{
    const int64_t guid = PackGuid(block.GetAttribute("guid").c_str());
    // Guids are compared after packing, so two different guid texts that pack to one value also
    // collide and stop the build.
    if (!m_BlockGuids.insert(guid).second)
    {
        mv::core::CLog::Instance().Write(
            "quest", 3, "quest scripts: the block guid '%s' collides with another of its level",
            block.GetAttribute("guid").c_str());
        return false;
    }
    const size_t start = m_Writer.GetPosition();
    m_Writer.WriteI64(guid);
    // This placeholder for the record size is patched at byte 8. With the 96-byte id, it completes
    // the 108-byte common header that every block shares.
    m_Writer.WriteU32(0);
    m_Writer.WriteFixedString(Text(block, "id"));
    if (!WriteBody(block, kind, start))
        return false;
    m_Writer.PatchU32(start + 8, static_cast<uint32_t>(m_Writer.GetPosition() - start));
    return true;
}

bool CScriptImageBuilder::WriteBody(const CSettingsGroup& block, uint32_t kind, size_t start)
{
    // Bytes 108 to 111 of every header are unused.
    m_Writer.WriteZeros(4);
    switch (kind)
    {
    case kBlockAction:
        WriteAction(block);
        return true;
    case kBlockEnvironment:
        WriteEnvironment(block);
        return true;
    case kBlockAutoAction:
        WriteAutoAction(block);
        return true;
    case kBlockScene:
        return WriteSceneBlock(block, start);
    case kBlockMinigame:
        return WriteMinigame(block, start);
    case kBlockSceneEvent:
        WriteSceneEvent(block);
        return true;
    case kBlockGroup:
    case kBlockCycle:
        WriteGroup(block, kind == kBlockCycle);
        return true;
    // Only or_block reaches here, because WriteKind passes kinds below kBlockKindCount.
    default:
        WriteOr(block);
        return true;
    }
}

// The fixed part is the 112 bytes of header and padding, two 96-byte names and four 16-bit fields:
// 312 bytes, the minimum the reader demands for an action. Trees follow only when flagged, and
// command sets come last.
void CScriptImageBuilder::WriteAction(const CSettingsGroup& block)
{
    m_Writer.WriteFixedString(Text(block, "object"));
    m_Writer.WriteFixedString(Text(block, "active_object"));
    m_Writer.WriteU16(CountOf(block, "condition_inputs"));
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    uint16_t flags = 0;
    if (HasTree(block, "correct_commands"))
        flags |= kActionHasCorrect;
    if (HasTree(block, "incorrect_commands"))
        flags |= kActionHasIncorrect;
    if (block.GetAttribute("ignored_by_hint") == "true")
        flags |= kActionIgnoredByHint;
    m_Writer.WriteU16(flags);
    m_Writer.WriteU16(static_cast<uint16_t>(block.GetChildCount("commands")));
    WriteGuids(*block.GetChild("condition_inputs"));
    WriteGuids(*block.GetChild("unblock_inputs"));
    WriteTree(*block.GetChild("correct_commands"));
    WriteTree(*block.GetChild("incorrect_commands"));
    WriteCommandSets(block);
}

// The fixed part is 112 + 96 + 8 = 216 bytes. Here the command set count takes 32 bits.
void CScriptImageBuilder::WriteEnvironment(const CSettingsGroup& block)
{
    m_Writer.WriteFixedString(Text(block, "object"));
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    m_Writer.WriteU16(CountOf(block, "block_inputs"));
    m_Writer.WriteU32(static_cast<uint32_t>(block.GetChildCount("commands")));
    WriteGuids(*block.GetChild("unblock_inputs"));
    WriteGuids(*block.GetChild("block_inputs"));
    WriteCommandSets(block);
}

// The fixed part is 120 bytes. The command tree comes before the unblock guids, the order the
// reader uses for this kind.
void CScriptImageBuilder::WriteAutoAction(const CSettingsGroup& block)
{
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    uint16_t flags = 0;
    if (HasTree(block, "commands"))
        flags |= kAutoHasCommands;
    m_Writer.WriteU16(flags);
    m_Writer.WriteZeros(4);
    WriteTree(*block.GetChild("commands"));
    WriteGuids(*block.GetChild("unblock_inputs"));
}

bool CScriptImageBuilder::WriteSceneBlock(const CSettingsGroup& block, size_t start)
{
    m_Writer.WriteFixedString(Text(block, "object"));
    m_Writer.WriteFixedString(Text(block, "scene"));
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    uint16_t flags = 0;
    if (HasTree(block, "preopen_commands"))
        flags |= kSceneHasPreOpen;
    if (HasTree(block, "postopen_commands"))
        flags |= kSceneHasPostOpen;
    m_Writer.WriteU16(flags);
    m_Writer.WriteU16(CountOf(block, "block_inputs"));
    // The post-open offset is reserved here. It stays 0 when there is no post-open tree.
    const size_t offsetField = m_Writer.GetPosition();
    m_Writer.WriteU16(0);
    WriteGuids(*block.GetChild("unblock_inputs"));
    WriteGuids(*block.GetChild("block_inputs"));
    WriteTree(*block.GetChild("preopen_commands"));
    // This is measured from the record start, which is where the reader's block body counts from,
    // so the reader can compare it with its own position.
    const size_t postOpen = m_Writer.GetPosition() - start;
    if (!WriteTree(*block.GetChild("postopen_commands")))
        return true;
    // The tree is already written when this check fails, but Build then discards the whole image.
    if (!FitsU16(postOpen, block))
        return false;
    m_Writer.PatchU16(offsetField, static_cast<uint16_t>(postOpen));
    return true;
}

bool CScriptImageBuilder::WriteMinigame(const CSettingsGroup& block, size_t start)
{
    // The argument count is checked before anything is written, because it is stored in 16 bits.
    const std::vector<SettingsGroupPtr> arguments = ChildrenOf(*block.GetChild("arguments"));
    if (!FitsU16(arguments.size(), block))
        return false;
    m_Writer.WriteFixedString(Text(block, "minigame"));
    m_Writer.WriteU16(CountOf(block, "condition_inputs"));
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    const size_t offsetField = m_Writer.GetPosition();
    m_Writer.WriteU16(0);
    m_Writer.WriteU16(static_cast<uint16_t>(arguments.size()));
    uint32_t flags = 0;
    if (HasTree(block, "commands"))
        flags |= kMinigameHasCommands;
    if (block.GetAttribute("ignored_by_hint") == "true")
        flags |= kMinigameIgnoredByHint;
    m_Writer.WriteU32(flags);
    m_Writer.WriteZeros(4);
    for (const SettingsGroupPtr& argument : arguments)
        WriteArgument(m_Writer, argument->GetAttribute("key").c_str(),
                      argument->GetAttribute("value").c_str());
    WriteGuids(*block.GetChild("condition_inputs"));
    WriteGuids(*block.GetChild("unblock_inputs"));
    // This is the command tree's offset from the record start, which the reader checks against its
    // position.
    const size_t commands = m_Writer.GetPosition() - start;
    if (!WriteTree(*block.GetChild("commands")))
        return true;
    if (!FitsU16(commands, block))
        return false;
    m_Writer.PatchU16(offsetField, static_cast<uint16_t>(commands));
    return true;
}

void CScriptImageBuilder::WriteSceneEvent(const CSettingsGroup& block)
{
    // The 96-byte name slot is written empty; the reader reads and drops it.
    m_Writer.WriteFixedString(mv::core::CFixedString());
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    uint16_t flags = 0;
    if (HasTree(block, "commands"))
        flags |= kSceneEventHasCommands;
    // Any event value other than "open" leaves the flag clear.
    if (block.GetAttribute("event") == "open")
        flags |= kSceneEventOpen;
    m_Writer.WriteU16(flags);
    m_Writer.WriteZeros(4);
    WriteGuids(*block.GetChild("unblock_inputs"));
    WriteTree(*block.GetChild("commands"));
}

void CScriptImageBuilder::WriteGroup(const CSettingsGroup& block, bool cycle)
{
    std::vector<SettingsGroupPtr> members;
    // Members are all children of the block's "column" children, whatever their names; only their
    // guids are stored here.
    for (const SettingsGroupPtr& column : ChildrenOf(block))
    {
        if (!IsNamed(*column, "column"))
            continue;
        for (const SettingsGroupPtr& member : ChildrenOf(*column))
            members.push_back(member);
    }
    m_Writer.WriteU16(CountOf(block, "unblock_inputs"));
    m_Writer.WriteU16(CountOf(block, "block_inputs"));
    // A cycle splits the 32-bit member slot into a loop-block count and a member count, keeping
    // the fixed part at 120 bytes.
    if (cycle)
    {
        m_Writer.WriteU16(CountOf(block, "loop_blocks"));
        m_Writer.WriteU16(static_cast<uint16_t>(members.size()));
    }
    else
        m_Writer.WriteU32(static_cast<uint32_t>(members.size()));
    WriteGuids(*block.GetChild("unblock_inputs"));
    WriteGuids(*block.GetChild("block_inputs"));
    if (cycle)
        WriteGuids(*block.GetChild("loop_blocks"));
    for (const SettingsGroupPtr& member : members)
        m_Writer.WriteI64(PackGuid(member->GetAttribute("guid").c_str()));
}

void CScriptImageBuilder::WriteOr(const CSettingsGroup& block)
{
    // The 32-bit input count and 4 bytes of padding keep the fixed part at 120 bytes.
    m_Writer.WriteU32(static_cast<uint32_t>(ChildrenOf(*block.GetChild("inputs")).size()));
    m_Writer.WriteZeros(4);
    WriteGuids(*block.GetChild("inputs"));
}

void CScriptImageBuilder::WriteCommandSets(const CSettingsGroup& block)
{
    for (const SettingsGroupPtr& set : ChildrenOf(block))
    {
        if (!IsNamed(*set, "commands"))
            continue;
        // Each set has a 96-byte active object, a size patched at byte 96 and a 0/1 tree flag: a
        // 104-byte header before the tree.
        const size_t start = m_Writer.GetPosition();
        m_Writer.WriteFixedString(Text(*set, "active_object"));
        m_Writer.WriteU32(0);
        m_Writer.WriteU32(set->GetFirstChild() ? 1 : 0);
        WriteTree(*set);
        m_Writer.PatchU32(start + 96, static_cast<uint32_t>(m_Writer.GetPosition() - start));
    }
}

void CScriptImageBuilder::WriteGuids(const CSettingsGroup& list)
{
    // Every child is taken, whatever its name; only its guid attribute is used.
    for (const SettingsGroupPtr& child : ChildrenOf(list))
        m_Writer.WriteI64(PackGuid(child->GetAttribute("guid").c_str()));
}

bool CScriptImageBuilder::WriteTree(const CSettingsGroup& commands)
{
    // Only the first child becomes the tree root; any further children are not written.
    const SettingsGroupPtr tree = commands.GetFirstChild();
    if (!tree)
        return false;
    WriteNode(*tree);
    return true;
}

void CScriptImageBuilder::WriteNode(const CSettingsGroup& node)
{
    const size_t start = m_Writer.GetPosition();
    // This is a size placeholder. The patched size counts these 4 bytes and the kind word, which
    // the reader subtracts as 8.
    m_Writer.WriteU32(0);
    const bool parallel = IsNamed(node, "parallel");
    if (parallel || IsNamed(node, "sequence"))
    {
        const std::vector<SettingsGroupPtr> children = ChildrenOf(node);
        m_Writer.WriteU32(parallel ? kNodeParallel : kNodeSequence);
        m_Writer.WriteU32(static_cast<uint32_t>(children.size()));
        for (const SettingsGroupPtr& child : children)
            WriteNode(*child);
    }
    else
    {
        const std::vector<SettingsGroupPtr> children = ChildrenOf(node);
        // Attributes come first, then one argument per child element. For example, two attributes
        // and one child give a count of 3 and a node of 4 + 4 + 96 + 4 + 3 × 192 = 684 bytes.
        const uint32_t count = static_cast<uint32_t>(node.GetAttributeCount() + children.size());
        m_Writer.WriteU32(kNodeCommand);
        m_Writer.WriteFixedString(mv::core::CFixedString(node.GetName().CStr()));
        m_Writer.WriteU32(count);
        for (int i = 0; i < node.GetAttributeCount(); ++i)
        {
            const char* name = node.GetAttributeName(i).CStr();
            WriteArgument(m_Writer, name, node.GetAttribute(name).c_str());
        }
        for (const SettingsGroupPtr& child : children)
        {
            // A child's argument uses the child's first attribute name and that attribute's value.
            // A child without attributes gives an empty name.
            const char* name = child->GetAttributeCount() > 0 ? child->GetAttributeName(0).CStr() : "";
            WriteArgument(m_Writer, name, child->GetAttribute(name).c_str());
        }
        // A command without arguments still writes one empty argument. The reader consumes and
        // drops it, and the node size includes it.
        if (count == 0)
            WriteArgument(m_Writer, "", "");
    }
    m_Writer.PatchU32(start, static_cast<uint32_t>(m_Writer.GetPosition() - start));
}

} // namespace qe
