/*
 * Runs the make_clip_dump tool over an app folder that holds one clip XML and one particle XML. It
 * checks that the clip and particle libraries then load from dumps rather than building from XML,
 * and that both a second run over the same folder and a run on a missing folder exit nonzero.
 */
#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "tests/support/AppFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

int RunMakeClipDump(const std::string& folder)
{
    // Returns -1 when the tools folder is not in the environment; otherwise it returns
    // std::system's status, where 0 means success.
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    if (!tools)
        return -1;
    // Paths are wrapped in single quotes so spaces in them survive the shell. All output is
    // discarded.
    const std::string command =
        std::string("'") + tools + "/make_clip_dump' '" + folder + "' >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(ClipDumpTool, WritesTheDumpsOfTheXmlAndLeavesExistingDumpsAlone)
{
    mvtest::CAppFolder folder;
    ASSERT_TRUE(folder.Enter());
    const mvtest::CTempDir& dir = folder.Dir();
    dir.Write("clips/a.xml", "<?xml version=\"1.0\"?>\n<Clip id=\"a\" w=\"10\" h=\"10\">"
                             "<image id=\"i\" vis=\"true\"><kp t=\"0\"/><kp t=\"100\"/></image></Clip>\n");
    dir.Write("properties/particle.xml",
              "<?xml version=\"1.0\"?>\n<particles><particle id=\"p\" emission=\"3\"/>"
              "</particles>\n");
    ASSERT_EQ(RunMakeClipDump(dir.Path().string()), 0);

    // The libraries now read the dumps, with what the XML held.
    auto& clips = mv::misc::anim::ClipsLoader::Instance();
    auto& particles = mv::misc::anim::CParticleLibrary::Instance();
    clips.Load();
    particles.Load();
    // A library that did not build its data took it from the dump the tool just wrote.
    EXPECT_FALSE(clips.IsBuilt());
    EXPECT_FALSE(particles.IsOwned());
    EXPECT_NE(clips.Find("a"), nullptr);
    EXPECT_NE(particles.Find("p"), nullptr);
    // Instance() hands out one library per process, so this test's contents are dropped before the
    // folder goes away.
    clips.FreeData();
    particles.Release();

    // The dumps now exist, so a second run must fail.
    EXPECT_NE(RunMakeClipDump(dir.Path().string()), 0);
    EXPECT_NE(RunMakeClipDump((dir.Path() / "missing").string()), 0);
}

} // namespace
