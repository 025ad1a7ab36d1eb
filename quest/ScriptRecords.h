#pragma once

#include "core/FixedString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qe
{

// The records of the quest scripts image, read out of the image into plain values once it has been
// checked whole. Blocks and commands point at them for the life of the program.

// Block kinds, in the order the records and the runtime keep them.
enum EBlockKind : uint32_t
{
    kBlockAction,
    kBlockEnvironment,
    kBlockAutoAction,
    kBlockScene,
    kBlockMinigame,
    kBlockSceneEvent,
    kBlockGroup,
    kBlockCycle,
    kBlockOr,
    kBlockKindCount
};

// Command tree node kinds.
enum ECommandNodeKind : uint32_t
{
    kNodeParallel = 0,
    kNodeSequence = 1,
    kNodeCommand = 2,
};

// A named value: a command argument or a minigame argument.
struct SArgument
{
    mv::core::CFixedString m_Name;
    mv::core::CFixedString m_Value;
};

struct SCommandNode
{
    uint32_t m_Kind = kNodeCommand;
    mv::core::CFixedString m_Name;
    std::vector<SArgument> m_Arguments;
    std::vector<SCommandNode> m_Children;

    int GetArgumentCount() const { return static_cast<int>(m_Arguments.size()); }
    // The value of the argument at that position; empty outside the list.
    const char* GetArgument(int index) const;
};

// Commands run when the block's object is used with the set's item.
struct SCommandSet
{
    mv::core::CFixedString m_ActiveObject;
    std::optional<SCommandNode> m_Tree;
};

// Flags of the kinds' records.
enum EBlockRecordFlags : uint32_t
{
    kActionHasCorrect = 1,
    kActionHasIncorrect = 2,
    kActionIgnoredByHint = 4,
    kAutoHasCommands = 1,
    kSceneHasPreOpen = 1,
    kSceneHasPostOpen = 2,
    kMinigameHasCommands = 1,
    kMinigameIgnoredByHint = 2,
    kSceneEventHasCommands = 1,
    kSceneEventOpen = 2,
};

struct SBlockRecord
{
    uint32_t m_Kind = kBlockAction;
    int64_t m_Guid = 0;
    mv::core::CFixedString m_Id;
    // Action, environment and scene blocks.
    mv::core::CFixedString m_Object;
    // Action blocks: the item the action needs.
    mv::core::CFixedString m_ActiveObject;
    // Scene blocks: the scene the exit opens.
    mv::core::CFixedString m_SceneName;
    mv::core::CFixedString m_MinigameName;
    uint32_t m_Flags = 0;
    std::vector<int64_t> m_ConditionInputs;
    std::vector<int64_t> m_UnblockInputs;
    std::vector<int64_t> m_BlockInputs;
    std::vector<int64_t> m_LoopBlocks;
    std::vector<int64_t> m_Members;
    // Or blocks.
    std::vector<int64_t> m_Inputs;
    // The kind's main tree: the correct commands of an action, the pre-open commands of a scene
    // block, the commands of an auto action, a minigame or a scene event.
    std::optional<SCommandNode> m_Commands;
    std::optional<SCommandNode> m_Incorrect;
    std::optional<SCommandNode> m_PostOpen;
    std::vector<SCommandSet> m_CommandSets;
    std::vector<SArgument> m_Arguments;

    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
};

struct SSceneScriptRecord
{
    int64_t m_SceneGuid = 0;
    // Blocks of each kind, in kind order in m_Blocks.
    std::array<uint32_t, kBlockKindCount> m_Counts{};
    std::vector<SBlockRecord> m_Blocks;
};

struct SLevelScriptRecord
{
    mv::core::CFixedString m_Id;
    uint32_t m_BlockCount = 0;
    std::vector<SSceneScriptRecord> m_Scenes;
};

} // namespace qe
