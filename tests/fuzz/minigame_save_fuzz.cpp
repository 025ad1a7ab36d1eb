#include "quest/StateReader.h"
#include "tests/fuzz/HogQuestWorld.h"

#include <cstddef>
#include <cstdint>

// The minigames' block of a save game over any bytes, read into a level whose hidden-object scene
// is live: it must refuse or read them without overrunning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto* world = new fuzzworld::SHogWorld();
    qe::CStateReader reader(data, uint32_t(size));
    world->minigames.Load(reader);
    return 0;
}
