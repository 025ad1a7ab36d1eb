#include "quest/QuestImageReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The quest structure reader over any bytes: it must refuse or read them without overrunning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<qe::SLevelRecord> levels;
    qe::CQuestImageReader::Read(data, size, levels);
    return 0;
}
