/*
 * Tests reading font declarations from XML into a tree of named groups, and loading those
 * declarations through a resource manager. Load prepends the XML header and optionally names a
 * target group. The fixture routes the log to the test folder so warnings can be searched for. The
 * tests cover attribute parsing, grouping and lookup, duplicate ids, ignored elements, long
 * values, broken input and loading from disk. The last test feeds the tree to a recording manager
 * to check load order, attempt counting and which results are kept.
 */
#include "core/ResourceDeclarations.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ResourceManager.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mv::core::CResourceDeclarations;
using mv::core::DeclarationGroup;
using mv::core::FontDeclaration;

const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// With a group name the declarations go into the root's child of that name instead of the root
// itself.
void Load(CResourceDeclarations& root, const std::string& body, const char* group = nullptr)
{
    const std::string text = kHead + body;
    root.LoadBuffer(text.data(), text.size(), group);
}

std::vector<std::string> Ids(const DeclarationGroup& group)
{
    std::vector<std::string> ids;
    for (const FontDeclaration& declaration : group.m_Declarations)
        ids.push_back(declaration.m_Id.CStr());
    return ids;
}

// Keeps the log in the test's folder so that warnings can be read back.
class ResourceDeclarationsTest : public ::testing::Test
{
protected:
    // Each test gets its own log file in its temporary folder. It is closed in TearDown so the
    // next test can open a new one.
    void SetUp() override { mv::core::CLog::Instance().Open(m_Dir.File("run.log")); }
    void TearDown() override { mv::core::CLog::Instance().Close(); }

    std::string ReadLog()
    {
        // Flushed first so that warnings written during the test are on disk before the file is
        // read.
        mv::core::CLog::Instance().Flush();
        return mvtest::ReadFileBytes(m_Dir.File("run.log"));
    }

    mvtest::CTempDir m_Dir;
    CResourceDeclarations m_Root;
};

TEST_F(ResourceDeclarationsTest, ReadsFontsAndGroupsInDocumentOrder)
{
    // Attribute names match regardless of case (IMAGE, File) and unknown ones such as extra are
    // skipped. Nested groups become children, and fonts inside them stay out of the root's list.
    Load(m_Root, "<fonts id=\"all\" flags=\"3\">"
                 "<font id=\"font_16\" image=\"fonts/f16\" file=\"fonts\\f16.xml\" color=\"-16777216\"/>"
                 "<group id=\"hud\"><font id=\"cheatfont\" IMAGE=\"cheat\" File=\"a\\b\\c.xml\"/>"
                 "<group id=\"inner\"/></group>"
                 "<font id=\"font_14\" image=\"f14\" file=\"f14.xml\" extra=\"x\"/></fonts>");
    EXPECT_EQ(m_Root.m_Name, "all");
    EXPECT_EQ(Ids(m_Root), (std::vector<std::string>{"font_16", "font_14"}));
    const FontDeclaration& first = m_Root.m_Declarations[0];
    EXPECT_EQ(first.m_Image, "fonts/f16");
    // Backslashes in file paths are stored as '/'.
    EXPECT_EQ(first.m_File, "fonts/f16.xml");
    // -16777216 as a 32-bit signed value is 0xFF000000.
    EXPECT_EQ(first.m_Color.ToARGB(), 0xFF000000u);
    EXPECT_EQ(first.m_Owner, &m_Root);
    // A font without a color attribute gets 0xFFFFFFFF.
    EXPECT_EQ(m_Root.m_Declarations[1].m_Color.ToARGB(), 0xFFFFFFFFu);

    DeclarationGroup* hud = m_Root.FindGroup("hud", false);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(Ids(*hud), std::vector<std::string>{"cheatfont"});
    EXPECT_EQ(hud->m_Declarations[0].m_Image, "cheat");
    EXPECT_EQ(hud->m_Declarations[0].m_File, "a/b/c.xml");
    EXPECT_EQ(hud->m_Declarations[0].m_Owner, hud);
    // Without recursion FindGroup only looks at direct children, so "inner", a child of "hud", is
    // found only with true.
    EXPECT_EQ(m_Root.FindGroup("inner", false), nullptr);
    EXPECT_EQ(m_Root.FindGroup("inner", true), &hud->m_Children.front());
    EXPECT_EQ(m_Root.FindGroup("none", true), nullptr);
}

TEST_F(ResourceDeclarationsTest, ColourIsTheSignedDecimalArgbValue)
{
    const struct
    {
        const char* text;
        uint32_t argb;
    } cases[] = {{"-1", 0xFFFFFFFF},           {"4294967295", 0x7FFFFFFF},
                 {"-16777216", 0xFF000000},    {"  16711680xyz", 0x00FF0000},
                 {"-99999999999", 0x80000000}, {"red", 0x00000000}};
    for (const auto& c : cases)
    {
        FontDeclaration declaration;
        declaration.ReadAttribute("color", c.text);
        EXPECT_EQ(declaration.m_Color.ToARGB(), c.argb) << c.text;
    }
}

TEST_F(ResourceDeclarationsTest, NamedLoadTargetsOneGroupAndAppendsOnTheSecondLoad)
{
    // With a named group the root element's id is not applied, and the root keeps an empty name.
    Load(m_Root, "<fonts id=\"ignored\"><font id=\"a\"/></fonts>", "menu");
    // Loading again into the same name appends to the existing child instead of adding a second
    // one.
    Load(m_Root, "<fonts><font id=\"b\"/></fonts>", "menu");
    EXPECT_TRUE(m_Root.m_Declarations.empty());
    ASSERT_EQ(m_Root.m_Children.size(), 1u);
    EXPECT_EQ(m_Root.m_Children.front().m_Name, "menu");
    EXPECT_EQ(Ids(m_Root.m_Children.front()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(m_Root.m_Name.IsEmpty());
}

TEST_F(ResourceDeclarationsTest, FirstDeclarationOfAnIdWinsWithinOneFile)
{
    // The id is checked across the whole file, groups included, so the "a" inside g is dropped and
    // a warning is logged.
    Load(m_Root, "<fonts><font id=\"a\" image=\"one\"/><group id=\"g\"><font id=\"a\" image=\"two\"/></group>"
                 "<font id=\"b\"/></fonts>");
    EXPECT_EQ(Ids(m_Root), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_Root.m_Declarations[0].m_Image, "one");
    EXPECT_TRUE(m_Root.FindGroup("g", false)->m_Declarations.empty());
    EXPECT_NE(ReadLog().find("[resdecl][2]: Resource declaration \"a\" already loaded."), std::string::npos);

    // Another file may declare the id again.
    Load(m_Root, "<fonts><font id=\"a\" image=\"three\"/></fonts>");
    // The duplicate check covers one load only, so a second file adds another "a" after "b".
    EXPECT_EQ(Ids(m_Root), (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(ResourceDeclarationsTest, FontsOutsideTheRootAndGroupsAreIgnored)
{
    // Only font and group elements directly under the root or a group are read. Those under an
    // unknown element, or nested in a font, are skipped. FONT is accepted regardless of case.
    Load(m_Root, "<fonts><other><font id=\"x\"/><group id=\"y\"/></other>"
                 "<font id=\"a\"><font id=\"inner\"/></font><FONT id=\"b\"/></fonts>");
    EXPECT_EQ(Ids(m_Root), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(m_Root.m_Children.empty());
}

TEST_F(ResourceDeclarationsTest, LongValuesAreCutWithAWarning)
{
    const std::string longFile(200, 'f');
    Load(m_Root, "<fonts><font id=\"a\" file=\"" + longFile + "\"/></fonts>");
    ASSERT_EQ(m_Root.m_Declarations.size(), 1u);
    // Values longer than kMaxValueLength are cut to that length and kept, with a warning.
    EXPECT_EQ(m_Root.m_Declarations[0].m_File, std::string(CResourceDeclarations::kMaxValueLength, 'f'));
    EXPECT_NE(ReadLog().find("[resdecl][2]: Value of \"file\" longer than 87 characters"), std::string::npos);
}

TEST_F(ResourceDeclarationsTest, BrokenXmlKeepsWhatWasReadBefore)
{
    // The parse stops at the broken tag, and the declarations read before it stay loaded.
    Load(m_Root, "<fonts><font id=\"a\"/><font id=\"b\" <<<");
    EXPECT_EQ(Ids(m_Root)[0], "a");
}

TEST_F(ResourceDeclarationsTest, LoadFileReadsThroughTheFileSystemAndIgnoresAMissingFile)
{
    const auto oldFolder = std::filesystem::current_path();
    // LoadFile resolves relative paths through the file-system singleton. That singleton is
    // destroyed before and after the change of folder, so the loads below do not use one built for
    // the previous working directory, and later tests do not use this one.
    std::filesystem::current_path(m_Dir.Path());
    mv::core::CFileSystem::DestroyInstance();
    m_Dir.Write("properties/fonts.xml", std::string(kHead) + "<fonts><font id=\"font_16\"/></fonts>");
    m_Root.LoadFile("properties/fonts.xml", nullptr);
    // A missing file adds nothing and does not stop the test.
    m_Root.LoadFile("properties/missing.xml", nullptr);
    mv::core::CFileSystem::DestroyInstance();
    std::filesystem::current_path(oldFolder);
    EXPECT_EQ(Ids(m_Root), std::vector<std::string>{"font_16"});
    // The root is its own root.
    EXPECT_EQ(&m_Root.GetRoot(), &m_Root);
}

TEST_F(ResourceDeclarationsTest, FontDeclarationsCompareAllFields)
{
    FontDeclaration a;
    a.ReadAttribute("id", "x");
    a.ReadAttribute("file", "f.xml");
    FontDeclaration b = a;
    // Equality covers every field, so changing only the color or only the image breaks it.
    EXPECT_TRUE(a == b);
    b.ReadAttribute("color", "-2");
    EXPECT_FALSE(a == b);
    b = a;
    b.ReadAttribute("image", "other");
    EXPECT_FALSE(a == b);
}

// Records the declarations it is asked to load; those whose image is "bad" fail.
class CRecordingManager : public mv::core::CResourceManager<std::string, FontDeclaration>
{
public:
    // Records the id of every attempt, stores the image name as the resource, and fails for the
    // image "bad".
    bool LoadResource(const FontDeclaration& declaration, std::string* resource) override
    {
        m_Calls.push_back(declaration.m_Id.CStr());
        *resource = declaration.m_Image.CStr();
        return !(declaration.m_Image == "bad");
    }
    bool ReloadResource(const FontDeclaration&, std::string*, uintptr_t) override { return true; }

    std::vector<std::string> m_Calls;
};

TEST_F(ResourceDeclarationsTest, ManagerLoadsChildrenFirstAndCountsEveryAttempt)
{
    Load(m_Root, "<fonts><font id=\"top\" image=\"t\"/><group id=\"g\"><font id=\"inner\" image=\"bad\"/>"
                 "<group id=\"h\"><font id=\"deep\" image=\"d\"/></group></group></fonts>");
    Load(m_Root, "<fonts><font id=\"top\" image=\"later\"/></fonts>");
    CRecordingManager manager;
    int counter = 0;
    manager.LoadGroup(m_Root, &counter);
    // Groups are loaded depth-first before their own declarations: "deep" in h, then "inner" in g,
    // then the root's two "top" entries in load order.
    EXPECT_EQ(manager.m_Calls, (std::vector<std::string>{"deep", "inner", "top", "top"}));
    // The counter rises for every attempt, the failed one included.
    EXPECT_EQ(counter, 4);
    ASSERT_NE(manager.FindResource("top"), nullptr);
    // The later "top" replaces the earlier one.
    EXPECT_EQ(*manager.FindResource("top"), "later");
    // A failed load stores nothing under its id, and a null id finds nothing.
    EXPECT_EQ(manager.FindResource("inner"), nullptr);
    EXPECT_EQ(manager.FindResource(nullptr), nullptr);

    std::string* stored = manager.FindResource("deep");
    manager.LoadGroup(m_Root, nullptr);
    // A second LoadGroup keeps the same stored object for "deep", so pointers taken earlier stay
    // valid.
    EXPECT_EQ(manager.FindResource("deep"), stored);

    counter = 0;
    manager.ReloadGroup(m_Root, true, &counter);
    // A reload attempts the same four declarations and also keeps the stored object in place.
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(manager.FindResource("deep"), stored);
}

} // namespace
