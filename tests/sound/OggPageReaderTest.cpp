/*
 * Checks COggPageReader, which walks the Ogg pages and packets of a byte block handed over with
 * Attach(data, size, serial). Each tone comes from EncodeTone and is attached whole. PageGranules
 * drains NextPage and collects each page's granule position, and that list serves as a fingerprint
 * of the page sequence. The tests cover the chunk size given to the constructor, byte seeks inside
 * the block, behaviour before Attach and after Detach, and packet filtering by serial. They pass
 * -1 where no serial is bound in advance.
 */
#include "sound/OggPageReader.h"

#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using mv::sound::COggPageReader;

std::vector<int64_t> PageGranules(COggPageReader& reader)
{
    std::vector<int64_t> granules;
    while (reader.NextPage())
        granules.push_back(ogg_page_granulepos(&reader.GetPage()));
    return granules;
}

const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

TEST(OggPageReader, ChunkSizeDoesNotChangeThePages)
{
    const std::string file = mvtest::EncodeTone(440.0, 2.0, 0.5, 2, 44100);
    COggPageReader whole(8192);
    whole.Attach(Bytes(file), static_cast<uint32_t>(file.size()), -1);
    const auto expected = PageGranules(whole);
    EXPECT_TRUE(whole.IsAtEndOfData());
    ASSERT_GE(expected.size(), 3u);
    // The tone is 2.0 s at 44,100 Hz, which is 88,200 frames, and the last page's granule equals
    // that count.
    EXPECT_EQ(expected.back(), 88200);

    // Chunk sizes run from 0 and 1 byte up to 1 MiB, which is larger than the file. Every one must
    // yield the same granule list, so reading in pieces never splits, drops or merges a page.
    for (uint32_t chunk : {0u, 1u, 7u, 4096u, 1u << 20})
    {
        COggPageReader reader(chunk);
        reader.Attach(Bytes(file), static_cast<uint32_t>(file.size()), -1);
        EXPECT_EQ(PageGranules(reader), expected) << chunk;
    }
}

TEST(OggPageReader, SeekToByteStaysInsideTheBlock)
{
    const std::string file = mvtest::EncodeTone(440.0, 1.0, 0.5, 1, 44100);
    const auto size = static_cast<uint32_t>(file.size());
    COggPageReader reader(8192);
    // With nothing attached, seeks, pages and packets all fail.
    EXPECT_FALSE(reader.SeekToByte(0));
    EXPECT_FALSE(reader.NextPage());
    ogg_packet packet;
    EXPECT_FALSE(reader.NextPacket(packet));

    reader.Attach(Bytes(file), size, -1);
    EXPECT_EQ(reader.GetSize(), size);
    // Offsets up to and including the size are accepted. A seek to exactly the size leaves no page
    // to read, and one byte further is refused.
    EXPECT_FALSE(reader.SeekToByte(size + 1));
    ASSERT_TRUE(reader.SeekToByte(size));
    EXPECT_FALSE(reader.NextPage());
    EXPECT_TRUE(reader.IsAtEndOfData());
    // From the middle of a page the next whole page is found.
    ASSERT_TRUE(reader.SeekToByte(1));
    EXPECT_FALSE(reader.IsAtEndOfData());
    ASSERT_TRUE(reader.NextPage());
    // Page 0 starts at byte 0, so byte 1 lies inside it and the first page found is number 1.
    EXPECT_EQ(ogg_page_pageno(&reader.GetPage()), 1);
    reader.Detach();
    // Detach returns the reader to its unattached state, where no page is found.
    EXPECT_FALSE(reader.NextPage());
}

TEST(OggPageReader, PacketsFollowTheAdoptedSerial)
{
    const std::string file = mvtest::EncodeTone(440.0, 0.5, 0.5, 1, 44100);
    COggPageReader reader(8192);
    reader.Attach(Bytes(file), static_cast<uint32_t>(file.size()), -1);
    ogg_packet packet;
    ASSERT_TRUE(reader.NextPacket(packet));
    // The first packet carries the beginning-of-stream flag.
    EXPECT_NE(packet.b_o_s, 0);
    // The serial taken from the first packet must stay fixed through the rest of the stream, which
    // is checked after draining it.
    reader.StopAdoptingSerial();
    const int serial = reader.GetSerial();
    int packets = 1;
    while (reader.NextPacket(packet))
        ++packets;
    EXPECT_GT(packets, 3);
    // The loop stops after the last packet, which carries the end-of-stream flag.
    EXPECT_NE(packet.e_o_s, 0);
    EXPECT_EQ(reader.GetSerial(), serial);

    // A reader bound to another serial number sees no packet at all.
    COggPageReader other(8192);
    other.Attach(Bytes(file), static_cast<uint32_t>(file.size()), serial + 1);
    EXPECT_FALSE(other.NextPacket(packet));
}

} // namespace
