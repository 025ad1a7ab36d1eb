/*
 * Runs the image tool programs through the shell and checks what they write with the library
 * readers. A 9 x 5 PNG made by make_test_image must decode to exactly the pixels of
 * MakeTestPattern. The PVR that make_pvr builds from it must hold the same bytes with format 1. A
 * JPEG's header must report its size, and a GIF path with no further arguments must make the tool
 * fail. ToolsDir finds the programs and RunTool quotes their path.
 */
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "graphics/PvrReader.h"
#include "tools/lib/ImageEncoder.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

// The tool programs are built beside the test executables when the environment does not say.
std::string ToolsDir()
{
    if (const char* dir = std::getenv("MV_TEST_TOOLS_DIR"))
        return dir;
    std::error_code error;
    // /proc/self/exe names the running test executable, so its parent folder is where the tools
    // are looked for.
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

int RunTool(const std::string& commandLine)
{
    // This opening quote pairs with the quote each caller writes right after the tool name, so a
    // tools folder with spaces stays one argument.
    std::string command = "\"";
    command.append(ToolsDir()).append("/").append(commandLine);
    return std::system(command.c_str());
}

TEST(ImageTools, TestImagesAndPvrFilesCarryThePatternPixels)
{
    mvtest::CTempDir dir;
    const std::string png = dir.File("pattern.png");
    const std::string pvr = dir.File("pattern.pvrlzo");
    ASSERT_EQ(RunTool("make_test_image\" \"" + png + "\" 9 5 rgba 16 interlaced"), 0);
    ASSERT_EQ(RunTool("make_pvr\" \"" + png + "\" \"" + pvr + "\""), 0);

    mv::misc::imagelib::ImageData image;
    ASSERT_TRUE(mv::misc::imagelib::LoadImage(png.c_str(), image));
    const mvtools::Pixels expected = mvtools::MakeTestPattern(9, 5);
    ASSERT_EQ(image.m_Width, 9u);
    ASSERT_EQ(image.m_Height, 5u);
    // Each pattern pixel is compared as 4 bytes, so the decoded image must be 4 bytes per pixel in
    // the same order as the pattern.
    EXPECT_EQ(std::memcmp(image.m_Pixels.get(), expected.data(), expected.size() * 4), 0);

    mv::graphics::PvrLevel level;
    ASSERT_TRUE(mv::graphics::CPvrReader::Load(pvr.c_str(), level));
    // Format 1 is the code the reader gives for pixel type 0x05, whose 4-byte pixels let the PVR
    // data be compared byte for byte with the pattern.
    EXPECT_EQ(level.m_Format, 1);
    ASSERT_EQ(level.m_Data.size(), expected.size() * 4);
    EXPECT_EQ(std::memcmp(level.m_Data.data(), expected.data(), level.m_Data.size()), 0);

    const std::string jpg = dir.File("pattern.jpg");
    ASSERT_EQ(RunTool("make_test_image\" \"" + jpg + "\" 33 17 grey 80"), 0);
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(mv::misc::imagelib::ReadImageInfo(jpg.c_str(), w, h));
    EXPECT_EQ(w, 33u);
    EXPECT_EQ(h, 17u);
    // A nonzero exit status is all the test asks for here.
    EXPECT_NE(RunTool("make_test_image\" \"" + dir.File("x.gif") + "\" 4 4"), 0);
}

} // namespace
