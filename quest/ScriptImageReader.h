#pragma once

#include "quest/ScriptRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe
{

class CByteReader;

// Reads a quest scripts image into its records, checking it whole first: record sizes, counts,
// the scene tables' offsets, node kinds and fixed strings must all agree with the bytes, or
// nothing is read.
class CScriptImageReader
{
public:
    static constexpr uint32_t kMagic = 0x01435351;

    // False (with a log line naming the fault) for any damaged image; `levels` is then empty.
    static bool Read(const uint8_t* data, size_t size, std::vector<SLevelScriptRecord>& levels);

    // Header bytes of each block kind, the common 108 included.
    static size_t GetHeaderSize(uint32_t kind);
    // One command node and its children; false for a damaged node.
    static bool ReadNode(CByteReader& reader, SCommandNode& node, int depth);

private:
    static bool ReadLevel(CByteReader& reader, SLevelScriptRecord& level);
    static bool ReadScene(CByteReader& reader, SSceneScriptRecord& scene);
    static bool ReadBlock(CByteReader& reader, uint32_t kind, SBlockRecord& block);
    static bool ReadBody(CByteReader& reader, SBlockRecord& block);
    static bool ReadAction(CByteReader& reader, SBlockRecord& block);
    static bool ReadEnvironment(CByteReader& reader, SBlockRecord& block);
    static bool ReadAutoAction(CByteReader& reader, SBlockRecord& block);
    static bool ReadSceneBlock(CByteReader& reader, SBlockRecord& block);
    static bool ReadMinigame(CByteReader& reader, SBlockRecord& block);
    static bool ReadSceneEvent(CByteReader& reader, SBlockRecord& block);
    static bool ReadGroup(CByteReader& reader, SBlockRecord& block);
    static bool ReadOr(CByteReader& reader, SBlockRecord& block);
    static bool ReadCommandSets(CByteReader& reader, uint32_t count, SBlockRecord& block);
    static bool ReadGuids(CByteReader& reader, uint32_t count, std::vector<int64_t>& guids);
    static bool ReadTree(CByteReader& reader, bool present, std::optional<SCommandNode>& tree);
};

} // namespace qe
