/*
 * Tests loading settings documents from disk into a CSettings tree: single files by narrow or
 * wide, relative or absolute names, pattern loads through LoadFiles, and MergeFiles copying the
 * children of matching root elements into a named group. Each test runs inside a temporary folder
 * that the fixture makes the working folder, so relative data paths resolve there. Failed loads
 * must write to the log and must leave the tree unchanged.
 */
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextConversion.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using mv::core::CSettings;
using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

// Data paths are relative to the working folder: each test works in a folder of its own.
class SettingsFiles : public testing::Test
{
protected:
    // m_Previous is taken before the body changes the working folder, so the destructor can put it
    // back.
    SettingsFiles() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_Dir.Path());
    }
    // The destructor body runs before the members are destroyed, so the working folder leaves
    // m_Dir before the temporary folder goes away.
    ~SettingsFiles() override { std::filesystem::current_path(m_Previous); }

    mvtest::CTempDir m_Dir;
    std::filesystem::path m_Previous;
};

std::string Document(const std::string& body)
{
    // Puts the XML declaration in front of the body; the broken.xml case shows that a body without
    // the declaration is refused.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body + "\n";
}

TEST_F(SettingsFiles, LoadsDataFilesThroughTheFileSystem)
{
    m_Dir.Write("game.xml", Document("<game width=\"800\"><scene id=\"one\"/></game>"));
    m_Dir.Write("properties/gui.xml", Document("<gui><scene id=\"two\"/></gui>"));
    CSettings root;
    EXPECT_TRUE(root.LoadXml("game.xml"));
    // A backslash separator finds the file written under properties/, and the name is kept as
    // given as the source file of the groups the file produced.
    EXPECT_TRUE(root.LoadXml("properties\\gui.xml"));
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(root.GetChild("game")->GetInt("width"), 800);
    // The recursive search meets the scene from game.xml before the one from gui.xml, since each
    // document is appended in load order.
    EXPECT_EQ(root.FindChild("scene", true)->GetAttribute("id"), "one");
    EXPECT_STREQ(root.GetChild("gui")->GetChild("scene")->GetSourceFile(), "properties\\gui.xml");
}

TEST_F(SettingsFiles, MissingAndBrokenFilesAreLoggedAndLeaveTheTree)
{
    const std::string logPath = m_Dir.File("run.mvlog");
    mv::core::CLog::Instance().Open(logPath);
    // The file exists but has no XML declaration, so loading it fails.
    m_Dir.Write("broken.xml", "<game/>");
    CSettings root;
    EXPECT_FALSE(root.LoadXml("missing.xml"));
    EXPECT_FALSE(root.LoadXml("broken.xml"));
    EXPECT_FALSE(root.LoadXml(std::u16string(u"missing.xml")));
    // None of the three failed loads added a child.
    EXPECT_EQ(root.GetChildCount(), 0);
    const std::string log = mvtest::ReadFileBytes(logPath);
    mv::core::CLog::Instance().Close();
    EXPECT_NE(log.find("CSettings::LoadXml failed on file missing.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("CSettings::LoadXml failed on file broken.xml"), std::string::npos) << log;
}

TEST_F(SettingsFiles, LoadsPlayerFilesByWideRelativeAndAbsoluteNames)
{
    const std::string absolute = m_Dir.Write("profiles/player.xml", Document("<profile name=\"Ann\"/>"));
    CSettings root;
    EXPECT_TRUE(root.LoadXml(std::u16string(u"profiles/player.xml")));
    // The absolute path returned by Write, converted to UTF-16, loads the same file a second time,
    // which gives two children.
    EXPECT_TRUE(root.LoadXml(mv::core::Utf8ToWide(absolute)));
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(root.GetFirstChild()->GetAttribute("name"), "Ann");
}

TEST_F(SettingsFiles, LoadFilesFallsBackToTheSecondMask)
{
    m_Dir.Write("levels/b.xml", Document("<level id=\"b\"/>"));
    m_Dir.Write("levels/a.xml", Document("<level id=\"a\"/>"));
    CSettings root;
    // Nothing matches quests/, so the second mask is used; the return value is the number of files
    // loaded.
    EXPECT_EQ(root.LoadFiles(u"quests/*.xml", u"levels/*.xml"), 2);
    ASSERT_EQ(root.GetChildCount(), 2);
    // a.xml comes first even though b.xml was written first, so matched files load in name order.
    EXPECT_EQ(root.GetFirstChild()->GetAttribute("id"), "a");
    // The result is 0 when neither mask matches.
    EXPECT_EQ(root.LoadFiles(u"none/*.xml", u"none2/*.xml"), 0);
}

TEST_F(SettingsFiles, MergeFilesCopiesTheChildrenOfMatchingElements)
{
    m_Dir.Write("mods/x.xml", Document("<items><item id=\"1\"/><item id=\"2\"/></items>"));
    m_Dir.Write("mods/y.xml", Document("<other><item id=\"3\"/></other>"));
    m_Dir.Write("base/z.xml", Document("<items><item id=\"9\"/></items>"));
    CSettingsGroup target;
    // Only x.xml has the root element items, so y.xml is skipped and the two items of x.xml become
    // children of a new inventory group in target.
    CSettings::MergeFiles(target, u"mods/*.xml", u"base/*.xml", "inventory", "items", true);
    SettingsGroupPtr merged = target.GetChild("inventory");
    // There are two children, not three: z.xml under base/ adds nothing once mods/ has matched.
    ASSERT_EQ(merged->GetChildCount(), 2);
    EXPECT_EQ(merged->GetFirstChild()->GetAttribute("id"), "1");
    EXPECT_EQ(merged->GetFirstChild()->GetNextSibling()->GetAttribute("id"), "2");

    // With the order flag off the second mask is listed first.
    CSettingsGroup swapped;
    CSettings::MergeFiles(swapped, u"mods/*.xml", u"base/*.xml", "inventory", "items", false);
    // Only the item from z.xml is present: base/ is tried first and matches, so mods/ is not
    // merged.
    ASSERT_EQ(swapped.GetChild("inventory")->GetChildCount(), 1);
    EXPECT_EQ(swapped.GetChild("inventory")->GetFirstChild()->GetAttribute("id"), "9");
}

} // namespace
