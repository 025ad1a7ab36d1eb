#pragma once

#include "quest/ByteReader.h"

#include <cstdint>
#include <vector>

namespace qe
{

// A read cursor over a save-state image it does not own; the loaders above treat a failed read
// as a failed load.
class CStateReader : public CByteReader
{
public:
    using CByteReader::CByteReader;

    // Any non-zero word is true.
    bool ReadBool();
    // A u32 count and that many bytes; a count beyond the bytes left fails the read and gives none.
    std::vector<uint8_t> ReadBlob();
};

} // namespace qe
