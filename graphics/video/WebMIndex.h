#pragma once

#include <cstdint>
#include <vector>

namespace mv::graphics
{

class MVMkvReader;

// One block of the video track: its time (cluster time + block time, in ms), where its first frame
// lies in the file, and whether it is a key frame.
struct SWebMBlock
{
    int64_t time = 0;
    uint64_t position = 0;
    uint64_t size = 0;
    bool key = false;
};

// What one parsing pass over a WebM file learns: the segment's duration (without one, the end of
// the video track's last block), the first video track's number and frame size, and the blocks of
// that track in file order.
class CWebMIndex
{
public:
    // Parses the whole file from the reader's start; false for a file that does not parse to its
    // end, has no video track, or holds a frame lying outside the file.
    bool Build(MVMkvReader& reader);

    int64_t GetDuration() const { return m_Duration; }
    uint64_t GetTrackNumber() const { return m_TrackNumber; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    const std::vector<SWebMBlock>& GetBlocks() const { return m_Blocks; }
    // The size of the largest first frame of a block.
    uint64_t GetLargestFrame() const;

private:
    int64_t m_Duration = 0;
    uint64_t m_TrackNumber = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::vector<SWebMBlock> m_Blocks;
};

} // namespace mv::graphics
