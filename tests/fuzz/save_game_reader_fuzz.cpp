#include "game/shell/SaveGameFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    game::SSaveGameHeader header;
    const bool sized = game::CSaveGameFile::ReadHeader(data, size, header);
    size_t end = 0;
    const size_t start = sized ? game::CSaveGameFile::kHeaderSize + header.levelSize : 0;
    if (game::CSaveGameFile::FindChecksumEnd(data, size, start, end) &&
        !game::CSaveGameFile::HasChecksumAt(data, size, end))
        __builtin_trap();
    return 0;
}
