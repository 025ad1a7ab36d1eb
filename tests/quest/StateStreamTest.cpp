/*
 * Checks the byte encodings that CStateBuffer writes and CStateReader reads back, and how each
 * side behaves at its ends. A buffer is sized with Allocate, put at its start with Rewind, then
 * filled by chained Write calls, and a reader walks the same bytes in the same order. The tests
 * show a bool taking a 4-byte word, an I64 stored low word first, a fixed name taking 96 bytes,
 * and a blob stored as a 4-byte count followed by its bytes. A write that does not fit is refused
 * and sets IsOverrun. A failed read sets IsFailed and yields zero or an empty value.
 */
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using qe::CStateBuffer;
using qe::CStateReader;

TEST(StateStreamTest, ValuesReadBackInTheirEncodings)
{
    CStateBuffer buffer;
    // One slot per value below: bool 4, U32 4, I64 8, F32 4, U8 1, name 96, and the blob's 4-byte
    // count plus 3 bytes.
    buffer.Allocate(4 + 4 + 8 + 4 + 1 + 96 + 4 + 3);
    buffer.Rewind();
    mv::core::CFixedString name("hall");
    // The writer stores the name with its computed hash, so the original needs it too for the
    // whole-object comparison below to match.
    name.UpdateHash();
    const uint8_t blob[3] = {7, 8, 9};
    buffer.WriteBool(true)
        .WriteU32(0xDEADBEEF)
        .WriteI64((int64_t(1) << 32) | 2)
        .WriteF32(-2.5f)
        .WriteU8(0x42);
    buffer.WriteFixedString(name).WriteBlob(blob, 3);
    ASSERT_FALSE(buffer.IsOverrun());
    EXPECT_EQ(buffer.GetPosition(), buffer.GetSize());

    const uint8_t* data = buffer.GetData();
    EXPECT_EQ(std::vector<uint8_t>(data, data + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    // Bytes 8 to 16 hold the I64, with the low word 2 first and then the high word 1.
    EXPECT_EQ(std::vector<uint8_t>(data + 8, data + 16), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0}));

    CStateReader reader(buffer.GetData(), buffer.GetSize());
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadI64(), (int64_t(1) << 32) | 2);
    EXPECT_EQ(reader.ReadF32(), -2.5f);
    EXPECT_EQ(reader.ReadU8(), 0x42);
    const mv::core::CFixedString read = reader.ReadFixedString();
    EXPECT_EQ(std::memcmp(&read, &name, sizeof(name)), 0);
    EXPECT_EQ(reader.ReadBlob(), (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_FALSE(reader.IsFailed());
    EXPECT_EQ(reader.GetPosition(), buffer.GetSize());
}

TEST(StateStreamTest, ANameIsStoredWithItsComputedHash)
{
    const mv::core::CFixedString fresh("lamp_clock_room");
    mv::core::CFixedString hashed(fresh);
    // A nonzero hash matters because Allocate zero-fills, so only a written hash can match.
    const uint16_t hash = hashed.UpdateHash();
    ASSERT_NE(hash, 0);

    CStateBuffer buffer;
    buffer.Allocate(sizeof(fresh));
    buffer.Rewind();
    buffer.WriteFixedString(fresh);

    // The stream's bytes are the name's own layout: length, capacity, then the hash word.
    uint16_t stored = 0;
    std::memcpy(&stored, buffer.GetData() + 4, sizeof(stored));
    EXPECT_EQ(stored, hash);
}

TEST(StateStreamTest, AnyNonZeroWordReadsTrue)
{
    // The first word holds 2 and reads true, and the all-zero second word reads false.
    const uint8_t words[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    CStateReader reader(words, sizeof(words));
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_FALSE(reader.ReadBool());
}

TEST(StateStreamTest, EmptyBlobAdvancesByItsCount)
{
    // A count of zero yields an empty blob and moves past only the count word.
    const uint8_t bytes[4] = {0, 0, 0, 0};
    CStateReader reader(bytes, sizeof(bytes));
    EXPECT_TRUE(reader.ReadBlob().empty());
    EXPECT_EQ(reader.GetPosition(), 4u);
    EXPECT_FALSE(reader.IsFailed());
}

TEST(StateStreamTest, AllocateReplacesTheDataWithZeros)
{
    CStateBuffer buffer;
    buffer.Allocate(8);
    // The word written before the second Allocate does not survive it.
    buffer.WriteU32(0xFFFFFFFF);
    buffer.Allocate(16);
    buffer.Rewind();
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + 16), std::vector<uint8_t>(16, 0));
}

TEST(StateStreamTest, WritesPastTheEndAreRefused)
{
    CStateBuffer buffer;
    // Six bytes hold the first U32; the second needs bytes 4 to 8, so it is refused whole and the
    // position stays at 4.
    buffer.Allocate(6);
    buffer.WriteU32(1).WriteU32(2);
    EXPECT_TRUE(buffer.IsOverrun());
    EXPECT_EQ(buffer.GetPosition(), 4u);
}

TEST(StateStreamTest, ReadsPastTheEndFailAndYieldZero)
{
    // The count word asks for far more than the four bytes after it, so the read fails and no
    // bytes are returned.
    const uint8_t huge[8] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
    CStateReader blob(huge, sizeof(huge));
    EXPECT_TRUE(blob.ReadBlob().empty());
    EXPECT_TRUE(blob.IsFailed());

    const uint8_t three[3] = {1, 2, 3};
    CStateReader word(three, sizeof(three));
    EXPECT_EQ(word.ReadU32(), 0u);
    EXPECT_TRUE(word.IsFailed());
    // Once the reader has failed, later reads yield zero, even though the first of the three bytes
    // is 1.
    EXPECT_EQ(word.ReadU8(), 0u);

    // A name made of 96 bytes of 0xFF is rejected: the read returns an empty name and marks the
    // reader failed.
    std::vector<uint8_t> damaged(96, 0xFF);
    CStateReader name(damaged.data(), 96);
    EXPECT_TRUE(name.ReadFixedString().IsEmpty());
    EXPECT_TRUE(name.IsFailed());
}

} // namespace
