/*
 * Tests the clip loader: clip XML becomes records in the binary dump layout, a saved dump reloads
 * to the same bytes, lookup by name, which of two same-named clips is kept and which files are
 * skipped, hidden objects, refusal of damaged or outdated dumps, and clips over a size or keypoint
 * limit dropped alone. Each test gets a fresh working folder from the fixture, whose destructor
 * frees the libraries, and TearDown turns hidden objects off again.
 */
#include "anim/ClipsLoader.h"

#include "anim/Clip.h"
#include "anim/ClipDump.h"
#include "anim/ClipRecords.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using mv::misc::anim::ClipsLoader;
using mv::misc::anim::SClipObjectRecord;
using mv::misc::anim::SClipRecord;

// Holds one object of each kind the loader handles (path, image, text, particle and nested clip)
// plus a ghost image without vis, so record sizes, per-type data and the hidden-object rule are
// all checked against one clip.
const char* const kWalker = R"(<Clip id="walker" absolute_transform="true" x="0" y="0" w="200" h="100">
  <path id="road" closed="1" vis="true">
    <p p1="0 0" p2="0 0" a="0 0"/>
    <p p1="1 0" p2="1 0" a="1 0"/>
    <p p1="1 1" p2="1 1" a="1 1"/>
  </path>
  <image id="man" i_id="man_texture" vis="true" at="1" path="road" snap="true" p="10 20" c="-1">
    <kp t="0" itpl="true" p="1 2" k="0.25" fl="1"/>
    <kp t="500" p="3 4" c="-16711936"/>
    <sd k="0" id="step"/>
    <kpid k="500" id="half"/>
  </image>
  <text id="label" ft="font" tx_fl="4242" bnd="0 0 100 20" bk="panel" bk_c="-1" ins="1 2 3 4" tx="Hello" vis="true"/>
  <particle id="sparks" p_id="sparks" adv_time="300" fix_emit="true" scale="false" vis="true"/>
  <clip id="inner" clip_id="other" vis="true"/>
  <image id="ghost" i_id="ghost_texture"/>
</Clip>)";

// The clip that walker's nested object names.
const char* const kOther = R"(<Clip id="other" x="0" y="0" w="10" h="10"/>)";

class ClipsLoaderTest : public ::testing::Test
{
protected:
    // SetShowHiddenObjects is static, so a test that turns it on would leave it on for the next
    // test.
    void TearDown() override { mv::misc::anim::CClip::SetShowHiddenObjects(false); }

    static ClipsLoader& Loader() { return ClipsLoader::Instance(); }
    // Copies the loaded image so the bytes outlive the next Load or LoadImage.
    static std::vector<uint8_t> Image()
    {
        return std::vector<uint8_t>(Loader().GetImage(), Loader().GetImage() + Loader().GetSize());
    }

    animtest::CAnimFolder m_Folder;
};

TEST_F(ClipsLoaderTest, XmlBuildsRecordsOfTheDumpLayout)
{
    m_Folder.LoadClips({kWalker, kOther});
    ASSERT_EQ(Loader().GetClipCount(), 2u);
    const SClipRecord* walker = Loader().Find("walker");
    ASSERT_NE(walker, nullptr);
    // Exactly the absolute-transform flag is set, no other bit.
    EXPECT_EQ(walker->m_Flags, SClipRecord::kFlagAbsoluteTransform);
    EXPECT_EQ(walker->m_Rect.width, 200.0f);
    std::string why;
    EXPECT_TRUE(mv::misc::anim::CheckClipImage(Loader().GetImage(), Loader().GetSize(), why)) << why;

    const SClipObjectRecord* road = walker->FirstObject();
    EXPECT_EQ(road->m_Type, mv::misc::anim::kObjectPath);
    // The three-point path takes 276 + 4 + 72 = 352 bytes.
    EXPECT_EQ(road->m_Size, 276u + 4 + 3 * 24);
    const SClipObjectRecord* man = road->Next();
    // man takes 276 + 96 + 144 + 200 = 716 bytes with its two keypoints, one sound point and one
    // event point.
    EXPECT_EQ(man->m_Size, 276u + 96 + 2 * 72 + 2 * 100);
    EXPECT_EQ(man->m_LoopMode, 1u);
    EXPECT_EQ(man->m_Snap, 1);
    EXPECT_EQ(std::string(man->m_PathName.CStr()), "road");
    // c="-1" has every bit set, so alpha comes out 255.
    EXPECT_EQ(man->m_Color.a, 255);
    const mv::misc::anim::SKeypoint* keys = man->Keypoints();
    EXPECT_EQ(keys[0].m_PathPosition, 0.25f);
    EXPECT_EQ(keys[0].m_FlipFlags, 1u);
    EXPECT_EQ(keys[0].m_Interpolate, 1);
    // Without "c" a keypoint is transparent black; with it the channels of 0xFF00FF00.
    EXPECT_EQ(keys[0].m_Color.a, 0);
    EXPECT_EQ(keys[1].m_Color, mv::core::CColor(0xFF00FF00u));
    EXPECT_EQ(keys[1].m_Time, 500u);
    EXPECT_EQ(std::string(man->SoundPoints()[0].m_Name.CStr()), "step");
    EXPECT_EQ(man->EventPoints()[0].m_Time, 500u);

    const SClipObjectRecord* label = man->Next();
    // Records follow file order: the text after man, then the particle after the text.
    const auto* text = reinterpret_cast<const mv::misc::anim::STextData*>(label->TypeData());
    EXPECT_EQ(text->m_TextFlags, 4242u);
    EXPECT_EQ(text->m_Insets[3], 4.0f);
    EXPECT_EQ(std::string(text->m_Text.CStr()), "Hello");
    const auto* sparks = reinterpret_cast<const mv::misc::anim::SParticleData*>(label->Next()->TypeData());
    EXPECT_EQ(sparks->m_AdvanceTime, 300u);
    EXPECT_EQ(sparks->m_FixEmit, 1);
}

TEST_F(ClipsLoaderTest, SavedDumpReloadsByteForByte)
{
    // Puts a properties folder in place for SaveBindump to write into.
    m_Folder.Write("properties/readme.txt", "the dump goes here");
    m_Folder.LoadClips({kWalker, kOther});
    ASSERT_TRUE(Loader().IsBuilt());
    const std::vector<uint8_t> built = Image();
    ASSERT_TRUE(Loader().SaveBindump());
    ASSERT_TRUE(Loader().Load());
    // The second Load reads the saved dump instead of the XML, and SaveBindump then refuses to
    // write what was not built.
    EXPECT_FALSE(Loader().IsBuilt()); // read from the dump
    EXPECT_FALSE(Loader().SaveBindump());
    EXPECT_EQ(Image(), built);
    EXPECT_NE(Loader().Find("other"), nullptr);
}

TEST_F(ClipsLoaderTest, FindsByBinarySearch)
{
    // Three ids in order; misses before the first, between each pair, after the last and an empty
    // name all return null.
    m_Folder.LoadClips({R"(<Clip id="b"/>)", R"(<Clip id="d"/>)", R"(<Clip id="f"/>)"});
    for (const char* id : {"b", "d", "f"})
        EXPECT_NE(Loader().Find(id), nullptr) << id;
    for (const char* id : {"a", "c", "e", "g", ""})
        EXPECT_EQ(Loader().Find(id), nullptr) << id;
}

TEST_F(ClipsLoaderTest, LaterFileWinsAndGroupAndStateFilesAreSkipped)
{
    mvtest::CLogCapture log;
    // groups.xml and state.xml sit in the clips folder, yet their clips are not loaded, though the
    // log counts four files found.
    m_Folder.Write("clips/groups.xml", animtest::XmlFile(R"(<Clip id="from_groups"/>)"));
    m_Folder.Write("clips/state.xml", animtest::XmlFile(R"(<Clip id="from_state"/>)"));
    m_Folder.LoadClips({R"(<Clip id="same" w="1"/>)", R"(<Clip id="same" w="2"/>)"});
    ASSERT_NE(Loader().Find("same"), nullptr);
    // Both files define "same"; the one written second, with width 2, is kept.
    EXPECT_EQ(Loader().Find("same")->m_Rect.width, 2.0f);
    EXPECT_EQ(Loader().Find("from_groups"), nullptr);
    EXPECT_EQ(Loader().Find("from_state"), nullptr);
    EXPECT_NE(log.Text().find("Found 4 clips"), std::string::npos);
    EXPECT_NE(log.Text().find("Can't load clip: 'properties/clips.xml'"), std::string::npos);
}

TEST_F(ClipsLoaderTest, HiddenObjectsAreMadeOnlyWhenAskedFor)
{
    m_Folder.LoadClips({kWalker, kOther});
    mv::misc::anim::CClip clip;
    ASSERT_TRUE(clip.Load("walker", true));
    // ghost has no vis attribute, so it is left out until hidden objects are shown; then it exists
    // but is not visible.
    EXPECT_EQ(clip.FindObject("ghost"), nullptr);
    EXPECT_NE(clip.FindObject("man"), nullptr);
    mv::misc::anim::CClip::SetShowHiddenObjects(true);
    ASSERT_TRUE(clip.Load("walker", true));
    ASSERT_NE(clip.FindObject("ghost"), nullptr);
    EXPECT_FALSE(clip.FindObject("ghost")->IsVisible());
}

TEST_F(ClipsLoaderTest, VersionOneDumpIsReportedAndLeavesNoClips)
{
    mvtest::CLogCapture log;
    // A dump written straight into the folder, which the loader is expected to report as version
    // 1.
    m_Folder.Write(ClipsLoader::kDumpName, std::string("\x43\x4C\x50\x01\0\0\0\0", 8));
    // Load still returns true but leaves no image, and the log names both versions.
    EXPECT_TRUE(Loader().Load());
    EXPECT_EQ(Loader().GetImage(), nullptr);
    EXPECT_EQ(Loader().Find("walker"), nullptr);
    EXPECT_NE(log.Text().find("'properties/clips.bindump' has wrong format version or is corrupted.\n"
                              "Supported format: 2, format in bindump: 1"),
              std::string::npos);
}

TEST_F(ClipsLoaderTest, DamagedDumpsAreRefusedWhole)
{
    m_Folder.LoadClips({kWalker, kOther});
    const std::vector<uint8_t> good = Image();
    // The good image loads first; the offsets below are measured in it.
    ASSERT_TRUE(Loader().LoadImage(good.data(), good.size()));
    const SClipRecord* walker = Loader().Find("walker");
    const size_t walkerAt = size_t(reinterpret_cast<const uint8_t*>(walker) - Loader().GetImage());
    // man's record starts past walker's first 120 bytes and the road record; walkerEnd is one past
    // walker's last byte.
    const size_t manAt = walkerAt + 120 + walker->FirstObject()->m_Size;
    const size_t walkerEnd = walkerAt + walker->m_Size;
    // Writes a 32-bit value at a byte offset, in native byte order.
    auto put32 = [](std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    { std::memcpy(&bytes[at], &value, 4); };

    struct SCase
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case damages one spot: the header count, the offset word at 8 + 96, a record size,
    // fields of man's record, walker's closing word, or the order of the first two 100-byte index
    // entries after the 8-byte header.
    const SCase cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
        {"count past the size", [&](std::vector<uint8_t>& b) { put32(b, 4, 0x10000000u); }},
        {"offset past the end", [&](std::vector<uint8_t>& b) { put32(b, 8 + 96, uint32_t(b.size())); }},
        {"offset inside the index", [&](std::vector<uint8_t>& b) { put32(b, 8 + 96, 8); }},
        {"offset not aligned", [&](std::vector<uint8_t>& b) { put32(b, 8 + 96, 8 + 200 + 2); }},
        {"record larger than the image", [&](std::vector<uint8_t>& b) { put32(b, walkerAt, 0x7FFFFFF0u); }},
        {"object size off by four",
         [&](std::vector<uint8_t>& b) { put32(b, manAt, 276 + 96 + 2 * 72 + 200 + 4); }},
        {"more keypoints than bytes", [&](std::vector<uint8_t>& b) { b[manAt + 271] = 255; }},
        {"unknown object type", [&](std::vector<uint8_t>& b) { put32(b, manAt + 4, 9); }},
        {"name without its zero", [&](std::vector<uint8_t>& b) { b[manAt + 8] = 88; }},
        {"closing word missing", [&](std::vector<uint8_t>& b) { put32(b, walkerEnd - 4, 7); }},
        {"index out of order", [&](std::vector<uint8_t>& b) { std::swap_ranges(&b[8], &b[108], &b[108]); }},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        // Each damaged copy must be refused whole and, though the good image was loaded before,
        // leave neither an image nor any clip behind.
        EXPECT_FALSE(Loader().LoadImage(bad.data(), bad.size())) << c.what;
        EXPECT_EQ(Loader().GetImage(), nullptr) << c.what;
        EXPECT_EQ(Loader().Find("walker"), nullptr) << c.what;
    }
}

TEST_F(ClipsLoaderTest, OversizedClipIsDroppedAndTheOthersStay)
{
    mvtest::CLogCapture log;
    std::string big = R"(<Clip id="big">)";
    // 800 x 372 = 297,600 bytes, over the 262,144-byte work area, so only this clip goes.
    for (int i = 0; i < 800; ++i) // 800 image records of 372 bytes pass the 262,144-byte work area
        big += R"(<image id="i" vis="true"/>)";
    big += "</Clip>";
    m_Folder.LoadClips({big, kOther});
    EXPECT_EQ(Loader().Find("big"), nullptr);
    EXPECT_NE(Loader().Find("other"), nullptr);
    EXPECT_NE(log.Text().find("Clip 'big' dropped"), std::string::npos);
}

TEST_F(ClipsLoaderTest, TooManyKeypointsDropTheClipWithTheMessage)
{
    mvtest::CLogCapture log;
    std::string clip = R"(<Clip id="long"><image id="i" vis="true">)";
    // t from 0 to 255 makes 256 keypoints, one over the limit.
    for (int i = 0; i < 256; ++i)
        clip += "<kp t=\"" + std::to_string(i) + "\"/>";
    clip += "</image></Clip>";
    m_Folder.LoadClips({clip, kOther});
    EXPECT_EQ(Loader().Find("long"), nullptr);
    EXPECT_NE(Loader().Find("other"), nullptr);
    EXPECT_NE(log.Text().find("ClipsLoader - clip can't have more than 255 keypoints, aborting"),
              std::string::npos);
}

TEST_F(ClipsLoaderTest, ChildrenOutOfPlaceAreDroppedWithoutDamage)
{
    mvtest::CLogCapture log;
    // The point inside the image, the keypoint after the sound point and the point at clip level
    // are each out of place.
    m_Folder.LoadClips({R"(<Clip id="odd">
  <image id="i" vis="true">
    <p a="0.5 0.5"/>
    <kp t="0" p="1 1"/>
    <sd k="0" id="s"/>
    <kp t="10" p="2 2"/>
  </image>
  <p a="0 0"/>
</Clip>)"});
    const SClipRecord* odd = Loader().Find("odd");
    ASSERT_NE(odd, nullptr);
    std::string why;
    // The image still passes the dump checks after the refusals.
    EXPECT_TRUE(mv::misc::anim::CheckClipImage(Loader().GetImage(), Loader().GetSize(), why)) << why;
    const SClipObjectRecord* image = odd->FirstObject();
    // Only the first keypoint survives; the one after the sound point is refused.
    EXPECT_EQ(image->m_KeypointCount, 1);
    EXPECT_EQ(image->m_SoundPointCount, 1);
    EXPECT_EQ(image->Keypoints()[0].m_Position, mv::core::CPointF(1, 1));
    EXPECT_EQ(image->m_Rotation, 0.0f); // the refused children's attributes went nowhere
    EXPECT_NE(log.Text().find("a child out of place is ignored"), std::string::npos);
}

} // namespace
