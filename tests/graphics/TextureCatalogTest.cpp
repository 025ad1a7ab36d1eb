/*
 * Checks how the texture catalogue is built from the resources XML, and how it is loaded, saved
 * and replaced. Document and Group compose the XML around one declared 256 x 128 atlas, and
 * WritePng puts real PNGs in a temporary folder for surfaces whose size is read from the file. The
 * tests build with BuildFromXml, look names up through Find, and compare what TextureInfo reports:
 * animation keywords, grid frames, delays, maps, UV rectangles, group nesting and flags, surface
 * order, the fixed limits with their warnings, and a dump round trip. The last tests switch the
 * process's working folder to exercise LoadDefault and Load, and check that a blob marked
 * referenced stays readable after a reload or a clear.
 */
#include "graphics/TextureCatalog.h"

#include "core/Log.h"
#include "graphics/TextureInfo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mvtest::CLogCapture;

using mv::core::CFixedString;
using mv::graphics::CTextureCatalog;
using mv::graphics::SUVRect;
using mv::graphics::TextureInfo;

// A catalogue document: one declared surface of 256 x 128 plus whatever the test adds.
std::string Document(const std::string& surfaces, const std::string& groups)
{
    // Surfaces added by the test follow atlas.png inside the surfaces element; groups come after
    // it at the top level.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n<surfaces>\n"
           "<surface path=\"atlas.png\" width=\"256\" height=\"128\"/>\n" +
           surfaces + "</surfaces>\n" + groups + "</resources>\n";
}

std::string Group(const std::string& images, const char* flags = "")
{
    // The flags attribute is always written, and it is empty unless the caller names flags.
    return std::string("<group id=\"main\" flags=\"") + flags + "\">\n" + images + "</group>\n";
}

// A PNG of the given size in `dir`; returns its full path.
std::string WritePng(const mvtest::CTempDir& dir, const std::string& name, uint32_t width, uint32_t height)
{
    std::string bytes;
    // The test pattern's pixels do not matter here, only the width and height the catalogue reads
    // from the file.
    EXPECT_TRUE(mvtools::EncodePng(mvtools::MakeTestPattern(width, height), width, height, {}, bytes));
    return dir.Write(name, bytes);
}

const TextureInfo* Find(const CTextureCatalog& catalog, const char* name)
{
    // Returns null when the name has no entry, so callers can ASSERT on it.
    const auto* entry = catalog.FindEntry(CFixedString(name));
    return entry != nullptr ? catalog.GetInfo(*entry) : nullptr;
}

std::vector<int> MapOf(const TextureInfo& info)
{
    std::vector<int> map;
    // The map length, not the frame count, bounds this loop, because ping-pong maps are longer
    // than the frames they name.
    for (int i = 0; i < info.GetFrameMapLength(); ++i)
        map.push_back(info.GetFrameMapEntry(i));
    return map;
}

std::vector<int> DelaysOf(const TextureInfo& info)
{
    std::vector<int> delays;
    for (int i = 0; i < info.GetFrameCount(); ++i)
        delays.push_back(info.GetFrameDelay(i));
    return delays;
}

// Everything a reader can see of a record.
void ExpectSameInfo(const TextureInfo& a, const TextureInfo& b)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetAnimType(), b.GetAnimType());
    EXPECT_EQ(a.GetFlags(), b.GetFlags());
    EXPECT_EQ(a.GetFrameWidth(), b.GetFrameWidth());
    EXPECT_EQ(a.GetFrameHeight(), b.GetFrameHeight());
    EXPECT_EQ(DelaysOf(a), DelaysOf(b));
    EXPECT_EQ(MapOf(a), MapOf(b));
    EXPECT_EQ(a.GetTotalDuration(), b.GetTotalDuration());
    ASSERT_EQ(a.GetUVCount(), b.GetUVCount());
    for (int i = 0; i < a.GetUVCount(); ++i)
        EXPECT_EQ(a.GetUV(i), b.GetUV(i));
    // Offsets are compared as raw numbers, so a loaded dump must keep the built blob's layout.
    EXPECT_EQ(a.GetGroupOffset(), b.GetGroupOffset());
    EXPECT_EQ(a.GetSurfaceOffset(), b.GetSurfaceOffset());
}

TEST(TextureCatalog, AnimTypeValuesMatchKeywordPrefixesWithoutCase)
{
    struct Case
    {
        const char* value;
        uint32_t type;
    };
    // A value matches the first keyword it is a case-insensitive prefix of. So "back" gives 4
    // although it also begins "backward pingpong", "backward p" gives 5, and the empty value gives
    // 1 like "once". "loops" and "bounce" begin no keyword and give 0.
    const Case cases[] = {{"LOOP", 2},  {"", 1},          {"back", 4},          {"bounce", 0},
                          {"once", 1},  {"PingPong", 3},  {"backward loop", 4}, {"backward pingpong", 5},
                          {"loops", 0}, {"backward p", 5}};
    for (const Case& c : cases)
    {
        const std::string xml =
            Document("", Group(std::string("<image id=\"t\" path=\"atlas.png\" anim_type=\"") + c.value +
                               "\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"8\" rect_h=\"8\"/></image>\n"));
        CTextureCatalog catalog;
        ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
        const TextureInfo* info = Find(catalog, "t");
        ASSERT_NE(info, nullptr) << c.value;
        EXPECT_EQ(info->GetAnimType(), c.type) << c.value;
    }
}

struct GridCase
{
    const char* attributes;
    std::vector<int> delays;
    std::vector<int> map;
    int total;
};

TEST(TextureCatalog, GridAnimationsGetDelaysMapsAndTotals)
{
    mvtest::CTempDir dir;
    const std::string strip = WritePng(dir, "strip.png", 64, 16);
    // Worked cases: one delay fills every frame, and spaces around commas are ignored. Two-column
    // ping-pong has no middle frame to return through, so its map is just 0,1. Three frames with
    // two delays repeat the last one, giving 10,20,20 and a total of 20 + 10 + 20 over map 2,0,1.
    // Without frame_delay every delay is 0, and a 2 x 2 grid runs row by row.
    const GridCase cases[] = {
        {"cols=\"4\" rows=\"1\" anim_type=\"loop\" frame_delay=\"100\"",
         {100, 100, 100, 100},
         {0, 1, 2, 3},
         400},
        {"cols=\"4\" rows=\"1\" anim_type=\"pingpong\" frame_delay=\"10, 20,30 ,40\"",
         {10, 20, 30, 40},
         {0, 1, 2, 3, 2, 1},
         150},
        {"cols=\"4\" rows=\"1\" anim_type=\"backward pingpong\" frame_delay=\"10,20,30,40\"",
         {10, 20, 30, 40},
         {3, 2, 1, 0, 1, 2},
         10 + 20 + 30 + 40 + 20 + 30},
        {"cols=\"2\" rows=\"1\" anim_type=\"pingpong\" frame_delay=\"50\"", {50, 50}, {0, 1}, 100},
        {"cols=\"3\" rows=\"1\" anim_type=\"loop\" frame_map=\"2, 0, 1\" frame_delay=\"10,20\"",
         {10, 20, 20},
         {2, 0, 1},
         50},
        {"cols=\"4\" rows=\"1\" anim_type=\"backward loop\"", {0, 0, 0, 0}, {3, 2, 1, 0}, 0},
        {"cols=\"2\" rows=\"2\" anim_type=\"once\" frame_delay=\"5,6,7,8\"", {5, 6, 7, 8}, {0, 1, 2, 3}, 26},
    };
    for (const GridCase& c : cases)
    {
        const std::string xml =
            Document("<surface path=\"" + strip + "\"/>\n", Group(std::string("<image id=\"anim\" path=\"") +
                                                                  strip + "\" " + c.attributes + "/>\n"));
        CTextureCatalog catalog;
        ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
        const TextureInfo* info = Find(catalog, "anim");
        ASSERT_NE(info, nullptr) << c.attributes;
        EXPECT_EQ(DelaysOf(*info), c.delays) << c.attributes;
        EXPECT_EQ(MapOf(*info), c.map) << c.attributes;
        EXPECT_EQ(info->GetTotalDuration(), c.total) << c.attributes;
        // Every grid cell is one frame and one UV rectangle.
        EXPECT_EQ(info->GetUVCount(), c.delays.size()) << c.attributes;
    }
}

TEST(TextureCatalog, GridCellsBecomeUVRectanglesAndTheSurfaceTakesTheFileSize)
{
    mvtest::CTempDir dir;
    // The sheet's surface is declared without a size, so 64 x 32 comes from the PNG. Its name
    // carries "!nearest", and the surface below reports the nearest flag.
    const std::string sheet = WritePng(dir, "sheet!nearest.png", 64, 32);
    const std::string xml = Document(
        "<surface path=\"" + sheet + "\"/>\n",
        Group("<image id=\"grid\" path=\"" + sheet + "\" cols=\"2\" rows=\"2\" anim_type=\"loop\"/>\n"));
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
    const TextureInfo* info = Find(catalog, "grid");
    ASSERT_NE(info, nullptr);
    // A 64 x 32 sheet in 2 x 2 cells gives 32 x 16 frames and UVs in halves; index 1 is the right
    // cell of the top row.
    EXPECT_EQ(info->GetFrameWidth(), 32);
    EXPECT_EQ(info->GetFrameHeight(), 16);
    ASSERT_EQ(info->GetUVCount(), 4);
    EXPECT_EQ(info->GetUV(0), (SUVRect{0.0f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(info->GetUV(1), (SUVRect{0.5f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(info->GetUV(3), (SUVRect{0.5f, 0.5f, 1.0f, 1.0f}));
    const auto* surface = catalog.GetSurfaceAt(info->GetSurfaceOffset());
    ASSERT_NE(surface, nullptr);
    EXPECT_STREQ(surface->GetName(), sheet.c_str());
    EXPECT_EQ(surface->GetWidth(), 64);
    EXPECT_EQ(surface->GetHeight(), 32);
    EXPECT_EQ(surface->GetFormat(), 1);
    EXPECT_EQ(surface->GetFlags(), mv::graphics::SSurfaceRecord::kFlagNearest);
}

TEST(TextureCatalog, StillImagesKeepOneFrame)
{
    mvtest::CTempDir dir;
    const std::string strip = WritePng(dir, "strip.png", 64, 16);
    const std::string xml =
        Document("<surface path=\"" + strip + "\"/>\n",
                 Group("<image id=\"parts\" path=\"atlas.png\">"
                       "<part rect_x=\"0\" rect_y=\"0\" rect_w=\"64\" rect_h=\"32\"/>"
                       "<part rect_x=\"64\" rect_y=\"32\" rect_w=\"128\" rect_h=\"64\"/>"
                       "<part rect_x=\"128\" rect_y=\"0\" rect_w=\"32\" rect_h=\"32\"/></image>\n"
                       "<image id=\"half\" path=\"" +
                       strip + "\" cols=\"2\" rows=\"1\"/>\n<image id=\"zero\" path=\"" + strip +
                       "\" cols=\"0\" rows=\"0\" anim_type=\"loop\"/>\n"));
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));

    const TextureInfo* parts = Find(catalog, "parts");
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->GetUVCount(), 3);
    // The second part, 128 x 64 at (64, 32) on the 256 x 128 atlas, spans 64/256 to 192/256 across
    // and 32/128 to 96/128 down.
    EXPECT_EQ(parts->GetUV(1), (SUVRect{0.25f, 0.25f, 0.75f, 0.75f}));
    EXPECT_EQ(DelaysOf(*parts), std::vector<int>{0});
    EXPECT_EQ(MapOf(*parts), std::vector<int>{0});
    // The frame size comes from the first part, and parts make one frame with delay 0 however many
    // rectangles there are.
    EXPECT_EQ(parts->GetFrameWidth(), 64);
    EXPECT_EQ(parts->GetFrameHeight(), 32);
    // No "cols" or "rows": the grid keeps its zeros.
    EXPECT_EQ(parts->GetColumns(), 0);
    EXPECT_EQ(parts->GetRows(), 0);

    // Without an animation type the grid is one frame over the whole surface, sized as one cell.
    const TextureInfo* half = Find(catalog, "half");
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->GetUVCount(), 1);
    EXPECT_EQ(half->GetUV(0), (SUVRect{0.0f, 0.0f, 1.0f, 1.0f}));
    // The 64 x 16 strip in two columns gives cells of 32 x 16, though the one UV covers the whole
    // surface.
    EXPECT_EQ(half->GetFrameWidth(), 32);
    EXPECT_EQ(half->GetFrameHeight(), 16);
    EXPECT_EQ(half->GetFrameCount(), 1);

    // Zero columns and rows count as one: the whole surface, one frame.
    const TextureInfo* zero = Find(catalog, "zero");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetFrameWidth(), 64);
    EXPECT_EQ(zero->GetFrameHeight(), 16);
    EXPECT_EQ(zero->GetFrameCount(), 1);
    // The stored column count is the 1 that the zero became, unlike parts, which keeps 0.
    EXPECT_EQ(zero->GetColumns(), 1);
}

TEST(TextureCatalog, GroupsNestAndGiveTheirFlagsAndTheLaterImageOfANameWins)
{
    const std::string xml =
        Document("", "<group id=\"outer\" flags=\"x load_on_demand\">\n<group id=\"inner\">\n"
                     "<image id=\"b\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"1\" "
                     "rect_h=\"1\"/></image>\n"
                     "</group>\n<image id=\"a\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"0\" "
                     "rect_w=\"2\" rect_h=\"2\"/>"
                     "</image>\n<image id=\"b\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"0\" "
                     "rect_w=\"3\" rect_h=\"3\"/>"
                     "</image>\n</group>\n");
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
    // There are two groups, and two entries although three images are declared, because both
    // images named b share one entry.
    ASSERT_EQ(catalog.GetGroupCount(), 2u);
    ASSERT_EQ(catalog.GetTextureCount(), 2u);
    EXPECT_STREQ(catalog.GetEntry(0)->GetName(), "a");
    EXPECT_STREQ(catalog.GetEntry(1)->GetName(), "b");

    const auto* outer = catalog.GetGroup(0);
    const auto* inner = catalog.GetGroup(1);
    EXPECT_STREQ(outer->GetName(), "outer");
    // Of the two flag words, the group reads back 1; inner declares no flags and gets 0.
    EXPECT_EQ(outer->GetFlags(), 1u);
    // A top-level group has parent offset 0, and a nested one points at its parent's record.
    EXPECT_EQ(outer->GetParentOffset(), 0u);
    EXPECT_EQ(catalog.GetGroupAt(inner->GetParentOffset()), outer);
    EXPECT_EQ(inner->GetFlags(), 0u);

    const TextureInfo* b = Find(catalog, "b");
    ASSERT_NE(b, nullptr);
    // Width 3 shows that the later b, declared in outer after inner closed, replaced the first,
    // and it takes outer's group and load-on-demand flag.
    EXPECT_EQ(b->GetFrameWidth(), 3);
    EXPECT_EQ(catalog.GetGroupAt(b->GetGroupOffset()), outer);
    EXPECT_EQ(b->GetFlags(), TextureInfo::kFlagLoadOnDemand);
    EXPECT_EQ(catalog.GetSurfaceIndex(b->GetSurfaceOffset()), 0);
    EXPECT_EQ(Find(catalog, "c"), nullptr);
}

TEST(TextureCatalog, SurfacesAreSortedByByteOrder)
{
    const std::string xml = Document("<surface path=\"\xC3\xA9.png\" width=\"1\" height=\"1\"/>"
                                     "<surface path=\"Zebra.png\" width=\"2\" height=\"2\"/>",
                                     "");
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
    // Byte order puts 'Z' (0x5A) before 'a' (0x61), and the two-byte UTF-8 é, starting with 0xC3,
    // last.
    ASSERT_EQ(catalog.GetSurfaceCount(), 3u);
    EXPECT_STREQ(catalog.GetSurface(0)->GetName(), "Zebra.png");
    EXPECT_STREQ(catalog.GetSurface(1)->GetName(), "atlas.png");
    EXPECT_STREQ(catalog.GetSurface(2)->GetName(), "\xC3\xA9.png");
}

TEST(TextureCatalog, BuildStopsAtEveryFixedLimitWithAWarning)
{
    mvtest::CTempDir dir;
    // 640 x 64, so that a 10 x 4 grid gives 40 frames of 64 x 16 and a 20-column strip gives 20
    // frames.
    const std::string strip = WritePng(dir, "strip.png", 640, 64);
    std::string manyDelays;
    // Tokens 1 to 40, with a trailing comma, serve both as delays and as the frame map.
    for (int i = 0; i < 40; ++i)
        manyDelays += std::to_string(i + 1) + ",";
    std::string parts;
    // 520 parts, against a limit of 512.
    for (int i = 0; i < 520; ++i)
        parts += "<part rect_x=\"0\" rect_y=\"0\" rect_w=\"4\" rect_h=\"4\"/>";
    // 120 characters, longer than an entry name can hold.
    const std::string longName(120, 'n');
    const std::string xml = Document(
        "<surface path=\"" + strip + "\"/>\n",
        Group("<image id=\"delays\" path=\"" + strip +
              "\" cols=\"10\" rows=\"4\" anim_type=\"loop\" frame_delay=\"" + manyDelays + "\" frame_map=\"" +
              manyDelays + "\"/>\n" + "<image id=\"bounce\" path=\"" + strip +
              "\" cols=\"20\" rows=\"1\" anim_type=\"pingpong\"/>\n" + "<image id=\"badmap\" path=\"" +
              strip + "\" cols=\"3\" rows=\"1\" anim_type=\"loop\" frame_map=\"0,7,1\"/>\n" +
              "<image id=\"parts\" path=\"atlas.png\">" + parts + "</image>\n" + "<image id=\"" + longName +
              "\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"1\" rect_h=\"1\"/></image>\n"));
    CLogCapture log;
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));

    const TextureInfo* delays = Find(catalog, "delays");
    ASSERT_NE(delays, nullptr);
    EXPECT_EQ(delays->GetFrameCount(), 32);
    // Only the first 32 delays are kept, so frame 31 has delay 32.
    EXPECT_EQ(delays->GetFrameDelay(31), 32);
    // Map tokens 1..32 name frame 32, which does not exist: the map is made from the frame count.
    EXPECT_EQ(delays->GetFrameMapLength(), 32);
    EXPECT_EQ(delays->GetFrameMapEntry(31), 31);

    const TextureInfo* bounce = Find(catalog, "bounce");
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->GetFrameCount(), 20);
    // Twenty frames ping-pong to 20 + 18 = 38 map entries, which are cut to 32. Position 20 is the
    // first on the way back, frame 18.
    EXPECT_EQ(bounce->GetFrameMapLength(), 32);
    EXPECT_EQ(bounce->GetFrameMapEntry(19), 19);
    EXPECT_EQ(bounce->GetFrameMapEntry(20), 18);

    const TextureInfo* badMap = Find(catalog, "badmap");
    ASSERT_NE(badMap, nullptr);
    // A map that names frame 7 of 3 is dropped in favour of the plain order 0,1,2.
    EXPECT_EQ(MapOf(*badMap), (std::vector<int>{0, 1, 2}));

    const TextureInfo* manyParts = Find(catalog, "parts");
    ASSERT_NE(manyParts, nullptr);
    EXPECT_EQ(manyParts->GetUVCount(), TextureInfo::kMaxUVRects);

    ASSERT_EQ(catalog.GetTextureCount(), 5u);
    // The name is cut to 87 characters. The cut entry sits at index 3 because entries come in name
    // order: badmap, bounce, delays, the n name, parts.
    EXPECT_EQ(Find(catalog, std::string(87, 'n').c_str()), catalog.GetInfo(*catalog.GetEntry(3)));

    const std::string text = log.Text();
    // Each limit hit above must leave its own warning in the captured log.
    EXPECT_NE(text.find("holds more than 32 values"), std::string::npos);
    EXPECT_NE(text.find("has 40 frames; only the first 32 are kept"), std::string::npos);
    EXPECT_NE(text.find("would hold 38 entries"), std::string::npos);
    EXPECT_NE(text.find("names frame 7 of 3"), std::string::npos);
    EXPECT_NE(text.find("more than 512 parts"), std::string::npos);
    EXPECT_NE(text.find("is cut"), std::string::npos);
}

TEST(TextureCatalog, UnreadableSurfaceSizeIsLoggedAndCountsAsZero)
{
    const std::string xml =
        Document("<surface path=\"missing.png\"/>\n", Group("<image id=\"m\" path=\"missing.png\"/>\n"
                                                            "<image id=\"n\" path=\"undeclared.png\"/>\n"));
    CLogCapture log;
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(xml.data(), xml.size()));
    // missing.png is declared without a size and has no file, so it keeps a surface record but
    // frame width 0. undeclared.png gets no surface at all, offset 0, and both sizes are logged as
    // unreadable.
    const TextureInfo* missing = Find(catalog, "m");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetFrameWidth(), 0);
    EXPECT_NE(missing->GetSurfaceOffset(), 0u);
    const TextureInfo* undeclared = Find(catalog, "n");
    ASSERT_NE(undeclared, nullptr);
    EXPECT_EQ(undeclared->GetSurfaceOffset(), 0u);
    const std::string text = log.Text();
    EXPECT_NE(text.find("[texman][3]: Cannot load surface dimensions: \"missing.png\""), std::string::npos);
    EXPECT_NE(text.find("[texman][3]: Cannot load surface dimensions: \"undeclared.png\""),
              std::string::npos);
}

TEST(TextureCatalog, DumpOfAnXmlCatalogueResolvesTheSameNamesToTheSameInformation)
{
    mvtest::CTempDir dir;
    const std::string strip = WritePng(dir, "strip.png", 64, 16);
    const std::string xml =
        Document("<surface path=\"" + strip + "\"/>\n",
                 "<group id=\"ui\" flags=\"load_on_demand\">\n"
                 "<image id=\"button\" path=\"atlas.png\"><part rect_x=\"8\" rect_y=\"8\" rect_w=\"32\" "
                 "rect_h=\"16\"/>"
                 "<part rect_x=\"40\" rect_y=\"8\" rect_w=\"32\" rect_h=\"16\"/></image>\n<group id=\"fx\">\n"
                 "<image id=\"spark\" path=\"" +
                     strip +
                     "\" cols=\"4\" rows=\"1\" anim_type=\"pingpong\" frame_delay=\"10,20,30,40\"/>\n"
                     "<image id=\"coin\" path=\"" +
                     strip +
                     "\" cols=\"4\" rows=\"1\" anim_type=\"loop\" frame_map=\"3,1\" frame_delay=\"100\"/>\n"
                     "</group>\n</group>\n<image id=\"loose\" path=\"" +
                     strip + "\"/>\n");
    CTextureCatalog built;
    ASSERT_TRUE(built.BuildFromXml(xml.data(), xml.size()));
    // Only a built catalogue owns its blob, and SaveDump writes exactly GetBlobSize bytes of it.
    ASSERT_TRUE(built.OwnsBlob());
    const std::string dumpPath = dir.File("resources.bindump");
    ASSERT_TRUE(built.SaveDump(dumpPath.c_str()));
    const std::string dump = mvtest::ReadFileBytes(dumpPath);
    ASSERT_EQ(dump.size(), built.GetBlobSize());

    CTextureCatalog loaded;
    ASSERT_TRUE(loaded.LoadDump(dump.data(), dump.size()));
    // A catalogue loaded from bytes does not own its blob and refuses to save.
    EXPECT_FALSE(loaded.OwnsBlob());
    EXPECT_FALSE(loaded.SaveDump(dir.File("again.bindump").c_str()));
    ASSERT_EQ(loaded.GetTextureCount(), 4u);
    for (const char* name : {"button", "spark", "coin", "loose"})
    {
        const TextureInfo* a = Find(built, name);
        const TextureInfo* b = Find(loaded, name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(b, nullptr) << name;
        ExpectSameInfo(*a, *b);
    }
    const TextureInfo* coin = Find(loaded, "coin");
    EXPECT_EQ(MapOf(*coin), (std::vector<int>{3, 1}));
    // Map 3,1 with 100 ms per frame sums to 200.
    EXPECT_EQ(coin->GetTotalDuration(), 200);
    // A group's load-on-demand flag reaches only its own images, not those of groups inside it.
    EXPECT_EQ(coin->GetFlags(), 0u);
    EXPECT_EQ(Find(loaded, "button")->GetFlags(), TextureInfo::kFlagLoadOnDemand);
    // An image outside every group has group offset 0.
    EXPECT_EQ(Find(loaded, "loose")->GetGroupOffset(), 0u);

    // The same dump through the file system.
    CTextureCatalog fromFile;
    // Load reads the dump file itself, not bytes handed in.
    ASSERT_TRUE(fromFile.Load(dumpPath.c_str()));
    ASSERT_NE(Find(fromFile, "spark"), nullptr);
    ExpectSameInfo(*Find(fromFile, "spark"), *Find(built, "spark"));
}

// Runs the test body inside a folder of its own, as the game runs inside its data folder.
class CWorkingFolder
{
public:
    // The working folder is process-wide. Relative paths such as properties/resources.xml resolve
    // inside path until the destructor puts the old folder back.
    explicit CWorkingFolder(const std::filesystem::path& path) : m_Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CWorkingFolder() { std::filesystem::current_path(m_Old); }

private:
    std::filesystem::path m_Old;
};

TEST(TextureCatalog, LoadBuildsFromTheXmlOnlyWhenThereIsNoDump)
{
    mvtest::CTempDir dir;
    const std::string xml =
        Document("", Group("<image id=\"from_xml\" path=\"atlas.png\">"
                           "<part rect_x=\"0\" rect_y=\"0\" rect_w=\"4\" rect_h=\"4\"/></image>"));
    // At first only the XML exists, under the relative path LoadDefault looks in.
    dir.Write("properties/resources.xml", xml);
    CWorkingFolder folder(dir.Path());

    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.LoadDefault());
    EXPECT_TRUE(catalog.OwnsBlob());
    EXPECT_NE(Find(catalog, "from_xml"), nullptr);

    // A dump of another version is refused without falling back to the XML.
    std::string dump(16, '\0');
    dump[0] = 'T';
    dump[1] = 'E';
    dump[2] = 'X';
    dump[3] = 2;
    dir.Write("properties/resources.bindump", dump);
    CLogCapture log;
    // The XML is still beside it, yet the refused dump is not replaced by it, and the earlier load
    // is dropped as well.
    EXPECT_FALSE(catalog.LoadDefault());
    EXPECT_EQ(catalog.GetBlob(), nullptr);
    EXPECT_EQ(Find(catalog, "from_xml"), nullptr);
    EXPECT_NE(log.Text().find("[texman][3]: Textures bindump is corrupted or has another version. Current "
                              "revision: 1, bindump's revision2"),
              std::string::npos);
}

TEST(TextureCatalog, NoDumpAndNoXmlLeavesTheCatalogueEmpty)
{
    mvtest::CTempDir dir;
    CWorkingFolder folder(dir.Path());
    CTextureCatalog catalog;
    // Neither file exists in the fresh folder.
    EXPECT_FALSE(catalog.Load("properties/resources.bindump"));
    EXPECT_EQ(catalog.GetBlob(), nullptr);
    EXPECT_EQ(catalog.GetTextureCount(), 0u);
    EXPECT_EQ(catalog.FindEntry(CFixedString("x")), nullptr);
}

} // namespace

// A texture table reads the records of the load it was built from: a later load or clear sets
// that blob aside, still readable, while the catalogue answers from the new load.
TEST(TextureCatalog, AReferencedBlobStaysReadableAfterAReloadAndAClear)
{
    // Builds a document holding one 4 x 4 image of the given id on the atlas.
    auto image = [](const char* id)
    {
        return Document("", Group(std::string("<image id=\"") + id +
                                  "\" path=\"atlas.png\"><part rect_x=\"0\" rect_y=\"0\" rect_w=\"4\" "
                                  "rect_h=\"4\"/></image>"));
    };
    const std::string first = image("first");
    const std::string second = image("second");
    CTextureCatalog catalog;
    ASSERT_TRUE(catalog.BuildFromXml(first.data(), first.size()));
    // held points into this first blob, which must stay readable after the rebuild below.
    catalog.MarkReferenced();
    const TextureInfo* held = Find(catalog, "first");
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(catalog.BuildFromXml(second.data(), second.size()));
    EXPECT_STREQ(held->GetName(), "first");
    // The catalogue itself answers only from the second load.
    EXPECT_EQ(Find(catalog, "first"), nullptr);
    const TextureInfo* newer = Find(catalog, "second");
    ASSERT_NE(newer, nullptr);

    // Not referenced again: the second load goes on a clear.
    catalog.Clear();
    EXPECT_EQ(catalog.GetBlob(), nullptr);
    // The first blob, set aside by the rebuild, is still readable after Clear.
    EXPECT_STREQ(held->GetName(), "first");
    ASSERT_TRUE(catalog.BuildFromXml(second.data(), second.size()));
    catalog.MarkReferenced();
    newer = Find(catalog, "second");
    // Marked again before this Clear, the blob of the latest load stays readable through newer.
    catalog.Clear();
    EXPECT_STREQ(newer->GetName(), "second");
}
