/*
 * Checks the pixel-shader wrapper on a real video rig. A GLSL shader that outputs green is loaded,
 * a white quad is drawn through it over the window, and the centre pixel of the back buffer is
 * read. The test then releases and recreates all shaders, and drops and restores the renderer's
 * device objects, checking the shader handle and the drawn colour after each step. A second test
 * checks that failed loads log an error, release any earlier shader and leave a null handle.
 */
#include "graphics/PixelShader.h"

#include "core/Color.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "graphics/Renderer.h"
#include "tests/graphics/VideoRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using mv::graphics::CPixelShader;

namespace
{

// The shader ignores the quad's colour except for its alpha, so a white opaque quad must read back
// as 0xFF00FF00 wherever the shader is in use.
const char* const kGreen = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
out vec4 fragColor;
void main()
{
    fragColor = vec4(0.0, 1.0, 0.0, vDiffuse.a);
}
)";

// A white quad over the whole window, read back at its centre.
uint32_t DrawWhiteQuad(mv::graphics::CRenderer& renderer, CPixelShader* shader)
{
    // 0 never equals a colour the tests expect, so a frame that cannot begin fails the comparison.
    if (!renderer.BeginFrame())
        return 0;
    renderer.SetPixelShader(shader);
    renderer.FillQuad(mv::core::CQuad(0, 0, 160, 64), mv::core::CColor(0xFFFFFFFFu));
    // The shader is unset before the frame ends, so later draws through this renderer use no
    // shader unless one is set again.
    renderer.SetPixelShader(nullptr);
    renderer.EndFrame();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect());
    // The pixel at the middle row and column; for a 160 x 64 capture that is index 32 x 160 + 80 =
    // 5200.
    return pixels.empty() ? 0 : pixels[size_t(height / 2) * width + width / 2];
}

} // namespace

TEST(PixelShader, DrawsIsReleasedWithTheDeviceAndDrawsAgainOnANewOne)
{
    videotest::CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    rig.WriteFile("shaders/green.glsl", kGreen);
    CPixelShader shader;
    // A shader must be loaded before GetHandle gives anything but null.
    ASSERT_TRUE(shader.Load("shaders/green.glsl", "main", "ps_2_0"));
    ASSERT_NE(CPixelShader::GetHandle(&shader), nullptr);
    EXPECT_EQ(DrawWhiteQuad(rig.Renderer(), &shader), 0xFF00FF00u);

    CPixelShader::ReleaseAll();
    EXPECT_EQ(CPixelShader::GetHandle(&shader), nullptr);
    // With its device shader released, setting this object as the pixel shader leaves the quad
    // white.
    EXPECT_EQ(DrawWhiteQuad(rig.Renderer(), &shader), 0xFFFFFFFFu) << "without its device shader, no shader";
    CPixelShader::RecreateAll();
    EXPECT_EQ(DrawWhiteQuad(rig.Renderer(), &shader), 0xFF00FF00u);

    // The device goes with the renderer's objects and comes back with a new screen mode.
    rig.Renderer().ReleaseDeviceObjects(false);
    // Dropping the renderer's device objects also releases the shader's handle, and InitGraphics
    // brings it back without another Load.
    EXPECT_EQ(CPixelShader::GetHandle(&shader), nullptr);
    ASSERT_TRUE(rig.Renderer().InitGraphics());
    EXPECT_NE(CPixelShader::GetHandle(&shader), nullptr);
    EXPECT_EQ(DrawWhiteQuad(rig.Renderer(), &shader), 0xFF00FF00u);
}

TEST(PixelShader, FailuresAreLoggedAndLeaveNoShader)
{
    videotest::CVideoRig rig;
    ASSERT_TRUE(rig.IsValid());
    rig.WriteFile("shaders/green.glsl", kGreen);
    rig.WriteFile("shaders/broken.glsl", "#version 330 core\nvoid main() { undefined(); }\n");
    mvtest::CLogCapture log;
    CPixelShader shader;
    // Null entry and profile names are accepted for a valid source.
    ASSERT_TRUE(shader.Load("shaders/green.glsl", nullptr, nullptr));
    EXPECT_FALSE(shader.Load("shaders/broken.glsl", "main", "ps_2_0"));
    // A failed Load on an object that already held a shader leaves it with none.
    EXPECT_EQ(CPixelShader::GetHandle(&shader), nullptr) << "the second load released the first shader";
    EXPECT_NE(log.Text().find("LoadShader failed: "), std::string::npos) << log.Text();
    EXPECT_FALSE(shader.Load("shaders/missing.glsl", "main", "ps_2_0"));
    // The green shader compiles, but with an entry name other than main the load still fails.
    EXPECT_FALSE(shader.Load("shaders/green.glsl", "PixelMain", "ps_2_0"));
    // GetHandle accepts a null shader and returns null for it.
    EXPECT_EQ(CPixelShader::GetHandle(nullptr), nullptr);
}
