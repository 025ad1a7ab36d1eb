// Clips drawn on the OpenGL device headless and read back: placement, mirror and flip corner orders,
// colour, additive blending, rotation and the clip rectangle.

#include "anim/Clip.h"
#include "core/Color.h"
#include "tests/anim/AnimGlSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using animtest::kBlue;
using animtest::kGreen;
using animtest::kRed;
using animtest::kWhite;
using mv::core::CColor;
using mv::core::CPointF;
using mv::misc::anim::CClip;

constexpr uint32_t kSize = 32;
constexpr uint32_t kClear = 0xFF404040u;

// The "quad" texture on a 4 x 4 image centred in a 4 x 4 clip; "flipped" shows it with flip flags 3;
// "big" an 8 x 8 image that overhangs its clip's rectangle.
const std::vector<std::string> kClips = {
    R"(<Clip id="plain" x="0" y="0" w="4" h="4"><image id="q" i_id="quad" vis="true" p="2 2" py="-2 -2 2 -2 2 2 -2 2"/></Clip>)",
    R"(<Clip id="flipped" x="0" y="0" w="4" h="4"><image id="q" i_id="quad" vis="true" flip="3" p="2 2" py="-2 -2 2 -2 2 2 -2 2"/></Clip>)",
    R"(<Clip id="big" x="0" y="0" w="4" h="4"><image id="q" i_id="quad" vis="true" p="2 2" py="-4 -4 4 -4 4 4 -4 4"/></Clip>)",
};

struct SCase
{
    const char* what;
    const char* clip;
    std::function<void(CClip&)> place;
    // Pixels at the centres of the placed clip's quarters: top-left, top-right, bottom-left, bottom-right.
    uint32_t expected[4];
};

// A clip of size 8 x 8 at (10, 10) covers pixels 6..13: quarters at (7, 7), (12, 7), (7, 12), (12, 12).
void Place(CClip& clip)
{
    clip.SetPosition(CPointF(10, 10));
    clip.SetSize(CPointF(8, 8));
}

TEST(ClipDrawGl, PlacementFlipsColourBlendAndRotation)
{
    animtest::CGlData::Instance().LoadClips(kClips);
    animtest::CGlCanvas canvas(kSize, kSize);
    ASSERT_TRUE(canvas.IsValid());
    const uint32_t additiveRed = 0xFFFF4040u;
    const SCase cases[] = {
        {"placed", "plain", Place, {kRed, kGreen, kBlue, kWhite}},
        {"mirrored horizontally",
         "plain",
         [](CClip& c)
         {
             Place(c);
             c.AddMirrorFlags(1);
         },
         {kGreen, kRed, kWhite, kBlue}},
        {"mirrored vertically",
         "plain",
         [](CClip& c)
         {
             Place(c);
             c.AddMirrorFlags(2);
         },
         {kBlue, kWhite, kRed, kGreen}},
        {"object flipped both ways", "flipped", Place, {kWhite, kBlue, kGreen, kRed}},
        {"coloured",
         "plain",
         [](CClip& c)
         {
             Place(c);
             c.SetColor(CColor(0xFF808080u));
         },
         {0xFF800000u, 0xFF008000u, 0xFF000080u, 0xFF808080u}},
        {"additive",
         "plain",
         [](CClip& c)
         {
             Place(c);
             c.SetAdditiveBlend(true);
         },
         {additiveRed, 0xFF40FF40u, 0xFF4040FFu, kWhite}},
        {"turned a quarter",
         "plain",
         [](CClip& c)
         {
             Place(c);
             c.SetRotation(float(M_PI / 2));
         },
         {kBlue, kRed, kWhite, kGreen}},
    };
    for (const SCase& c : cases)
    {
        CClip clip;
        ASSERT_TRUE(clip.Load(c.clip, true)) << c.what;
        c.place(clip);
        mv::graphics::CRenderer& renderer = canvas.Renderer();
        // The first frame loads the texture on its draw; the second is read.
        for (int frame = 0; frame < 2; ++frame)
        {
            ASSERT_TRUE(renderer.BeginFrame());
            renderer.Clear(CColor(kClear));
            clip.Draw(renderer);
            ASSERT_TRUE(renderer.EndFrame());
        }
        const std::vector<uint32_t> frame = canvas.Frame();
        const uint32_t points[4][2] = {{7, 7}, {12, 7}, {7, 12}, {12, 12}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(animtest::Near(canvas.Pixel(frame, points[i][0], points[i][1]), c.expected[i]))
                << c.what << " quarter " << i << ": " << std::hex
                << canvas.Pixel(frame, points[i][0], points[i][1]);
        // Nothing outside the placed clip.
        EXPECT_EQ(canvas.Pixel(frame, 3, 3), kClear) << c.what;
        EXPECT_EQ(canvas.Pixel(frame, 16, 16), kClear) << c.what;
    }
}

TEST(ClipDrawGl, ClipRectangleCutsWhatOverhangs)
{
    animtest::CGlData::Instance().LoadClips(kClips);
    animtest::CGlCanvas canvas(kSize, kSize);
    ASSERT_TRUE(canvas.IsValid());
    CClip clip;
    ASSERT_TRUE(clip.Load("big", true));
    Place(clip);
    mv::graphics::CRenderer& renderer = canvas.Renderer();
    for (int frame = 0; frame < 2; ++frame)
    {
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear(CColor(kClear));
        clip.Draw(renderer);
        ASSERT_TRUE(renderer.EndFrame());
    }
    const std::vector<uint32_t> frame = canvas.Frame();
    // The 8 x 8 image covers design units 2..18 scaled twice; the clip keeps its rectangle, 6..13.
    for (uint32_t x = 0; x < kSize; ++x)
    {
        const bool inside = x >= 6 && x < 14;
        EXPECT_EQ(canvas.Pixel(frame, x, 9) != kClear, inside) << "x " << x;
        EXPECT_EQ(canvas.Pixel(frame, 9, x) != kClear, inside) << "y " << x;
    }
}

} // namespace
