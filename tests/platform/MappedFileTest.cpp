/*
 * Checks CMappedFile against real files in a temporary folder: a whole file is mapped byte for
 * byte, an empty file opens with no data, missing paths and folders fail, and opening again
 * replaces the earlier mapping.
 */
#include "platform/MappedFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(MappedFileTest, MapsTheWholeFile)
{
    mvtest::CTempDir dir;
    // The explicit length 9 keeps the embedded zero byte, which a C-string constructor would stop
    // at.
    const std::string bytes("PK\0\x01\xFFrest", 9);
    plat::CMappedFile file;
    ASSERT_TRUE(file.Open(dir.Write("data.pack", bytes)));
    EXPECT_TRUE(file.IsOpen());
    ASSERT_EQ(file.GetSize(), bytes.size());
    EXPECT_EQ(memcmp(file.GetData(), bytes.data(), bytes.size()), 0);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // Close clears both the data pointer and the size.
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST(MappedFileTest, EmptyFileOpensWithNoData)
{
    mvtest::CTempDir dir;
    plat::CMappedFile file;
    ASSERT_TRUE(file.Open(dir.Write("empty", "")));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0u);
    // An empty file counts as open but has no data pointer and a size of zero.
    EXPECT_EQ(file.GetData(), nullptr);
}

TEST(MappedFileTest, MissingFileAndFolderFail)
{
    mvtest::CTempDir dir;
    plat::CMappedFile file;
    EXPECT_FALSE(file.Open(dir.File("missing")));
    EXPECT_FALSE(file.Open(dir.Path().string()));
    EXPECT_FALSE(file.IsOpen());
}

TEST(MappedFileTest, ReopeningReplacesTheMapping)
{
    mvtest::CTempDir dir;
    plat::CMappedFile file;
    ASSERT_TRUE(file.Open(dir.Write("a", "first")));
    // A second Open without a Close swaps in the new file, which the 2-byte size confirms.
    ASSERT_TRUE(file.Open(dir.Write("b", "xy")));
    ASSERT_EQ(file.GetSize(), 2u);
    EXPECT_EQ(memcmp(file.GetData(), "xy", 2), 0);
}

} // namespace
