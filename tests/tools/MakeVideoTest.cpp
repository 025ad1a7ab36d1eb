/*
 * Runs make_video through the shell with good and bad argument lists, then opens its WebM and
 * Theora outputs with the engine's own readers to check their size and length; a second test
 * compares the EBML writer's bytes with an expected buffer.
 */
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/WebMStream.h"
#include "tests/support/TempDir.h"
#include "tools/lib/EbmlWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// The shell's status, or -1 when MV_TEST_TOOLS_DIR is unset so that every check expecting 0 fails;
// the tool's error output is discarded.
int RunMakeVideo(const std::string& arguments)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    if (!tools)
        return -1;
    const std::string command = std::string("'") + tools + "/make_video' " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

// The pointer is valid only while `text` lives, so callers keep the string in a local for as long
// as a reader uses it.
const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

} // namespace

TEST(MakeVideo, WritesVideosThePlayersOpenAndRefusesBadArguments)
{
    mvtest::CTempDir dir;
    const std::string webm = dir.File("clip.webm"), theora = dir.File("clip.ogv"), cut = dir.File("cut.webm");
    ASSERT_EQ(RunMakeVideo("'" + webm + "' --width 32 --height 16 --fps 10 --frames 5 --alpha"), 0);
    ASSERT_EQ(RunMakeVideo("'" + theora + "' --width 32 --height 16 --frames 5"), 0);
    ASSERT_EQ(RunMakeVideo("'" + cut + "' --frames 3 --truncate 100"), 0);
    EXPECT_NE(RunMakeVideo("'" + webm + "' --width"), 0);
    EXPECT_NE(RunMakeVideo("'" + webm + "' --frames 0"), 0);
    EXPECT_NE(RunMakeVideo("--colour 3"), 0);

    const std::string webmBytes = mvtest::ReadFileBytes(webm);
    mv::graphics::CWebMStream stream;
    ASSERT_TRUE(stream.OpenMemory(Bytes(webmBytes), int64_t(webmBytes.size())));
    EXPECT_EQ(stream.GetWidth(), 32u);
    EXPECT_EQ(stream.GetHeight(), 16u);
    // Five frames at ten frames a second make 500 milliseconds.
    EXPECT_EQ(stream.GetDuration(), 500);

    const std::string theoraBytes = mvtest::ReadFileBytes(theora);
    mv::graphics::CTheoraStreamPart part;
    ASSERT_TRUE(part.LoadMemory(Bytes(theoraBytes), uint32_t(theoraBytes.size())));
    part.StartDecoder();
    EXPECT_EQ(part.MeasureDuration(), 200u);
    EXPECT_EQ(part.GetWidth(), 32u);

    EXPECT_EQ(mvtest::ReadFileBytes(cut).size(), 100u);
}

TEST(EbmlWriter, WritesIdsSizesAndNumbersBigEndian)
{
    mvtools::CEbmlWriter ebml;
    ebml.Open(0x1A45DFA3);
    ebml.UInt(0x4286, 1);
    ebml.UInt(0xD7, 0x1234);
    ebml.String(0x4282, "webm");
    ebml.Close();
    ASSERT_TRUE(ebml.IsBalanced());
    // The length is passed because the bytes hold zeros at which a plain C string would stop; it
    // adds the header's four id and eight size bytes to the three children.
    const std::string expected("\x1A\x45\xDF\xA3"
                               "\x01\x00\x00\x00\x00\x00\x00\x0F"
                               "\x42\x86\x81\x01"
                               "\xD7\x82\x12\x34"
                               "\x42\x82\x84webm",
                               4 + 8 + 4 + 4 + 7);
    EXPECT_EQ(ebml.Bytes(), expected);
}
