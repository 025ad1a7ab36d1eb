/*
 * Tests the PVR texture reader on files built in memory by the tool helpers BuildPvr and
 * CompressPvrLzo. Each pixel type must yield its format code, optional D3D format, row layout and
 * first-level bytes, from plain and LZO-compressed input alike. Damaged headers, first levels
 * outside the stated size or the file, and compressed data with a false trailer are refused. The
 * header's size word is ignored, small compressed files go through a shared static buffer, and
 * only paths ending in .pvrlzo are decompressed.
 */
#include "graphics/PvrReader.h"
#include "tools/lib/LittleEndian.h"
#include "tools/lib/PvrWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using mv::graphics::CPvrReader;
using mv::graphics::PvrLevel;

// Reinterprets the string's storage; the pointer is valid only while the string lives and is
// unchanged.
const uint8_t* Bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Bytes 0, 1, 2, ... so that a test can tell which part of the data it got.
std::string Counting(size_t size)
{
    // Byte i is i x 7 + 3 modulo 256, e.g. 3, 10, 17, so no value repeats within 256 bytes and a
    // wrong offset shows as wrong bytes.
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7 + 3);
    return data;
}

std::string Lzo(const std::string& pvr)
{
    std::string packed;
    // A failed compression fails the test through EXPECT_TRUE, but the caller still gets whatever
    // packed holds.
    EXPECT_TRUE(mvtools::CompressPvrLzo(pvr, packed));
    return packed;
}

bool LoadBytes(const std::string& file, bool compressed, PvrLevel& level)
{
    return CPvrReader::Load(Bytes(file), file.size(), compressed, level);
}

// One pixel type with its expected format code, D3D format (0 where the reader gives none), size,
// and the first level's bytes per row and row count.
struct TypeCase
{
    uint32_t m_Type;
    uint8_t m_Format;
    uint32_t m_D3DFormat;
    uint32_t m_Width, m_Height;
    uint32_t m_RowBytes, m_Rows;
};

TEST(PvrReader, EachPixelTypeGivesItsFormatAndFirstLevel)
{
    // The first level is RowBytes x Rows bytes, e.g. type 0x05 at 8 x 4 is 32 x 4 = 128, i.e. 4
    // bytes per pixel; 0x19 at 16 x 16 is 32 x 4 = 128, and 0x19 at 4 x 4 is 16 x 2 = 32.
    const TypeCase cases[] = {
        {0x00, 3, 26, 8, 4, 16, 4},
        {0x01, 6, 25, 8, 4, 16, 4},
        {0x02, 5, 23, 8, 4, 16, 4},
        {0x05, 1, 21, 8, 4, 32, 4},
        {0x10, 4, 0, 8, 4, 16, 4},
        {0x11, 7, 0, 8, 4, 16, 4},
        {0x12, 2, 0, 8, 4, 32, 4},
        {0x13, 5, 23, 8, 4, 16, 4},
        {0x18, 9, 0, 32, 8, 32, 2}, // PVRTC 2 bpp: 4 x 2 blocks, 64 bytes
        {0x18, 9, 0, 8, 4, 16, 2},  // 1 x 1 blocks raised to 2 x 2, 32 bytes
        {0x19, 8, 0, 16, 16, 32, 4},
        {0x19, 8, 0, 4, 4, 16, 2},
        {0x20, 11, 0x31545844, 8, 8, 16, 2},
        {0x22, 13, 0x33545844, 8, 8, 32, 2},
        {0x24, 15, 0x35545844, 16, 4, 64, 1},
        {0x36, 10, 0, 8, 8, 16, 2},
    };
    for (const TypeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.m_Type << " " << c.m_Width << "x" << c.m_Height);
        // For type 0x05 at 8 x 4: 32 x 4 = 128 bytes, so the data built below is 128 + 32 + 8 =
        // 168 bytes.
        const size_t levelBytes = size_t(c.m_RowBytes) * c.m_Rows;
        // A second level follows the first, as in a file with mip-maps.
        const std::string data = Counting(levelBytes + levelBytes / 4 + 8);
        const std::string file = mvtools::BuildPvr(c.m_Type, c.m_Width, c.m_Height, data, 2);
        for (bool compressed : {false, true})
        {
            const std::string bytes = compressed ? Lzo(file) : file;
            uint32_t w = 0, h = 0;
            uint8_t format = 0;
            // The same built file is read once as it is and once compressed; both must report the
            // same size and format.
            ASSERT_TRUE(CPvrReader::ReadInfo(Bytes(bytes), bytes.size(), compressed, &w, &h, &format));
            EXPECT_EQ(w, c.m_Width);
            EXPECT_EQ(h, c.m_Height);
            EXPECT_EQ(format, c.m_Format);

            PvrLevel level;
            ASSERT_TRUE(LoadBytes(bytes, compressed, level));
            EXPECT_EQ(level.m_Width, c.m_Width);
            EXPECT_EQ(level.m_Height, c.m_Height);
            EXPECT_EQ(level.m_Format, c.m_Format);
            EXPECT_EQ(level.m_D3DFormat, c.m_D3DFormat);
            EXPECT_EQ(level.m_RowBytes, c.m_RowBytes);
            EXPECT_EQ(level.m_Rows, c.m_Rows);
            // Only the first levelBytes of the data may come back; the following bytes belong to
            // the next level.
            EXPECT_EQ(std::string(level.m_Data.begin(), level.m_Data.end()), data.substr(0, levelBytes));
        }
    }
}

TEST(PvrReader, OutputsAreOptional)
{
    // 2 x 2 pixels of type 0x05 at 4 bytes each need exactly 16 data bytes.
    const std::string file = mvtools::BuildPvr(0x05, 2, 2, Counting(16));
    // Any of the three outputs may be null; the return value still says whether the header is
    // valid.
    EXPECT_TRUE(CPvrReader::ReadInfo(Bytes(file), file.size(), false, nullptr, nullptr, nullptr));
    uint8_t format = 0;
    EXPECT_TRUE(CPvrReader::ReadInfo(Bytes(file), file.size(), false, nullptr, nullptr, &format));
    EXPECT_EQ(format, 1);
}

TEST(PvrReader, DamagedHeadersAreRefused)
{
    const std::string good = mvtools::BuildPvr(0x05, 2, 2, Counting(16));
    std::string badMagic = good;
    // Changing byte 47 breaks the magic, so the header is no longer recognised.
    badMagic[47] = '?';
    std::string badType = good;
    // Byte 16 holds the pixel type, and 0x07 is not among the types the reader accepts.
    badType[16] = 0x07;
    // In order: no bytes, 51 bytes (one short of the 52-byte header), a bad magic, an unknown
    // type, a zero width and a height of 0x10000.
    const std::string cases[] = {
        "",
        good.substr(0, 51),
        badMagic,
        badType,
        mvtools::BuildPvr(0x05, 0, 2, ""),
        mvtools::BuildPvr(0x05, 2, 0x10000, Counting(16)),
    };
    for (const std::string& file : cases)
    {
        SCOPED_TRACE(file.size());
        uint32_t w = 0;
        EXPECT_FALSE(CPvrReader::ReadInfo(Bytes(file), file.size(), false, &w, nullptr, nullptr));
        PvrLevel level;
        EXPECT_FALSE(LoadBytes(file, false, level));
        // A refused load leaves no data in the level.
        EXPECT_TRUE(level.m_Data.empty());
        // Compressing a damaged file does not make it acceptable.
        const std::string packed = Lzo(file);
        EXPECT_FALSE(LoadBytes(packed, true, level));
    }
    PvrLevel level;
    // A null buffer with size 0 is refused.
    EXPECT_FALSE(CPvrReader::Load(nullptr, 0, false, level));
}

TEST(PvrReader, TheHeaderSizeWordIsNotRead)
{
    const std::string good = mvtools::BuildPvr(0x05, 2, 2, Counting(16));
    PvrLevel expected;
    ASSERT_TRUE(LoadBytes(good, false, expected));
    for (uint8_t word : {0, 44, 0xFF})
    {
        std::string other = good;
        // Byte 0 starts the header-size word; any value there must give the same width and data.
        other[0] = char(word);
        SCOPED_TRACE(int(word));
        uint32_t width = 0;
        EXPECT_TRUE(CPvrReader::ReadInfo(Bytes(other), other.size(), false, &width, nullptr, nullptr));
        EXPECT_EQ(width, 2u);
        PvrLevel level;
        ASSERT_TRUE(LoadBytes(other, false, level));
        EXPECT_EQ(level.m_Data, expected.m_Data);
    }
}

TEST(PvrReader, TheFirstLevelMustLieInsideTheStatedSizeAndTheFile)
{
    const std::string data = Counting(64); // 4 x 4 ARGB 8888
    // Each built file states a data size in BuildPvr's sixth argument; the first level must fit
    // both that size and the file. The 0xFFFF x 0xFFFF case at 4 bytes per pixel needs about 17
    // GB, more than 32 bits can hold, and must still be refused; for type 0x19 only the file
    // length counts.
    struct Case
    {
        std::string m_File;
        bool m_Ok;
    } cases[] = {
        {mvtools::BuildPvr(0x05, 4, 4, data, 0, 64), true},
        {mvtools::BuildPvr(0x05, 4, 4, data, 0, 63), false},               // stated size below the level
        {mvtools::BuildPvr(0x05, 4, 4, data, 0, 65), false},               // stated size past the file
        {mvtools::BuildPvr(0x05, 4, 4, data.substr(0, 60), 0, 60), false}, // the file too short
        {mvtools::BuildPvr(0x05, 0xFFFF, 0xFFFF, data, 0, 0xFFFFFFFF), false},
        {mvtools::BuildPvr(0x19, 16, 16, Counting(128), 0, 0), true}, // PVRTC ignores the stated size
        {mvtools::BuildPvr(0x19, 16, 16, Counting(127), 0, 0), false},
        {mvtools::BuildPvr(0x36, 8, 8, Counting(32), 0, 32), true},
        {mvtools::BuildPvr(0x36, 8, 8, Counting(32), 0, 31), false},
    };
    for (const Case& c : cases)
    {
        PvrLevel level;
        EXPECT_EQ(LoadBytes(c.m_File, false, level), c.m_Ok) << c.m_File.size();
    }
}

std::string PvrOfSize(size_t total)
{
    // The file must be at least kHeaderSize bytes, or the subtraction wraps around; the 4 x 4
    // level is the first 64 data bytes.
    const size_t dataSize = total - CPvrReader::kHeaderSize;
    return mvtools::BuildPvr(0x05, 4, 4, Counting(dataSize));
}

TEST(PvrReader, SmallFilesDecompressIntoTheSharedBufferLargerOnesIntoTheirOwn)
{
    // The boundary: a file of exactly kStaticBufferSize bytes uses the shared buffer, one byte
    // more does not.
    for (size_t total : {CPvrReader::kStaticBufferSize, CPvrReader::kStaticBufferSize + 1})
    {
        SCOPED_TRACE(total);
        const std::string file = PvrOfSize(total);
        PvrLevel level;
        ASSERT_TRUE(LoadBytes(Lzo(file), true, level));
        EXPECT_EQ(CPvrReader::LastUsedStaticBuffer(), total == CPvrReader::kStaticBufferSize);
        // The data begins right after the 52-byte header, and a 4 x 4 level of 4-byte pixels is 64
        // bytes.
        EXPECT_EQ(std::string(level.m_Data.begin(), level.m_Data.end()), file.substr(52, 64));
    }
}

// Overwrites the last four bytes of the compressed file, the place the trailer cases below give to
// the decompressed size.
std::string WithTrailerSize(std::string packed, uint32_t size)
{
    mvtools::PutU32(packed, packed.size() - 4, size);
    return packed;
}

TEST(PvrReader, ADamagedCompressedFileIsRefusedWithoutOverrun)
{
    const std::string file = PvrOfSize(4096);
    const std::string packed = Lzo(file);
    // The original file is 4096 bytes, so 4096 is the only trailer size that matches; every case
    // below must fail both Load and ReadInfo.
    const std::string cases[] = {
        packed.substr(0, 7),                    // no room for the trailer
        WithTrailerSize(packed, 4095),          // claims less than the stream gives
        WithTrailerSize(packed, 4097),          // claims more
        WithTrailerSize(packed, 0x40000 + 100), // more, into a heap buffer
        WithTrailerSize(packed, 0xFFFFFFFF),    // absurd
        WithTrailerSize(packed, 20),            // less than a header
        packed.substr(0, packed.size() / 2) + packed.substr(packed.size() - 8),          // stream cut short
        packed.substr(0, packed.size() - 8) + "junk" + packed.substr(packed.size() - 8), // bytes past its end
    };
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        PvrLevel level;
        EXPECT_FALSE(LoadBytes(bytes, true, level));
        EXPECT_FALSE(CPvrReader::ReadInfo(Bytes(bytes), bytes.size(), true, nullptr, nullptr, nullptr));
    }
    // A plain file read as compressed, and the other way round.
    PvrLevel level;
    // The flag passed in, not the content, decides whether the data is decompressed, so a mismatch
    // in either direction is refused.
    EXPECT_FALSE(LoadBytes(file, true, level));
    EXPECT_FALSE(LoadBytes(packed, false, level));
}

TEST(PvrReader, ThePathDecidesWhetherTheFileIsDecompressed)
{
    mvtest::CTempDir dir;
    // Type 0x02 gives format 5 at 2 bytes per pixel, so 4 x 2 pixels need 16 bytes.
    const std::string file = mvtools::BuildPvr(0x02, 4, 2, Counting(16));
    const std::string plain = dir.Write("t.pvr", file);
    const std::string packed = dir.Write("t.pvrlzo", Lzo(file));
    // LZO data under a .pvr name is read as plain and must be refused.
    const std::string wrong = dir.Write("u.pvr", Lzo(file));

    uint32_t w = 0, h = 0;
    uint8_t format = 0;
    EXPECT_TRUE(CPvrReader::ReadInfo(plain.c_str(), &w, &h, &format));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(format, 5);
    PvrLevel level;
    EXPECT_TRUE(CPvrReader::Load(plain.c_str(), level));
    EXPECT_TRUE(CPvrReader::Load(packed.c_str(), level));
    EXPECT_EQ(level.m_Data.size(), 16u);
    // Missing files, an empty path and a null path are all refused.
    EXPECT_FALSE(CPvrReader::Load(wrong.c_str(), level));
    EXPECT_FALSE(CPvrReader::Load(dir.File("missing.pvr").c_str(), level));
    EXPECT_FALSE(CPvrReader::Load("", level));
    EXPECT_FALSE(CPvrReader::Load(nullptr, level));
    EXPECT_FALSE(CPvrReader::ReadInfo(dir.File("missing.pvrlzo").c_str(), &w, &h, &format));

    // Only the .pvrlzo ending marks a path as compressed; a null path is not.
    EXPECT_TRUE(CPvrReader::IsCompressedPath("a/b.pvrlzo"));
    EXPECT_FALSE(CPvrReader::IsCompressedPath("a/b.pvr"));
    EXPECT_FALSE(CPvrReader::IsCompressedPath(nullptr));
}

} // namespace
