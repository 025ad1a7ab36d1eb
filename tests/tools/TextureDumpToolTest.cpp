/*
 * Each test runs make_texture_dump through the shell on a temporary folder and then inspects what
 * it left: the first loads the written dump as the default catalogue and compares its blob byte
 * for byte with one built in memory from the same XML, the second checks that failing runs write
 * no dump.
 */
#include "core/FixedString.h"
#include "graphics/TextureCatalog.h"
#include "tests/support/AppFolder.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using mv::graphics::CTextureCatalog;

// Status of the tool on `folder` with all its output discarded, or -1 when MV_TEST_TOOLS_DIR is
// unset.
int RunMakeTextureDump(const std::string& folder)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    if (!tools)
        return -1;
    const std::string command =
        std::string("'") + tools + "/make_texture_dump' '" + folder + "' >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The dump holds what the XML builds, with the image's size read from its file (the XML says
// otherwise), and replaces a dump left from before instead of copying it.
TEST(TextureDumpTool, WritesTheCatalogueTheXmlBuildsOverAnOldDump)
{
    mvtest::CAppFolder folder;
    ASSERT_TRUE(folder.Enter());
    const mvtest::CTempDir& dir = folder.Dir();
    std::string png;
    ASSERT_TRUE(mvtools::EncodePng(mvtools::MakeTestPattern(64, 32), 64, 32, {}, png));
    dir.Write("textures/atlas.png", png);
    const std::string xml = dir.Write(
        "properties/resources.xml",
        "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"textures/atlas.png\" width=\"1\" "
        "height=\"1\"/></surfaces><group id=\"main\"><image id=\"t\" path=\"textures/atlas.png\"/></group>"
        "</resources>\n");
    // The stale file has to be overwritten, or the blob comparison below fails.
    dir.Write(CTextureCatalog::kDumpName, "an old dump");
    ASSERT_EQ(RunMakeTextureDump(dir.Path().string()), 0);

    CTextureCatalog dumped;
    ASSERT_TRUE(dumped.LoadDefault());
    EXPECT_FALSE(dumped.OwnsBlob());
    ASSERT_NE(dumped.FindEntry(mv::core::CFixedString("t")), nullptr);
    ASSERT_EQ(dumped.GetSurfaceCount(), 1u);
    EXPECT_EQ(dumped.GetSurface(0)->GetWidth(), 64);
    EXPECT_EQ(dumped.GetSurface(0)->GetHeight(), 32);
    // The reference blob is built from the same source bytes the tool read.
    const std::string source = mvtest::ReadFileBytes(xml);
    CTextureCatalog built;
    ASSERT_TRUE(built.BuildFromXml(source.data(), source.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dumped.GetBlob()), dumped.GetBlobSize()),
              std::string(reinterpret_cast<const char*>(built.GetBlob()), built.GetBlobSize()));
}

TEST(TextureDumpTool, FailsWithoutAFolderOrItsXml)
{
    mvtest::CTempDir dir;
    // First a folder that does not exist, then one that exists but has no
    // properties/resources.xml; after both runs no dump may exist.
    EXPECT_NE(RunMakeTextureDump((dir.Path() / "missing").string()), 0);
    EXPECT_NE(RunMakeTextureDump(dir.Path().string()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.File(CTextureCatalog::kDumpName)));
}

} // namespace
