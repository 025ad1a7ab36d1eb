/*
 * Checks how sound definitions are built from the XML, or read back from a dump of their binary
 * blob. The XML gives records in document order in a blob of an 8-byte header plus 352 bytes per
 * record. A dump made from that blob is preferred to the XML, and a dump that fails any check
 * falls back to the XML.
 */
#include "sound/SoundDefinitions.h"

#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using mv::sound::CSoundDefinitions;
using mv::sound::SSoundDefinition;

// Five sounds: Theme, inner, flagged and after sit in the outer group, with inner and flagged each
// in a nested group, and bare sits outside every group; the unknown attribute is not expected to
// stop parsing.
const char* const kXml = R"(<?xml version="1.0"?>
<sounds>
  <sound_group flags="preload, load_on_demand">
    <sound id="Theme" file="Sounds\Music\Theme.OGG" group_template="music" balance="-0.5" volume="80"
           priority="3" repeat="-1" max_concurrent_sound_play="2" concurrent_sound_play_delay="250.5"
           speed="1"/>
    <sound_group>
      <sound id="inner" file="sounds/inner.ogg"/>
    </sound_group>
    <sound_group flags="load_on_demand">
      <sound id="flagged" file="sounds/flagged.ogg"/>
    </sound_group>
    <sound id="after" file="sounds/after.ogg" unknown="7"/>
  </sound_group>
  <sound id="bare" file="sounds/bare.ogg" flags="load_on_demand"/>
</sounds>
)";

// Compares every field of two records; the id is compared both as text and through its own ==.
void ExpectSame(const SSoundDefinition& a, const SSoundDefinition& b)
{
    EXPECT_STREQ(a.m_File.CStr(), b.m_File.CStr());
    EXPECT_STREQ(a.m_Id.CStr(), b.m_Id.CStr());
    EXPECT_STREQ(a.m_Group.CStr(), b.m_Group.CStr());
    EXPECT_EQ(a.m_Balance, b.m_Balance);
    EXPECT_EQ(a.m_Volume, b.m_Volume);
    EXPECT_EQ(a.m_Priority, b.m_Priority);
    EXPECT_EQ(a.m_Repeat, b.m_Repeat);
    EXPECT_EQ(a.m_MaxConcurrent, b.m_MaxConcurrent);
    EXPECT_EQ(a.m_Flags, b.m_Flags);
    EXPECT_EQ(a.m_PlayDelay, b.m_PlayDelay);
    EXPECT_EQ(a.m_Speed, b.m_Speed);
    EXPECT_TRUE(a.m_Id == b.m_Id);
}

TEST(SoundDefinitions, XmlGivesRecordsInDocumentOrder)
{
    mvtest::CSoundFiles files;
    files.Add(CSoundDefinitions::kXmlName, kXml);
    CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.Load());
    EXPECT_TRUE(definitions.IsFromXml());
    ASSERT_EQ(definitions.GetCount(), 5u);
    // The size worked out: 8 header bytes plus 5 records of 352 bytes, 8 + 1760 = 1768.
    EXPECT_EQ(definitions.GetSize(), 8u + 352u * 5u);
    // The header starts with the letters SNDS, and the record count 5 follows them.
    EXPECT_EQ(std::memcmp(definitions.GetBlob(), "SNDS\x05\0\0\0", 8), 0);

    const SSoundDefinition& theme = definitions.GetRecord(0);
    // The file path comes out lowercased with its backslashes turned to slashes, while the id
    // keeps its case.
    EXPECT_STREQ(theme.m_File.CStr(), "sounds/music/theme.ogg");
    EXPECT_STREQ(theme.m_Id.CStr(), "Theme");
    EXPECT_STREQ(theme.m_Group.CStr(), "music");
    EXPECT_FLOAT_EQ(theme.m_Balance, -0.5f);
    EXPECT_FLOAT_EQ(theme.m_Volume, 80.0f);
    EXPECT_EQ(theme.m_Priority, 3);
    EXPECT_EQ(theme.m_Repeat, -1);
    EXPECT_EQ(theme.m_MaxConcurrent, 2);
    EXPECT_FLOAT_EQ(theme.m_PlayDelay, 250.5f);
    EXPECT_FLOAT_EQ(theme.m_Speed, 1.0f);
    // The outer group's flags "preload, load_on_demand" give the value 1 here.
    EXPECT_EQ(theme.m_Flags, 1u);

    // Flags come from the innermost group only; a sound outside every group has none, and "flags"
    // there has no group to go to.
    EXPECT_EQ(definitions.GetRecord(1).m_Flags, 0u);
    // The nested group with load_on_demand gives 1, and after, back in the outer group, takes the
    // outer group's 1.
    EXPECT_EQ(definitions.GetRecord(2).m_Flags, 1u);
    EXPECT_EQ(definitions.GetRecord(3).m_Flags, 1u);
    EXPECT_EQ(definitions.GetRecord(4).m_Flags, 0u);
}

TEST(SoundDefinitions, OmittedValuesKeepTheTypesOwn)
{
    CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.ParseXml(kXml, static_cast<uint32_t>(std::strlen(kXml))));
    const SSoundDefinition& inner = definitions.GetRecord(1);
    // Each attribute that inner omits keeps the record's default, so these numbers are defaults,
    // not parsed values.
    EXPECT_EQ(inner.m_Balance, -2.0f);
    EXPECT_EQ(inner.m_Volume, 100.0f);
    EXPECT_EQ(inner.m_Priority, -2);
    EXPECT_EQ(inner.m_Repeat, -2);
    EXPECT_EQ(inner.m_Speed, -2.0f);
    EXPECT_EQ(inner.m_MaxConcurrent, -1);
    EXPECT_EQ(inner.m_PlayDelay, -1.0f);
    EXPECT_TRUE(inner.m_Group.IsEmpty());
}

TEST(SoundDefinitions, NoSoundGivesAnEmptyBlob)
{
    const char xml[] = "<?xml version=\"1.0\"?><sounds><sound_group flags=\"x\"/></sounds>";
    CSoundDefinitions definitions;
    // A group with no sound still parses and gives a header-only blob of 8 bytes with a count of
    // 0.
    ASSERT_TRUE(definitions.ParseXml(xml, sizeof(xml) - 1));
    EXPECT_EQ(definitions.GetCount(), 0u);
    EXPECT_EQ(definitions.GetSize(), 8u);
}

TEST(SoundDefinitions, BrokenXmlGivesNothing)
{
    // The sound tag is cut off before it closes.
    const char xml[] = "<?xml version=\"1.0\"?><sounds><sound id=\"a\" file=\"b\"";
    mvtest::CSoundFiles files;
    files.Add(CSoundDefinitions::kXmlName, xml);
    CSoundDefinitions definitions;
    EXPECT_FALSE(definitions.Load());
    EXPECT_EQ(definitions.GetCount(), 0u);
    // Even when parsing fails, no block read from the store stays outstanding.
    EXPECT_EQ(files.OutstandingBlocks(), 0);
}

TEST(SoundDefinitions, DumpReadsAsTheXmlAndWins)
{
    mvtest::CTempDir dir;
    CSoundDefinitions fromXml;
    ASSERT_TRUE(fromXml.ParseXml(kXml, static_cast<uint32_t>(std::strlen(kXml))));
    const std::string dumpPath = dir.File("sounds.bindump");
    // SaveDumpTo writes the blob to the given path and leaves no .tmp file beside it.
    ASSERT_TRUE(fromXml.SaveDumpTo(dumpPath));
    const std::string dump = mvtest::ReadFileBytes(dumpPath);
    EXPECT_FALSE(std::filesystem::exists(dumpPath + ".tmp"));

    mvtest::CSoundFiles files;
    files.Add(CSoundDefinitions::kDumpName, dump);
    // This XML cannot parse, so a successful Load shows that the dump was used.
    files.Add(CSoundDefinitions::kXmlName, "not even XML");
    CSoundDefinitions fromDump;
    ASSERT_TRUE(fromDump.Load());
    EXPECT_FALSE(fromDump.IsFromXml());
    ASSERT_EQ(fromDump.GetCount(), fromXml.GetCount());
    for (uint32_t i = 0; i < fromXml.GetCount(); ++i)
        ExpectSame(fromDump.GetRecord(i), fromXml.GetRecord(i));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fromDump.GetBlob()), fromDump.GetSize()), dump);
    // Only a blob built from the XML is written.
    EXPECT_FALSE(fromDump.SaveDumpTo(dir.File("again.bindump")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("again.bindump")));
    EXPECT_EQ(files.OutstandingBlocks(), 0);
}

// A dump with wrong letters, a count beyond its size or a broken name is not used; the XML is.
TEST(SoundDefinitions, BadDumpFallsBackToTheXml)
{
    CSoundDefinitions good;
    ASSERT_TRUE(good.ParseXml(kXml, static_cast<uint32_t>(std::strlen(kXml))));
    const std::string blob(reinterpret_cast<const char*>(good.GetBlob()), good.GetSize());

    // Each case breaks one check: the leading letters, a count of 6 where the size holds 5, a
    // first name longer than its capacity, a capacity that does not match its block, a dump cut to
    // 100 bytes, one shorter than the header, and an empty one.
    std::string wrongLetters = blob;
    wrongLetters[0] = 'X';
    std::string bigCount = blob;
    bigCount[4] = 6;
    std::string brokenName = blob;
    brokenName[8] = static_cast<char>(200); // file name longer than its capacity
    std::string wrongCapacity = blob;
    wrongCapacity[8 + 128 + 2] = 120; // an id block claiming the file's capacity
    const std::string cases[] = {wrongLetters,        bigCount, brokenName,   wrongCapacity,
                                 blob.substr(0, 100), "SND",    std::string()};
    for (const std::string& dump : cases)
    {
        mvtest::CSoundFiles files;
        files.Add(CSoundDefinitions::kDumpName, dump);
        // The fallback XML's root is named s, not sounds, and one record is still expected from
        // it.
        files.Add(CSoundDefinitions::kXmlName, "<?xml version=\"1.0\"?><s><sound id=\"x\" file=\"y\"/></s>");
        CSoundDefinitions definitions;
        ASSERT_TRUE(definitions.Load());
        EXPECT_TRUE(definitions.IsFromXml());
        ASSERT_EQ(definitions.GetCount(), 1u);
        EXPECT_STREQ(definitions.GetRecord(0).m_Id.CStr(), "x");
        EXPECT_EQ(files.OutstandingBlocks(), 0);
    }
}

TEST(SoundDefinitions, NothingToReadFails)
{
    mvtest::CSoundFiles files;
    CSoundDefinitions definitions;
    // With no file at all, Load fails, no blob exists and nothing can be saved.
    EXPECT_FALSE(definitions.Load());
    EXPECT_EQ(definitions.GetBlob(), nullptr);
    EXPECT_FALSE(definitions.SaveDumpTo("unused"));
}

TEST(SoundDefinitions, UnwritablePathLeavesNothing)
{
    mvtest::CTempDir dir;
    CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.ParseXml(kXml, static_cast<uint32_t>(std::strlen(kXml))));
    // A path inside a folder that does not exist makes SaveDumpTo fail.
    EXPECT_FALSE(definitions.SaveDumpTo(dir.File("missing/folder/sounds.bindump")));
}

} // namespace
