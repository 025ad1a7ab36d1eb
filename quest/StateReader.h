#pragma once

#include "quest/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe
{

// Where one object's saved state lies in a reader's bytes, the guid it starts with, and whether it
// is a group's.
struct SStateSpan
{
    size_t start = 0;
    size_t end = 0;
    int64_t guid = 0;
    bool group = false;
};

// A read cursor over a save-state image it does not own; the loaders above treat a failed read
// as a failed load.
//
// An object's state carries no length: it is the object's guid and a word, and a group's adds a
// child count and its children's states. Where a state ends follows only from reading it, and for
// an object the quest no longer has (whose kind is unknown) only from what must come after it. The
// span finders below follow every way the bytes can be read as a run of such states.
class CStateReader : public CByteReader
{
public:
    using CByteReader::CByteReader;

    // Any non-zero word is true.
    bool ReadBool();
    // A u32 count and that many bytes; a count beyond the bytes left fails the read and gives none.
    std::vector<uint8_t> ReadBlob();
    // The guid the next ReadI64 would give, without reading it; 0 when fewer than 8 bytes are left.
    int64_t PeekI64() const;

    // Every place where `count` object states from the read position may end, the i-th state
    // starting with guids[i] (with `guids` empty, with any guid). Empty when the bytes cannot be
    // read so, or only in more ways than a save can hold. Nothing is read.
    std::vector<size_t> FindObjectStateEnds(uint32_t count, const std::vector<int64_t>& guids) const;
    // The spans of `count` object states from the read position to the reader's end, with `guids`
    // as above. False when the bytes cannot be read so, or in more than one way. Nothing is read.
    bool FindObjectStateSpans(uint32_t count, const std::vector<int64_t>& guids,
                              std::vector<SStateSpan>& spans) const;
};

} // namespace qe
