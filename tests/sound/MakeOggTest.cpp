/*
 * Runs the make_ogg tool as a child process to write Ogg Vorbis tones into a temporary folder,
 * then reads them back through COggVorbisStream from an in-memory file set. The test needs a zero
 * exit status for good arguments and a nonzero one for bad arguments. It then checks that the
 * stereo file opens with its rate and length and that the six-channel file is refused.
 */
#include "sound/OggVorbisStream.h"

#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using mv::sound::COggVorbisStream;

// Runs make_ogg from the build's tool folder; returns its exit status.
int RunMakeOgg(const std::string& arguments)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    // Without the folder variable the helper returns -1, so the ASSERT_EQ against 0 fails instead
    // of running a tool from an unknown place.
    if (!tools)
        return -1;
    // Quotes keep spaces in the tool path from splitting the command, and stderr is dropped so
    // refused arguments print nothing.
    const std::string command = std::string("'") + tools + "/make_ogg' " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

TEST(MakeOgg, WritesTonesTheDecoderReadsAndRefuses)
{
    mvtest::CTempDir dir;
    const std::string stereo = dir.File("stereo.ogg");
    const std::string surround = dir.File("surround.ogg");
    ASSERT_EQ(RunMakeOgg("'" + stereo + "' --channels 2 --seconds 0.5 --frequency 1000 --rate 22050"), 0);
    ASSERT_EQ(RunMakeOgg("'" + surround + "' --channels 6 --seconds 0.1"), 0);
    EXPECT_NE(RunMakeOgg("'" + stereo + "' --channels 0"), 0);
    // No output path is given here.
    EXPECT_NE(RunMakeOgg("--seconds 1"), 0);

    mvtest::CSoundFiles files;
    files.Add("stereo.ogg", mvtest::ReadFileBytes(stereo));
    files.Add("surround.ogg", mvtest::ReadFileBytes(surround));
    COggVorbisStream stream(8192);
    ASSERT_TRUE(stream.Open("stereo.ogg"));
    EXPECT_TRUE(stream.IsStereo());
    EXPECT_EQ(stream.GetSampleRate(), 22050);
    EXPECT_DOUBLE_EQ(stream.GetDuration(), 0.5);
    // The tool writes six channels, but Open refuses them.
    EXPECT_FALSE(stream.Open("surround.ogg"));
}

} // namespace
