/*
 * Builds binary quest images from small XML documents with CQuestImageBuilder, reads them back
 * with CQuestImageReader, and checks both the records and the exact byte layout. The offsets used
 * below rest on this layout: a 4-byte magic, then each level as a 104-byte header followed by its
 * scenes, and each scene as a 144-byte header followed by its objects, whose hint-block size sits
 * 208 bytes into the object. Several tests go through the process-wide CQuestStructure singleton,
 * so each one reloads the small quest before using it. The damaged-image tests patch single
 * little-endian words of a good image, then expect the reader to refuse it and leave its output
 * empty.
 */
#include "core/Settings.h"
#include "quest/ByteReader.h"
#include "quest/Guid.h"
#include "quest/Level.h"
#include "quest/QuestImageBuilder.h"
#include "quest/QuestImageReader.h"
#include "quest/QuestStructure.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using qe::CQuestImageReader;
using qe::CQuestStructure;
using qe::SLevelRecord;
using qe::SObjectRecord;

// Parses the XML and builds from the document's first child. EXPECT rather than ASSERT means a
// failed build still returns whatever image the builder left, so the calling test goes on and
// reports its own mismatches.
std::vector<uint8_t> Build(const std::string& xml)
{
    mv::core::CSettings document;
    EXPECT_TRUE(document.LoadXmlText(xml));
    std::vector<uint8_t> image;
    EXPECT_TRUE(qe::CQuestImageBuilder::Build(*document.GetFirstChildOrEmpty(), image));
    return image;
}

// Wraps the given object elements in a quest of one level "L" holding one 800 by 600 scene of guid
// "S" with work area 10 20 700 500, so the first object starts at 4 + 104 + 144 = 252.
std::string OneScene(const std::string& objects)
{
    return questtest::QuestXml(
        R"(<level id="L"><scene id="s" guid="S" flags="1" size="800 600" work_area="10 20 700 500"/></level>)",
        "<scene_content guid=\"S\"><objects>" + objects + "</objects></scene_content>");
}

// Reads the little-endian word at offset through a four-byte CByteReader; offset + 4 must stay
// within the image.
uint32_t U32At(const std::vector<uint8_t>& image, size_t offset)
{
    qe::CByteReader reader(image.data() + offset, 4);
    return reader.ReadU32();
}

// Each character takes six bits, and the first character goes in the lowest bits: "0A" packs to 1
// + 11 * 64 = 705, so '0' codes 1 and 'A' codes 11. Ten characters fill 60 bits.
TEST(QuestImageTest, GuidsPackSixBitsPerCharacter)
{
    EXPECT_EQ(qe::PackGuid("A"), 11);
    EXPECT_EQ(qe::PackGuid("0A"), 705);
    EXPECT_EQ(qe::PackGuid("/"), 0);
    EXPECT_EQ(qe::PackGuid("+"), 63);
    EXPECT_EQ(qe::PackGuid("z"), 62);
    // The eleventh character keeps 4 bits and later ones are dropped.
    EXPECT_EQ(qe::PackGuid("//////////+"), int64_t(15) << 60);
    // The extra '+' characters after the eleventh change nothing, so the value stays at 15 << 60.
    EXPECT_EQ(qe::PackGuid("//////////++++"), int64_t(15) << 60);
}

// The hint block holds the text and its terminating zero, rounded up to a multiple of 4. "abc"
// needs 4 bytes, "abcd" needs 5 and gets 8, "abcdefg" needs exactly 8, and an empty hint gets no
// block at all.
TEST(QuestImageTest, HintBlocksAreRoundedUpPastTheirEnd)
{
    const struct
    {
        const char* hint;
        uint16_t blockSize;
    } cases[] = {{"", 0}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}};
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> image =
            Build(OneScene(std::string("<area id=\"a\" guid=\"a\" hint=\"") + c.hint + "\"/>"));
        // Magic, level header, scene header, then the object's hint block size at 208.
        qe::CByteReader reader(image.data() + 4 + 104 + 144 + 208, 2);
        EXPECT_EQ(reader.ReadU16(), c.blockSize) << c.hint;
        std::vector<SLevelRecord> levels;
        // Reading back must recover the text exactly, so the zero padding is not part of the hint.
        ASSERT_TRUE(CQuestImageReader::Read(image.data(), image.size(), levels));
        EXPECT_EQ(levels[0].m_Scenes[0].m_Objects[0].m_Hint, c.hint);
    }
}

// Checks that parsed attributes reach the records. An element the builder does not know is
// dropped, and a group keeps its members as children rather than as scene objects. A video without
// animation_flags neither autoplays nor loops, while animation_flags="3" sets both.
TEST(QuestImageTest, RecordsCarryTheDocumentsValues)
{
    const std::vector<uint8_t> image = Build(OneScene(R"(
        <image id="pic" guid="p" image_id="tex" color="#128 255 0 10" offset="1.5 2" size="30 40" angle="0.5" flip_v="true" object_flags="6"/>
        <clip id="c" guid="c" clip_id="anim" use_alpha="true"/>
        <video id="v" guid="v" video_id="movie" alpha_video_id="mask" animation_flags="3"/>
        <video id="w" guid="w" video_id="other"/>
        <group id="g" guid="g"><area id="a" guid="a"><point offset="1 2"/><point offset="3 4"/></area><image id="i" guid="i"/></group>
        <unknown id="x" guid="x"/>)"));
    std::vector<SLevelRecord> levels;
    ASSERT_TRUE(CQuestImageReader::Read(image.data(), image.size(), levels));
    ASSERT_EQ(levels.size(), 1u);
    const qe::SSceneRecord& scene = levels[0].m_Scenes[0];
    EXPECT_EQ(scene.m_Size, mv::core::CPoint(800, 600));
    EXPECT_EQ(scene.m_WorkArea, mv::core::CRect(10, 20, 700, 500));
    EXPECT_EQ(scene.m_Flags, 1u);
    ASSERT_EQ(scene.m_Objects.size(), 5u) << "the unknown element is skipped";

    const SObjectRecord& pic = scene.m_Objects[0];
    EXPECT_EQ(pic.m_Type, qe::kRecordImage);
    EXPECT_EQ(pic.m_ObjectFlags, 6u);
    EXPECT_EQ(pic.m_Image.m_ImageId, "tex");
    EXPECT_EQ(pic.m_Image.m_Color, mv::core::CColor(128, 255, 0, 10));
    EXPECT_EQ(pic.m_Image.m_Offset, mv::core::CPointF(1.5f, 2.0f));
    EXPECT_EQ(pic.m_Image.m_Size, mv::core::CPointF(30.0f, 40.0f));
    EXPECT_FLOAT_EQ(pic.m_Image.m_Angle, 0.5f);
    EXPECT_FALSE(pic.m_Image.m_FlipH);
    EXPECT_TRUE(pic.m_Image.m_FlipV);

    EXPECT_TRUE(scene.m_Objects[1].m_Clip.m_Running) << "a clip without animation_flags runs";
    EXPECT_TRUE(scene.m_Objects[1].m_Clip.m_UseAlpha);
    EXPECT_TRUE(scene.m_Objects[2].m_Video.m_Autoplay);
    EXPECT_TRUE(scene.m_Objects[2].m_Video.m_Loop);
    EXPECT_EQ(scene.m_Objects[2].m_Video.m_AlphaVideoId, "mask");
    EXPECT_FALSE(scene.m_Objects[3].m_Video.m_Autoplay);
    EXPECT_FALSE(scene.m_Objects[3].m_Video.m_Loop);

    const SObjectRecord& group = scene.m_Objects[4];
    ASSERT_EQ(group.m_Children.size(), 2u);
    EXPECT_EQ(group.m_Children[0].m_Area.m_Points.size(), 2u);
    EXPECT_EQ(group.m_Children[0].m_Area.m_Points[1], mv::core::CPointF(3.0f, 4.0f));
    EXPECT_EQ(group.m_Children[1].m_Guid, qe::PackGuid("i"));
}

// The expected bytes of an image, field by field, little-endian.
class CExpectedBytes
{
public:
    CExpectedBytes& U8(uint8_t value)
    {
        m_Bytes.push_back(value);
        return *this;
    }
    // Each wider write appends its low half first, which gives little-endian order: U16(0x2824)
    // appends 0x24, then 0x28.
    CExpectedBytes& U16(uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
    CExpectedBytes& U32(uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
    CExpectedBytes& U64(uint64_t value) { return U32(uint32_t(value)).U32(uint32_t(value >> 32)); }
    CExpectedBytes& F32(float value)
    {
        uint32_t bits;
        // Copies the float's own bit pattern, so the expected bytes match the stored float rather
        // than a converted integer.
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    // A fixed string of capacity 88: length, capacity, hash, reserved, 88 character bytes.
    CExpectedBytes& Name(const std::string& text, uint16_t hash)
    {
        // An 8-byte head plus 88 character bytes makes every name 96 bytes, which is why each name
        // moves the offsets by 96; text must be at most 88 characters for the padding count.
        U16(uint16_t(text.size())).U16(88).U16(hash).U16(0);
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.insert(m_Bytes.end(), 88 - text.size(), 0);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Compares the whole 600-byte image of one level, one scene and one image object against bytes
// laid out by hand, so any change to a field's order, its width or a name's hash shows up here.
TEST(QuestImageTest, AnImageHoldsItsFieldsByteForByteWithTheNamesHashes)
{
    const std::vector<uint8_t> image = Build(questtest::QuestXml(
        R"(<level id="menu"><scene id="a" guid="S" flags="1" size="800 600" work_area="10 20 700 500"/></level>)",
        R"(<scene_content guid="S"><objects><image id="abc" guid="p" hint="abc" object_flags="6" image_id="menu"
            color="#128 255 0 10" offset="1.5 2" size="30 40" angle="0.5" flip_v="true"/></objects></scene_content>)"));
    CExpectedBytes expected;
    // The magic's high byte is the format version; AnotherVersionLeavesTheStructureEmpty sets that
    // byte to 3 to trigger the version message.
    expected.U32(0x02545351);
    // Level: id, one scene, 104 + 144 + 348 bytes.
    expected.Name("menu", 0x2824).U32(1).U32(596);
    // Scene: id, guid "S" (code 29), flags, size, work area, one object, 144 + 348 bytes, reserved.
    expected.Name("a", 0x0061).U64(29).U32(1).U32(800).U32(600).U32(10).U32(20).U32(700).U32(500);
    expected.U32(1).U32(492).U32(0);
    // Object: id, empty ctype (hash 1), flags, reserved, guid "p" (code 52), a 4-byte hint block,
    // type image, reserved, the hint.
    expected.Name("abc", 0xB193).Name("", 1).U32(6).U32(0).U64(52).U16(4).U16(3).U32(0);
    // The 4-byte hint block: "abc" and its terminating zero.
    expected.U8('a').U8('b').U8('c').U8(0);
    // Image block: texture, colour r g b a, offset, size, angle, flip h and v, reserved.
    expected.Name("menu", 0x2824).U16(255).U16(0).U16(10).U16(128);
    expected.F32(1.5f).F32(2.0f).F32(30.0f).F32(40.0f).F32(0.5f).U8(0).U8(1).U16(0);
    // 600 = the 4-byte magic + the level's 596.
    ASSERT_EQ(expected.Get().size(), 600u);
    EXPECT_EQ(image, expected.Get());
}

// Scenes nested in a group are flattened into the level's scene list in document order. Any
// element there counts as a scene whatever its tag, so "c" from <other> becomes the third scene.
TEST(QuestImageTest, ScenesInsideAFolderCountAsTheLevels)
{
    const std::vector<uint8_t> image = Build(questtest::QuestXml(
        R"(<level id="L"><scene id="a" guid="A"/><group><scene id="b" guid="B"/><other id="c" guid="C"/></group></level>)",
        ""));
    // The level's scene count sits right after its 96-byte name.
    EXPECT_EQ(U32At(image, 4 + 96), 3u);
    std::vector<SLevelRecord> levels;
    ASSERT_TRUE(CQuestImageReader::Read(image.data(), image.size(), levels));
    EXPECT_EQ(levels[0].m_Scenes[2].m_Id, "c");
}

// The builder refuses the whole document when two guids in one level pack to the same value,
// whether they belong to scenes or to objects. It logs "collides" and leaves the output image
// empty.
TEST(QuestImageTest, CollidingGuidsInALevelAreRefused)
{
    mvtest::CLogCapture log;
    const std::string scenes =
        questtest::QuestXml(R"(<level id="L"><scene id="a" guid="A"/><scene id="b" guid="A"/></level>)", "");
    // "A" and "A!" pack alike ('!' codes as 0), and a group's children count with the scene's objects.
    const std::string objects = questtest::QuestXml(
        R"(<level id="L"><scene id="a" guid="S"/></level>)",
        R"(<scene_content guid="S"><objects><area id="x" guid="A"/><group id="g" guid="G"><area id="y" guid="A!"/></group></objects></scene_content>)");
    for (const std::string& xml : {scenes, objects})
    {
        mv::core::CSettings document;
        ASSERT_TRUE(document.LoadXmlText(xml));
        std::vector<uint8_t> image;
        EXPECT_FALSE(qe::CQuestImageBuilder::Build(*document.GetFirstChildOrEmpty(), image));
        EXPECT_TRUE(image.empty());
    }
    EXPECT_NE(log.Text().find("collides"), std::string::npos);
}

// After LoadImage the structure reports that it was not built here, must still dump the same
// bytes, and declines to Save.
TEST(QuestImageTest, TheXmlAndItsDumpGiveTheSameImage)
{
    ASSERT_TRUE(questtest::LoadQuest(questtest::SmallQuestXml()));
    CQuestStructure& structure = CQuestStructure::Instance();
    ASSERT_TRUE(structure.IsBuiltHere());
    const std::vector<uint8_t> built = structure.GetImage();
    ASSERT_TRUE(structure.LoadImage(built.data(), built.size()));
    EXPECT_FALSE(structure.IsBuiltHere());
    EXPECT_EQ(structure.GetImage(), built);
    EXPECT_EQ(structure.GetLevelCount(), 1);
    EXPECT_FALSE(structure.Save()) << "a loaded dump is not written back";
}

TEST(QuestImageTest, AnotherVersionLeavesTheStructureEmpty)
{
    mvtest::CLogCapture log;
    ASSERT_TRUE(questtest::LoadQuest(questtest::SmallQuestXml()));
    std::vector<uint8_t> image = CQuestStructure::Instance().GetImage();
    // Byte 3 is the magic's high byte, the version; 3 differs from the supported 2.
    image[3] = 3;
    EXPECT_FALSE(CQuestStructure::Instance().LoadImage(image.data(), image.size()));
    // The refused image also clears what the earlier load built, so no level can be created.
    EXPECT_EQ(CQuestStructure::Instance().GetLevelCount(), 0);
    EXPECT_EQ(CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr), nullptr);
    EXPECT_NE(log.Text().find("Supported version 2, version in bindump 3."), std::string::npos);
}

TEST(QuestImageTest, DamagedImagesAreRefusedWhole)
{
    ASSERT_TRUE(questtest::LoadQuest(questtest::SmallQuestXml()));
    const std::vector<uint8_t> good = CQuestStructure::Instance().GetImage();
    std::vector<SLevelRecord> levels;
    ASSERT_TRUE(CQuestImageReader::Read(good.data(), good.size(), levels));

    // Offsets of the first scene and of its first object in the small quest's image, after the
    // 4-byte magic and the 104-byte level header.
    const size_t scene = 4 + 104;
    const size_t object = scene + 144;
    // Each case overwrites 4 bytes at offset with value, low byte first. At object + 208,
    // 0x00070000 writes hint size 0 with record type 7, and 0x00030003 writes hint size 3 with
    // type 3. At object + 2 the word replaces the id's capacity 88 with 80.
    const struct
    {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"level size past the end", 4 + 100, 0x7FFFFFFF},
        {"level size below its header", 4 + 100, 10},
        {"scene count too large", 4 + 96, 1000},
        {"scene object count", scene + 132, 9},
        {"scene size", scene + 136, 150},
        {"unknown record type", object + 208, 0x00070000},
        {"hint block not a multiple of 4", object + 208, 0x00030003},
        {"string capacity", object + 2, 0x00000050},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> image = good;
        for (int i = 0; i < 4; ++i)
            image[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(CQuestImageReader::Read(image.data(), image.size(), levels)) << c.what;
        // A refused read also empties levels, even though the earlier good read had filled it.
        EXPECT_TRUE(levels.empty());
    }
    // Images cut to 5 bytes, and to every 37 bytes after that, must be refused as well.
    for (size_t cut = 5; cut < good.size(); cut += 37)
        EXPECT_FALSE(CQuestImageReader::Read(good.data(), cut, levels)) << cut;
}

} // namespace
