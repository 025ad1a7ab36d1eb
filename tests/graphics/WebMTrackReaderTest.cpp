#include "graphics/video/WebMTrackReader.h"

#include <gtest/gtest.h>

#include <vector>

using mv::graphics::CWebMTrackReader;
using mv::graphics::SWebMBlock;

namespace
{

// Ten blocks 40 ms apart from `first` on, key frames at the given indices.
std::vector<SWebMBlock> Blocks(int64_t first, std::vector<int> keys)
{
    std::vector<SWebMBlock> blocks(10);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i].time = first + int64_t(i) * 40;
    for (int key : keys)
        blocks[size_t(key)].key = true;
    return blocks;
}

} // namespace

TEST(WebMTrackReader, WalksWindowsAndPeeks)
{
    const std::vector<SWebMBlock> blocks = Blocks(0, {0, 5});
    CWebMTrackReader reader(blocks, 400);
    EXPECT_EQ(reader.CurrentBlock(), nullptr);
    EXPECT_EQ(reader.PeekNext().start, 0);
    EXPECT_EQ(reader.PeekNext().duration, 40);
    ASSERT_EQ(reader.NextBlock(), &blocks[0]);
    EXPECT_TRUE(reader.CurrentWindow().Covers(0));
    EXPECT_TRUE(reader.CurrentWindow().Covers(39));
    EXPECT_FALSE(reader.CurrentWindow().Covers(40));
    reader.SetPosition(9);
    EXPECT_EQ(reader.CurrentWindow().duration, 40) << "the last block lasts up to the track's end";
    EXPECT_EQ(reader.PeekNext().start, -1);
    EXPECT_EQ(reader.NextBlock(), nullptr);
    EXPECT_EQ(reader.NextBlock(), nullptr);
    EXPECT_EQ(reader.CurrentBlock(), nullptr);
}

TEST(WebMTrackReader, FindsTheBlockAndWhereDecodingStarts)
{
    const std::vector<SWebMBlock> blocks = Blocks(0, {0, 5});
    struct SCase
    {
        size_t decoded; // the current (already decoded) block; SIZE_MAX: none yet
        int64_t t;
        size_t block;
        bool mustDecode;
        uint32_t count;
        size_t position;
    };
    const size_t none = CWebMTrackReader::kNone;
    const SCase cases[] = {
        {2, 90, 2, false, 0, 2},  // the current block covers t
        {2, 130, 2, true, 2, 2},  // forward in the same group: from the decoded block
        {2, 250, 5, true, 2, 5},  // forward past a key frame: from the key frame
        {7, 100, 0, true, 3, 0},  // backward: from the last key frame at or before t
        {7, 215, 5, false, 0, 5}, // backward onto a key frame: it is the block itself
        {none, 170, 0, true, 5, 0}, {2, 400, none, false, 0, 2}, // at the duration: nothing
    };
    for (const SCase& c : cases)
    {
        CWebMTrackReader reader(blocks, 400);
        if (c.decoded != none)
            reader.SetPosition(c.decoded);
        const CWebMTrackReader::SFound found = reader.FindBlockForTime(c.t);
        EXPECT_EQ(found.block, c.block) << c.t;
        EXPECT_EQ(found.mustDecode, c.mustDecode) << c.t;
        EXPECT_EQ(found.count, c.count) << c.t;
        EXPECT_EQ(reader.CurrentIndex(), c.position) << c.t;
    }
}

TEST(WebMTrackReader, ATimeBeforeTheFirstBlockFindsTheFirstBlock)
{
    const std::vector<SWebMBlock> blocks = Blocks(100, {0});
    CWebMTrackReader reader(blocks, 500);
    reader.SetPosition(3);
    const CWebMTrackReader::SFound found = reader.FindBlockForTime(50);
    EXPECT_EQ(found.block, 0u);
    EXPECT_FALSE(found.mustDecode);
    EXPECT_EQ(reader.CurrentIndex(), 0u) << "the key frame at the start is decoded";
}
