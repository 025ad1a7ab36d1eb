#pragma once

#include "quest/QuestRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe
{

class CByteReader;

// Reads a quest structure image into its records, checking it whole first: every size, count and
// type must agree with the bytes that are there, or nothing is read.
class CQuestImageReader
{
public:
    static constexpr uint32_t kMagic = 0x02545351;

    // False (with a log line naming the fault) for any damaged image; `levels` is then empty.
    static bool Read(const uint8_t* data, size_t size, std::vector<SLevelRecord>& levels);

private:
    static bool ReadLevel(CByteReader& reader, SLevelRecord& level);
    static bool ReadScene(CByteReader& reader, SSceneRecord& scene);
    static bool ReadObject(CByteReader& reader, SObjectRecord& object, int depth);
    static bool ReadParams(CByteReader& reader, SObjectRecord& object, int depth);
    static bool ReadGroup(CByteReader& reader, SObjectRecord& object, int depth);
    static bool ReadArea(CByteReader& reader, SAreaParams& area);
};

} // namespace qe
