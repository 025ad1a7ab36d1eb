/*
 * Pins the save-game checksum and gzip helpers to fixed results: Crc32 on whole buffers,
 * Crc32Update folded byte by byte, FileCrc32 on a file on disk, and the GzipFile/GunzipFile round
 * trip. The gzip tests also check that failures leave an existing target as it was and leave no
 * .tmp file beside it.
 */
#include "core/Checksum.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

namespace
{

// Widens each byte to one char16_t, which matches the path's UTF-16 form only for ASCII
// characters.
std::u16string Wide(const std::string& path)
{
    return std::u16string(path.begin(), path.end());
}

TEST(Checksum, WorkedValuesOfTheSaveGameChecksum)
{
    EXPECT_EQ(mv::core::Crc32("", 0), 0u);
    EXPECT_EQ(mv::core::Crc32("abc", 3), 0xCA6598D0u);
    // The common CRC-32 of the same bytes differs.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>("abc"), 3), 0x352441C2u);
    uint32_t crc = 0;
    for (char c : std::string("abc"))
        crc = mv::core::Crc32Update(static_cast<uint8_t>(c), crc);
    EXPECT_EQ(crc, 0xCA6598D0u);
}

TEST(Checksum, FileChecksumMapsTheWholeFile)
{
    mvtest::CTempDir dir;
    const std::string path = dir.Write("save.dat", "abc");
    EXPECT_EQ(mv::core::FileCrc32(Wide(path).c_str()), 0xCA6598D0u);
    // A missing file yields 0xFFFFFFFF rather than a failure flag.
    EXPECT_EQ(mv::core::FileCrc32(Wide(dir.File("none")).c_str()), 0xFFFFFFFFu);
}

TEST(Checksum, GzipRoundTripsEmptyAndLargeFiles)
{
    mvtest::CTempDir dir;
    std::string large;
    for (int i = 0; i < 100000; ++i)
        large += static_cast<char>(i * 7 % 251);
    for (const std::string& bytes : {std::string(), std::string("hello"), large})
    {
        const std::string source = dir.Write("in.bin", bytes);
        const std::string packed = dir.File("in.bin.gz");
        const std::string restored = dir.File("out.bin");
        ASSERT_TRUE(mv::core::GzipFile(Wide(source).c_str(), Wide(packed).c_str()));
        const std::string gz = mvtest::ReadFileBytes(packed);
        // 18 bytes is the smallest gzip file: a 10-byte header and an 8-byte trailer. 0x1F 0x8B
        // are the gzip magic bytes, and they are present even for empty input.
        ASSERT_GE(gz.size(), 18u);
        EXPECT_EQ(static_cast<uint8_t>(gz[0]), 0x1F);
        EXPECT_EQ(static_cast<uint8_t>(gz[1]), 0x8B);
        ASSERT_TRUE(mv::core::GunzipFile(Wide(packed).c_str(), Wide(restored).c_str()));
        EXPECT_EQ(mvtest::ReadFileBytes(restored), bytes);
        EXPECT_FALSE(std::filesystem::exists(restored + ".tmp"));
    }
}

TEST(Checksum, GzipFailuresLeaveTheTargetAlone)
{
    mvtest::CTempDir dir;
    const std::string target = dir.Write("target", "old");
    EXPECT_FALSE(mv::core::GzipFile(Wide(dir.File("none")).c_str(), Wide(target).c_str()));
    EXPECT_FALSE(mv::core::GunzipFile(Wide(dir.File("none")).c_str(), Wide(target).c_str()));
    // A truncated gzip stream is an error, and the old target stays.
    const std::string source = dir.Write("in", std::string(5000, 'z') + "tail");
    const std::string packed = dir.File("in.gz");
    ASSERT_TRUE(mv::core::GzipFile(Wide(source).c_str(), Wide(packed).c_str()));
    std::string gz = mvtest::ReadFileBytes(packed);
    // Keeping only the first half cuts the compressed stream and drops its trailer, so
    // decompression cannot reach a valid end.
    dir.Write("cut.gz", gz.substr(0, gz.size() / 2));
    EXPECT_FALSE(mv::core::GunzipFile(Wide(dir.File("cut.gz")).c_str(), Wide(target).c_str()));
    EXPECT_EQ(mvtest::ReadFileBytes(target), "old");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

} // namespace
