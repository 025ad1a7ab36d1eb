/*
 * Checks the texture alpha mask dump end to end: the writer tool turns named masks into a binary
 * dump, and CTextureAlphaMasks loads it from memory or from the file system and answers whether a
 * pixel is opaque, by texture name or by texture record. Most tests write a dump with the writer,
 * some patch single bytes at fixed offsets, then load it and query pixels. They cover the run
 * encoding, row and column order, uniform masks, inputs the writer refuses, damaged dumps the
 * loader refuses, and the log lines each refusal leaves.
 */
#include "graphics/TextureAlphaMasks.h"

#include "core/Log.h"
#include "graphics/TextureInfo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/lib/AlphaMaskWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

using mvtest::CLogCapture;

using mv::core::CFixedString;
using mv::graphics::CTextureAlphaMasks;
using mvtools::SAlphaMask;

// Entry 0 starts at 8; its fields at these offsets from the file's start.
constexpr size_t kFirstEntry = 8;
// Setting the entry's order byte to 0 makes the loader count pixels down columns, as the column
// test shows.
constexpr size_t kFirstOrder = kFirstEntry + 110;

// A refused write fails the calling test here, so tests that expect a refusal call the writer
// directly.
std::string Dump(const std::vector<SAlphaMask>& masks)
{
    std::string out;
    EXPECT_TRUE(mvtools::WriteAlphaMaskDump(masks, out));
    return out;
}

// 3 transparent then 5 opaque pixels on a 4 x 2 mask: the runs 3 and 32,773.
SAlphaMask WorkedMask()
{
    return SAlphaMask{"button", 4, 2, {0, 0, 0, 1, 1, 1, 1, 1}};
}

TEST(AlphaMask, RunsOfTheWorkedMask)
{
    // Opaque runs carry the top bit, so 5 opaque pixels become 0x8000 | 5 = 32773. A run holds at
    // most 32767 pixels: 70000 opaque pixels give two full runs of 0xFFFF and a last run of 70000
    // - 65534 = 4466 with the bit set.
    EXPECT_EQ(mvtools::EncodeAlphaRuns(WorkedMask().m_Opaque), (std::vector<uint16_t>{3, 32773}));
    std::vector<uint8_t> long_(70000, 1);
    EXPECT_EQ(mvtools::EncodeAlphaRuns(long_),
              (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0x8000 | (70000 - 2 * 32767)}));
}

TEST(AlphaMask, RowOrderedMaskAnswersByPixelIndex)
{
    const std::string dump = Dump({WorkedMask()});
    CTextureAlphaMasks masks;
    ASSERT_TRUE(masks.LoadDump(dump.data(), dump.size()));
    ASSERT_TRUE(masks.IsLoaded());
    const CFixedString name("button");
    EXPECT_FALSE(masks.IsPixelOpaqueByName(name, 2, 0)); // index 2
    EXPECT_TRUE(masks.IsPixelOpaqueByName(name, 3, 0));  // index 3
    EXPECT_TRUE(masks.IsPixelOpaqueByName(name, 3, 1));  // index 7
    EXPECT_FALSE(masks.IsPixelOpaqueByName(name, 0, 2)); // index 8, below the mask
    // Outside the width a pixel is not folded into the next row.
    EXPECT_FALSE(masks.IsPixelOpaqueByName(name, 4, 0));
    // Row order would fold (-1, 1) into index -1 + 4 = 3, an opaque pixel, so a false answer shows
    // that x itself is bounds-checked.
    EXPECT_FALSE(masks.IsPixelOpaqueByName(name, -1, 1));
    // A name with no mask answers not opaque.
    EXPECT_FALSE(masks.IsPixelOpaqueByName(CFixedString("other"), 3, 0));
}

TEST(AlphaMask, ColumnOrderedMaskCountsDownColumns)
{
    std::string dump = Dump({WorkedMask()});
    // Column order counts an index as x times height plus y, so on the 2-row mask (1, 0) lands on
    // index 2.
    dump[kFirstOrder] = 0;
    CTextureAlphaMasks masks;
    ASSERT_TRUE(masks.LoadDump(dump.data(), dump.size()));
    const CFixedString name("button");
    EXPECT_FALSE(masks.IsPixelOpaqueByName(name, 1, 0)); // index 2 x 1 + 0 = 2
    EXPECT_TRUE(masks.IsPixelOpaqueByName(name, 1, 1));  // index 3
    EXPECT_TRUE(masks.IsPixelOpaqueByName(name, 3, 1));  // index 7
}

TEST(AlphaMask, UniformMasksAnswerEverywhere)
{
    const std::string dump =
        Dump({{"solid", 4, 4, std::vector<uint8_t>(16, 1)}, {"clear", 2, 2, {0, 0, 0, 0}}});
    CTextureAlphaMasks masks;
    ASSERT_TRUE(masks.LoadDump(dump.data(), dump.size()));
    // A uniform mask answers the same even far outside its bounds, unlike the worked mask, which
    // answers false there.
    EXPECT_TRUE(masks.IsPixelOpaqueByName(CFixedString("solid"), 100, -7));
    EXPECT_FALSE(masks.IsPixelOpaqueByName(CFixedString("clear"), 1, 1));
}

TEST(AlphaMask, WrittenMasksReadBackPixelForPixelByNameAndByRecord)
{
    // The fixed seed gives the same sizes and pixels on every run. Since 37 mod 12 is 1, the names
    // tex_0 to tex_11 come out unique, which the writer requires.
    std::mt19937 random(7);
    std::vector<SAlphaMask> sources;
    for (int m = 0; m < 12; ++m)
    {
        SAlphaMask mask{"tex_" + std::to_string(m * 37 % 12),
                        static_cast<uint16_t>(1 + random() % 40),
                        static_cast<uint16_t>(1 + random() % 40),
                        {}};
        for (int i = 0; i < mask.m_Width * mask.m_Height; ++i)
            mask.m_Opaque.push_back(static_cast<uint8_t>((random() % 5) < 2));
        sources.push_back(mask);
    }
    const std::string dump = Dump(sources);
    CTextureAlphaMasks masks;
    ASSERT_TRUE(masks.LoadDump(dump.data(), dump.size()));
    for (const SAlphaMask& mask : sources)
    {
        const CFixedString name(mask.m_Name.c_str());
        // A bare record, sized by GetRecordSize(0) and given only a name, must give the same
        // answer as the lookup by name.
        std::vector<uint8_t> record(mv::graphics::TextureInfo::GetRecordSize(0));
        auto& info = *reinterpret_cast<mv::graphics::TextureInfo*>(record.data());
        info.Clear(0);
        info.SetName(mask.m_Name.c_str());
        for (int y = 0; y < mask.m_Height; ++y)
        {
            for (int x = 0; x < mask.m_Width; ++x)
            {
                // The source masks are row ordered: index y times width plus x.
                const bool opaque = mask.m_Opaque[y * mask.m_Width + x] != 0;
                ASSERT_EQ(masks.IsPixelOpaqueByName(name, x, y), opaque)
                    << mask.m_Name << " " << x << "," << y;
                ASSERT_EQ(masks.IsPixelOpaque(info, x, y), opaque) << mask.m_Name;
            }
        }
    }
}

TEST(AlphaMask, WriterRefusesWhatTheFormatCannotHold)
{
    std::string out;
    // Refused in turn: a name of 88 characters, a 2 x 2 mask with one pixel, and two masks with
    // the same name. After all three, out is still empty.
    EXPECT_FALSE(mvtools::WriteAlphaMaskDump({{std::string(88, 'n'), 1, 1, {1}}}, out));
    EXPECT_FALSE(mvtools::WriteAlphaMaskDump({{"short", 2, 2, {1}}}, out));
    EXPECT_FALSE(mvtools::WriteAlphaMaskDump({{"same", 1, 1, {1}}, {"same", 1, 1, {0}}}, out));
    EXPECT_TRUE(out.empty());
}

TEST(AlphaMask, DamagedFilesAreRefused)
{
    struct Case
    {
        const char* what;
        void (*damage)(std::string&);
    };
    // Each case damages a fresh valid dump. The 8-byte header is cut at 6, the entry count at byte
    // 4 is raised past the entries, and bytes 100 to 107 of the entry carry the run list's place
    // and size. An odd size cannot hold whole 16-bit runs.
    const Case cases[] = {
        {"empty", [](std::string& d) { d.clear(); }},
        {"cut header", [](std::string& d) { d.resize(6); }},
        {"entry count past the end", [](std::string& d) { d[4] = 9; }},
        {"cut inside the runs", [](std::string& d) { d.resize(d.size() - 1); }},
        {"name unterminated", [](std::string& d) { d[kFirstEntry] = 88; }},
        {"run list before the entries", [](std::string& d) { d[kFirstEntry + 100] = 4; }},
        {"run list of odd size", [](std::string& d) { d[kFirstEntry + 104] = 3; }},
        {"run list size past the end", [](std::string& d) { d[kFirstEntry + 107] = 1; }},
    };
    for (const Case& c : cases)
    {
        std::string dump = Dump({WorkedMask()});
        c.damage(dump);
        CTextureAlphaMasks masks;
        // A refused load leaves nothing loaded, so every query answers false.
        EXPECT_FALSE(masks.LoadDump(dump.data(), dump.size())) << c.what;
        EXPECT_FALSE(masks.IsLoaded()) << c.what;
        EXPECT_FALSE(masks.IsPixelOpaqueByName(CFixedString("button"), 3, 0)) << c.what;
    }
}

TEST(AlphaMask, AnotherVersionIsLoggedWithBothRevisions)
{
    std::string dump = Dump({WorkedMask()});
    // Byte 3 carries the dump's revision; the log names the current revision 1 and the dump's 2.
    dump[3] = 2;
    CLogCapture log;
    CTextureAlphaMasks masks;
    EXPECT_FALSE(masks.LoadDump(dump.data(), dump.size()));
    EXPECT_NE(
        log.Text().find("[textures_alpha][3]: Textures alpha bindump is corrupted or has another version. "
                        "Current revision: 1, bindump's revision2"),
        std::string::npos);
}

// A dump that ends inside its header says how short it is, not that it has another version.
TEST(AlphaMask, ACutHeaderSaysItIsCutShort)
{
    // Each length falls inside the 8-byte header, and the message gives the number of bytes kept.
    for (const size_t keep : {0, 2, 4, 7})
    {
        std::string dump = Dump({WorkedMask()});
        dump.resize(keep);
        CLogCapture log;
        CTextureAlphaMasks masks;
        EXPECT_FALSE(masks.LoadDump(dump.data(), dump.size())) << keep;
        EXPECT_NE(log.Text().find("[textures_alpha][3]: Textures alpha bindump is cut short: " +
                                  std::to_string(keep) + " bytes"),
                  std::string::npos)
            << log.Text();
        EXPECT_EQ(log.Text().find("another version"), std::string::npos) << keep;
    }
}

TEST(AlphaMask, ADamagedDumpOfThisVersionSaysItIsDamaged)
{
    std::string dump = Dump({WorkedMask()});
    // Dropping the last byte keeps a whole header of the current revision, so the log reports
    // damage, not another version.
    dump.resize(dump.size() - 1);
    CLogCapture log;
    CTextureAlphaMasks masks;
    EXPECT_FALSE(masks.LoadDump(dump.data(), dump.size()));
    EXPECT_NE(log.Text().find("[textures_alpha][3]: Textures alpha bindump is damaged: "), std::string::npos);
    EXPECT_EQ(log.Text().find("another version"), std::string::npos);
}

TEST(AlphaMask, LoadReadsTheFileThroughTheFileSystem)
{
    // Load reads properties/texturesalpha.bindump relative to the working directory, so the test
    // works in a temporary one. The load fails before the file exists and succeeds once it is
    // written.
    mvtest::CTempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    CTextureAlphaMasks masks;
    EXPECT_FALSE(masks.Load());
    dir.Write("properties/texturesalpha.bindump", Dump({WorkedMask()}));
    EXPECT_TRUE(masks.Load());
    EXPECT_TRUE(masks.IsPixelOpaqueByName(CFixedString("button"), 3, 0));
    // The masks are cleared before the old working directory comes back.
    masks.Clear();
    std::filesystem::current_path(old);
}

} // namespace
