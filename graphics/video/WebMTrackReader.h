#pragma once

#include "graphics/video/WebMIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv::graphics
{

// A time window (start, duration) in ms; it covers t when start <= t < start + duration. The
// window of none is (-1, 0) and covers nothing.
struct SVideoWindow
{
    int64_t start = -1;
    int64_t duration = 0;

    bool Covers(int64_t t) const { return start <= t && t < start + duration; }
};

// Walks the blocks of a WebM file's video track in time order, and finds the block that holds a
// time together with the block from which decoding has to start.
class CWebMTrackReader
{
public:
    static constexpr size_t kNone = SIZE_MAX;

    struct SFound
    {
        size_t block = kNone;
        bool mustDecode = false;
        uint32_t count = 0;
    };

    CWebMTrackReader(const std::vector<SWebMBlock>& blocks, int64_t duration);

    // Back before the first block.
    void Rewind();
    // The next block, or null at the end.
    const SWebMBlock* NextBlock();
    // The block last delivered; null before the first and at the end.
    const SWebMBlock* CurrentBlock() const;
    size_t CurrentIndex() const;
    int64_t CurrentTime() const;
    // The two blocks after the current one: the first's start and the time to the second (or to
    // the track's end); none when there is no next block.
    SVideoWindow PeekNext();
    // From the current block to the next (or to the track's end); 0 without a current block.
    int64_t CurrentDuration();
    SVideoWindow CurrentWindow();
    void SetPosition(size_t index);
    void SavePosition();
    void RestorePosition();
    // The block whose window covers t, whether it must be decoded, and how many blocks to decode
    // from the new position up to it (the position is left where decoding starts).
    SFound FindBlockForTime(int64_t t);

private:
    struct SPosition
    {
        size_t index;
        bool beforeFirst;
    };

    void SeekKeyForward(int64_t t);
    void SeekKeyBackward(int64_t t);

    const std::vector<SWebMBlock>& m_Blocks;
    int64_t m_Duration;
    size_t m_Index = 0;
    bool m_BeforeFirst = true;
    std::vector<SPosition> m_Saved;
};

} // namespace mv::graphics
