/*
 * Checks how the texture catalogue reads back the binary dump it writes. MakeDump builds a small
 * catalogue from XML and copies its blob. The tests damage copies of it at fixed offsets with the
 * little-endian writers Put32 and Put16, then call LoadDump on them. A refused dump must leave the
 * catalogue empty, log why, and leave the given bytes unchanged, and a failed load also drops
 * whatever was loaded before. Tests that capture the log close the shared log first, so lines held
 * from earlier tests cannot match.
 */
#include "graphics/TextureCatalog.h"

#include "core/Log.h"
#include "graphics/TextureInfo.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using mv::core::CFixedString;
using mv::graphics::CTextureCatalog;
using mv::graphics::TextureInfo;

// One surface, one group and two textures: entries start at 16 + 136 + 104 = 256, information
// records at 256 + 2 x 104 = 464.
constexpr size_t kGroupStart = 152;
constexpr size_t kEntryStart = 256;
constexpr size_t kInfoStart = 464;

// Builds one surface, one group, the two-frame looping image alpha and the still image beta. It
// returns a copy of the built blob, so the bytes outlive the catalogue destroyed on return; a
// failed build is reported with EXPECT and the test goes on.
std::vector<uint8_t> MakeDump()
{
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<resources><surfaces>"
        "<surface path=\"atlas.png\" width=\"64\" height=\"64\"/></surfaces>"
        "<group id=\"g\"><image id=\"alpha\" path=\"atlas.png\" cols=\"2\" rows=\"1\" anim_type=\"loop\" "
        "frame_delay=\"10,20\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"32\" rect_h=\"32\"/>"
        "<part rect_x=\"32\" rect_y=\"0\" rect_w=\"32\" rect_h=\"32\"/></image>"
        "<image id=\"beta\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"32\" rect_w=\"8\" "
        "rect_h=\"8\"/></image></group></resources>";
    CTextureCatalog catalog;
    EXPECT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
    return std::vector<uint8_t>(catalog.GetBlob(), catalog.GetBlob() + catalog.GetBlobSize());
}

// Writes value little-endian: 0x01020304 at offset o gives bytes 04 03 02 01 at o to o + 3. The
// caller keeps offset + 4 within the vector.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Two-byte little-endian counterpart of Put32: 200 becomes C8 00.
void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// An application made by an earlier test without opening its log still holds the lines written
// since for the next log opened; a capture that must not find a line of them drops them first.
void DropLinesHeldForTheNextLog()
{
    mv::core::CLog::Instance().Close();
}

TEST(TextureCatalogDump, TheBuiltLayoutIsTheDocumentedOne)
{
    const std::vector<uint8_t> dump = MakeDump();
    // The dump is 952 bytes in all. The first 464 hold the header, surface, group and entries.
    // Then comes alpha's 220-byte record plus 16 bytes for each of its two UV rectangles, then
    // beta's record with one.
    ASSERT_EQ(dump.size(), kInfoStart + (220 + 2 * 16) + (220 + 16));
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.LoadDump(dump.data(), dump.size()));
    EXPECT_EQ(catalog.GetEntry(0)->GetInfoOffset(), kInfoStart);
    EXPECT_EQ(catalog.GetEntry(0)->GetGroupOffset(), kGroupStart);
    EXPECT_STREQ(catalog.GetEntry(0)->GetName(), "alpha");
    // beta's record starts right after alpha's: 464 + 220 + 32 = 716.
    EXPECT_EQ(catalog.GetEntry(1)->GetInfoOffset(), kInfoStart + 220 + 32);
    // Byte 0 belongs to the tag and byte 3 holds the version, which the refusal tests set to 2 or
    // 7.
    EXPECT_EQ(dump[0], 'T');
    EXPECT_EQ(dump[3], 1);
    // Names carry their computed hash ('a' alone hashes to 0x0061).
    EXPECT_NE(dump[kEntryStart + 4] | (dump[kEntryStart + 5] << 8), 0);
}

// One refusal case: a label printed with every failing expectation, and a function that damages a
// fresh dump in place.
struct CorruptCase
{
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
};

TEST(TextureCatalogDump, ADamagedDumpOfThisVersionSaysItIsDamaged)
{
    std::vector<uint8_t> dump = MakeDump();
    // Dropping one byte leaves the header whole and current, so the loader reports damage and not
    // another version.
    dump.resize(dump.size() - 1);
    DropLinesHeldForTheNextLog();
    mvtest::CLogCapture log;
    CTextureCatalog catalog;
    EXPECT_FALSE(catalog.LoadDump(dump.data(), dump.size()));
    EXPECT_NE(log.Text().find("[texman][3]: Textures bindump is damaged: "), std::string::npos);
    EXPECT_EQ(log.Text().find("another version"), std::string::npos);
}

// A dump that ends inside its header says how short it is; only a dump whose tag names another
// version says so.
TEST(TextureCatalogDump, ACutHeaderSaysItIsCutShortAndAnotherTagSaysAnotherVersion)
{
    // keep is how many bytes stay; SIZE_MAX keeps the whole dump through the min below.
    const struct
    {
        size_t keep;
        uint8_t version;
        const char* said;
    } cases[] = {
        {0, 1, "Textures bindump is cut short: 0 bytes"},
        {3, 1, "Textures bindump is cut short: 3 bytes"},
        {4, 1, "Textures bindump is cut short: 4 bytes"},
        {15, 1, "Textures bindump is cut short: 15 bytes"},
        {15, 2, "has another version. Current revision: 1, bindump's revision2"},
        {SIZE_MAX, 2, "has another version. Current revision: 1, bindump's revision2"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> dump = MakeDump();
        // The version is set before the cut, so with keep 0 or 3 it is cut away and only the
        // length is reported. At 15 bytes a version of 2 is still read, and it wins over the short
        // header.
        dump[3] = c.version;
        dump.resize(std::min(c.keep, dump.size()));
        DropLinesHeldForTheNextLog();
        mvtest::CLogCapture log;
        CTextureCatalog catalog;
        EXPECT_FALSE(catalog.LoadDump(dump.data(), dump.size())) << c.keep;
        EXPECT_NE(log.Text().find(c.said), std::string::npos) << c.keep << "\n" << log.Text();
        if (c.version == 1)
            EXPECT_EQ(log.Text().find("another version"), std::string::npos) << c.keep;
    }
}

TEST(TextureCatalogDump, DamagedDumpsAreRefusedAndLeaveTheCatalogueEmpty)
{
    // Offsets follow the case labels. An entry holds its name length at 0, its hash at 4, its
    // information offset at 96 and its group offset at 100. An information record holds its frame
    // map from 172, surface offset at 208, frame count at 214, map length at 215 and UV count at
    // 218. A surface record has its name capacity at 2 and its name from 8, and a group its parent
    // offset at 100.
    const CorruptCase cases[] = {
        {"empty", [](std::vector<uint8_t>& d) { d.clear(); }},
        {"header only half there", [](std::vector<uint8_t>& d) { d.resize(10); }},
        {"another version", [](std::vector<uint8_t>& d) { d[3] = 2; }},
        {"cut inside the information records", [](std::vector<uint8_t>& d) { d.resize(d.size() - 1); }},
        {"cut inside the entries", [](std::vector<uint8_t>& d) { d.resize(kEntryStart + 50); }},
        {"huge surface count", [](std::vector<uint8_t>& d) { Put32(d, 4, 0xFFFFFFFF); }},
        {"texture count past the end", [](std::vector<uint8_t>& d) { Put32(d, 12, 40); }},
        {"group count wrapping 32 bits", [](std::vector<uint8_t>& d) { Put32(d, 8, 0x9D89D8A); }},
        {"surface name unterminated",
         [](std::vector<uint8_t>& d) { std::memset(d.data() + 16 + 8, 'x', 120); }},
        {"surface name capacity past its record", [](std::vector<uint8_t>& d) { Put16(d, 16 + 2, 200); }},
        {"entry name length at its capacity", [](std::vector<uint8_t>& d) { Put16(d, kEntryStart, 88); }},
        {"information offset past the end",
         [](std::vector<uint8_t>& d) { Put32(d, kEntryStart + 96, 0xFFFFFF00); }},
        {"information offset into the entries",
         [](std::vector<uint8_t>& d) { Put32(d, kEntryStart + 96, 16); }},
        {"information record cut by the block end", [](std::vector<uint8_t>& d)
         { Put32(d, kEntryStart + 104 + 96, static_cast<uint32_t>(d.size() - 100)); }},
        {"UV count past the end", [](std::vector<uint8_t>& d) { Put16(d, kInfoStart + 218, 500); }},
        {"frame map names a missing frame", [](std::vector<uint8_t>& d) { d[kInfoStart + 172 + 1] = 5; }},
        {"frame count above 32", [](std::vector<uint8_t>& d) { d[kInfoStart + 214] = 40; }},
        {"frame map longer than 32", [](std::vector<uint8_t>& d) { d[kInfoStart + 215] = 33; }},
        {"group offset between records",
         [](std::vector<uint8_t>& d) { Put32(d, kEntryStart + 100, kGroupStart + 4); }},
        {"surface offset at a group",
         [](std::vector<uint8_t>& d) { Put32(d, kInfoStart + 208, kGroupStart); }},
        {"parent group outside the groups", [](std::vector<uint8_t>& d) { Put32(d, kGroupStart + 100, 16); }},
    };
    for (const CorruptCase& c : cases)
    {
        std::vector<uint8_t> dump = MakeDump();
        c.damage(dump);
        // Kept so that after the load the test can check the loader did not write into the bytes
        // it was given.
        const std::vector<uint8_t> before = dump;
        CTextureCatalog catalog;
        // An exact-size copy, so a read past the end is caught by the sanitizer.
        std::vector<uint8_t> exact(dump);
        EXPECT_FALSE(catalog.LoadDump(exact.data(), exact.size())) << c.what;
        // Every refusal must leave no blob, no textures and no name lookup, whatever was parsed
        // before the fault was found.
        EXPECT_EQ(catalog.GetBlob(), nullptr) << c.what;
        EXPECT_EQ(catalog.GetTextureCount(), 0u) << c.what;
        EXPECT_EQ(catalog.FindEntry(CFixedString("alpha")), nullptr) << c.what;
        EXPECT_EQ(exact, before) << c.what;
    }
}

TEST(TextureCatalogDump, AFailedLoadDropsTheCatalogueThatWasThere)
{
    std::vector<uint8_t> dump = MakeDump();
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.LoadDump(dump.data(), dump.size()));
    std::vector<uint8_t> bad = dump;
    // Version 7 is refused, and the catalogue loaded above must not survive the failed call.
    bad[3] = 7;
    EXPECT_FALSE(catalog.LoadDump(bad.data(), bad.size()));
    EXPECT_EQ(catalog.FindEntry(CFixedString("alpha")), nullptr);
}

TEST(TextureCatalogDump, NamesWithoutStoredHashAreFoundWithoutWritingTheDump)
{
    std::vector<uint8_t> dump = MakeDump();
    // Zeroes the stored 16-bit hash of both entries, 104 bytes apart, so lookups must compare the
    // names without it.
    for (size_t entry = 0; entry < 2; ++entry)
        Put16(dump, kEntryStart + entry * 104 + 4, 0);
    const std::vector<uint8_t> before = dump;
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.LoadDump(dump.data(), dump.size()));
    const auto* alpha = catalog.FindEntry(CFixedString("alpha"));
    ASSERT_NE(alpha, nullptr);
    const TextureInfo* info = catalog.GetInfo(*alpha);
    EXPECT_EQ(info->GetFrameCount(), 2);
    // alpha's delays are 10 and 20 ms, so 15 ms falls in the second frame.
    EXPECT_EQ(info->GetFrameAtTime(15), 1);
    EXPECT_EQ(catalog.FindEntryIndex(CFixedString("beta")), 1);
    EXPECT_EQ(catalog.FindEntry(CFixedString("gamma")), nullptr);
    // The empty name matches neither entry.
    EXPECT_EQ(catalog.FindEntry(CFixedString("")), nullptr);
    // Neither loading nor lookups may write computed hashes back into the caller's buffer.
    EXPECT_EQ(dump, before);
}

TEST(TextureCatalogDump, AWrongStoredHashMakesTheNameUnequal)
{
    std::vector<uint8_t> dump = MakeDump();
    // A stored hash that differs from alpha's makes the name unequal even though the text matches;
    // beta's entry is untouched.
    Put16(dump, kEntryStart + 4, 0x1234);
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.LoadDump(dump.data(), dump.size()));
    EXPECT_EQ(catalog.FindEntry(CFixedString("alpha")), nullptr);
    EXPECT_NE(catalog.FindEntry(CFixedString("beta")), nullptr);
}

} // namespace
