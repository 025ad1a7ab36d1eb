/*
 * Tests the XML writer by comparing its byte buffer with exact expected text. Element writers
 * append a start tag, then attributes, then a self-closing or end tag to a writer or a parent
 * element, closing when told or when destroyed. Saves are checked for byte-for-byte content,
 * replaced files, permissions, leftover files and logged failures. Escaped attribute values are
 * parsed back with the reader to show the round trip keeps every character.
 */
#include "core/XmlWriter.h"
#include "core/Log.h"
#include "core/TextConversion.h"
#include "core/XmlElementWriter.h"
#include "core/XmlReader.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using mv::core::CXmlElementWriter;
using mv::core::CXmlWriter;

// Only writers built with true start their buffer with this line; the writers built with false
// expect none.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(XmlWriter, ElementWithoutAttributesClosesOnce)
{
    CXmlWriter writer(true);
    {
        CXmlElementWriter element(writer, "name");
        // The second Close and the destructor at the end of the block must add nothing, so the
        // buffer holds a single "<name />".
        element.Close();
        element.Close();
    }
    // The buffer is read after the block, once the element's destructor has run.
    EXPECT_EQ(writer.GetBuffer(), kDeclaration + "<name />\n");
}

TEST(XmlWriter, AttributesAreWrittenOnOneLine)
{
    CXmlWriter writer(true);
    {
        CXmlElementWriter element(writer, "profile");
        element.WriteAttribute("id", "3");
        // A UTF-16 value and a narrow value are written the same way.
        element.WriteAttribute("name", u"Ann");
    }
    EXPECT_EQ(writer.GetBuffer(), kDeclaration + "<profile id=\"3\" name=\"Ann\" />\n");
}

TEST(XmlWriter, ChildEndsTheParentStartTag)
{
    CXmlWriter writer(false);
    {
        CXmlElementWriter parent(writer, "p");
        parent.WriteAttribute("a", "1");
        // Opening a child ends the parent's start tag with " >" and a newline before the child's
        // own tag.
        CXmlElementWriter first(parent, "c");
        first.WriteAttribute("x", "1");
        first.Close();
        // Locals are destroyed in reverse order, so "<d />" is written before the parent's "</p>".
        CXmlElementWriter second(parent, "d");
    }
    EXPECT_EQ(writer.GetBuffer(), "<p a=\"1\" >\n<c x=\"1\" />\n<d />\n</p>\n");
}

struct SValueCase
{
    const char16_t* wide;
    const char* narrow;
    const char* written;
};

// Narrow values are escaped like wide ones, so a quote in a name the player typed cannot break the file.
TEST(XmlWriter, AttributeValuesAreEscaped)
{
    // Each value is written once as UTF-16 and once as UTF-8. Control characters become two-digit
    // hex references, for example tab gives "&#x09;". Non-ASCII text such as the euro sign passes
    // through as its UTF-8 bytes. An empty value gives v="".
    const SValueCase cases[] = {
        {u"a<b & c", "a<b & c", "a&lt;b &amp; c"},
        {u"tab\there", "tab\there", "tab&#x09;here"},
        {u"O\"Brien's >", "O\"Brien's >", "O&quot;Brien&apos;s &gt;"},
        {u"line\nbreak", "line\nbreak", "line&#x0A;break"},
        {u"\u20AC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {u"", "", ""},
    };
    for (const auto& c : cases)
    {
        CXmlWriter wide(false);
        // The temporary element writer is destroyed at the end of this statement, which closes the
        // element before the buffer is read.
        CXmlElementWriter(wide, "e").WriteAttribute("v", c.wide);
        CXmlWriter narrow(false);
        CXmlElementWriter(narrow, "e").WriteAttribute("v", c.narrow);
        const std::string expected = std::string("<e v=\"") + c.written + "\" />\n";
        EXPECT_EQ(wide.GetBuffer(), expected) << c.narrow;
        EXPECT_EQ(narrow.GetBuffer(), expected) << c.narrow;
    }
}

// Gives lowercase letters that cycle from an offset. For example, Pattern(3, 25) gives "zab".
std::string Pattern(size_t size, size_t seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i + seed) % 26);
    return bytes;
}

TEST(XmlWriter, ChunkBoundaryKeepsBytesInOrder)
{
    CXmlWriter writer(false);
    // Exactly one chunk of bytes, so the next write starts on a fresh boundary.
    const std::string full = Pattern(CXmlWriter::kChunkSize, 0);
    writer.Write(full.data(), static_cast<ptrdiff_t>(full.size()));
    EXPECT_EQ(writer.GetBuffer(), full);
    writer.Write("!");
    // A write that straddles the next boundary.
    const std::string straddling = Pattern(CXmlWriter::kChunkSize + 10, 7);
    // This write starts one byte past the first chunk and ends past the second boundary.
    writer.Write(straddling.data(), static_cast<ptrdiff_t>(straddling.size()));
    // The length argument limits the write to two bytes, "xy".
    writer.Write("xyz", 2);
    const std::string expected = full + "!" + straddling + "xy";
    EXPECT_EQ(writer.GetBuffer(), expected);

    mvtest::CTempDir dir;
    const std::string path = dir.File("big.xml");
    ASSERT_TRUE(writer.SaveToFile(mv::core::Utf8ToWide(path)));
    EXPECT_EQ(mvtest::ReadFileBytes(path), expected);
}

TEST(XmlWriter, SaveReplacesTheFileAndLeavesNoTemporary)
{
    mvtest::CTempDir dir;
    const std::string path = dir.Write("settings.xml", std::string(1000, 'o'));
    // The old file gets known permissions so the change to 0600 can be seen.
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    CXmlWriter writer(true);
    CXmlElementWriter(writer, "settings").WriteAttribute("volume", "80");
    ASSERT_TRUE(writer.SaveToFile(mv::core::Utf8ToWide(path)));
    EXPECT_EQ(mvtest::ReadFileBytes(path), kDeclaration + "<settings volume=\"80\" />\n");
    // The old file was readable by all; the new one is its owner's alone.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    // Any file other than the target, such as a temporary left behind, makes this count exceed
    // one.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(XmlWriter, SaveIntoAMissingFolderFailsWithALogLine)
{
    mvtest::CTempDir dir;
    const std::string logPath = dir.File("log.mvlog");
    auto& log = mv::core::CLog::Instance();
    // The log must be open before the save so the failure line reaches it. It is closed before
    // being read.
    log.Open(logPath);
    const std::string path = dir.File("missing/profile.xml");
    CXmlWriter writer(true);
    EXPECT_FALSE(writer.SaveToFile(mv::core::Utf8ToWide(path)));
    log.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
    // The save does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    EXPECT_NE(
        mvtest::ReadFileBytes(logPath).find("[xmlwriter][3]: Cannot write file to save (\"" + path + "\")"),
        std::string::npos);
}

TEST(XmlWriter, SaveOverAFolderFailsAndKeepsIt)
{
    mvtest::CTempDir dir;
    const std::string path = dir.File("taken");
    std::filesystem::create_directory(path);
    dir.Write("taken/inside.txt", "x");
    CXmlWriter writer(true);
    // The target is a folder with a file inside, so the save fails. The folder's contents must
    // stay and no path + ".tmp" may remain.
    EXPECT_FALSE(writer.SaveToFile(mv::core::Utf8ToWide(path)));
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("taken/inside.txt")), "x");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Every escaped form the writer produces reads back as the original bytes.
TEST(XmlWriter, ReaderReadsBackEveryEscapedValue)
{
    // Covers every character that needs escaping, a surrogate pair and every control character
    // from 1 to 0x1F.
    std::u16string value = u"<&>\"' \u20AC\U0001F600 end";
    for (char16_t c = 1; c < 0x20; ++c)
        value += c;
    CXmlWriter writer(true);
    CXmlElementWriter(writer, "e").WriteAttribute("v", value.c_str());
    const std::string bytes = writer.GetBuffer();

    std::string read;
    // Stores the raw text of the attribute the parser reports.
    auto onAttribute = [](void* user, mv::core::SXmlElement*, int, const char*, size_t, const char* text,
                          size_t length, bool) { static_cast<std::string*>(user)->assign(text, length); };
    ASSERT_EQ(mv::core::CXmlParser::Parse(bytes.data(), bytes.size(), &read, nullptr, onAttribute, nullptr,
                                          nullptr, nullptr),
              1);
    EXPECT_EQ(mv::core::Utf8ToWide(read), value);
}

// Conversions take their input whole, also beyond 65,534 characters.
TEST(XmlWriter, LongTextsConvertWhole)
{
    std::u16string text;
    for (int i = 0; i < 70000; ++i)
        text += static_cast<char16_t>(i % 2 ? u'\u00E9' : u'&');
    const std::string escaped = mv::core::WideToXmlUtf8(text);
    // Each '&' becomes "&amp;" (5 bytes) and each é takes 2 UTF-8 bytes: 35000 × 5 + 35000 × 2 =
    // 245000.
    EXPECT_EQ(escaped.size(), 35000u * 5 + 35000u * 2);
    EXPECT_EQ(mv::core::Utf8ToWide(mv::core::WideToUtf8(text)), text);
}

} // namespace
