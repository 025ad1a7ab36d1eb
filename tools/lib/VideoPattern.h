#pragma once

#include <cstddef>
#include <cstdint>

namespace mvtools
{

// The frames a video writer makes: `frames` pattern frames of width x height at `fps` per second,
// a key frame every `keyInterval` frames (the first always).
struct SVideoRecipe
{
    uint32_t width = 64;
    uint32_t height = 48;
    uint32_t fps = 25;
    uint32_t frames = 25;
    uint32_t keyInterval = 10;
    // An alpha companion: luma levels instead of colour codes.
    bool alpha = false;
    bool busy = false;
    // A painted film scene (CFilmPattern) instead of the codes; 0 for the codes.
    uint32_t film = 0;
};

// What the video writers put into each frame, and how a test recognises it again. Frame i is one
// flat colour (its code: three 3-bit digits of i spread over red, green and blue), or, for an alpha
// companion video, one flat luma level whose alpha cycles through eight steps. A busy frame adds a
// moving texture over the code colour, except in its top-left 16 x 16 pixels, so that decoders do
// real work (benchmarks) and encoders find reasons for hidden reference frames.
class CVideoPattern
{
public:
    static constexpr uint32_t kCodeCount = 512;

    // 0xFFRRGGBB of frame i's code (i taken modulo kCodeCount).
    static uint32_t CodeColor(uint32_t index);
    // The luma level of frame i of an alpha companion video, and the alpha byte it converts to.
    static uint8_t AlphaLuma(uint32_t index);
    static uint8_t CodeAlpha(uint32_t index);
    // The code index (below `count`) whose colour lies nearest the pixel's red, green and blue, or -1
    // when even the nearest differs by more than `tolerance` in a channel.
    static int FindCode(uint32_t argb, uint32_t count, int tolerance = 12);

    // Fills planar 4:2:0 planes (chroma planes of half the size, rounded up) for frame i.
    static void Fill(uint32_t index, bool alpha, bool busy, uint32_t width, uint32_t height, uint8_t* y,
                     int yStride, uint8_t* u, uint8_t* v, int uvStride);
    // Frame i of what the recipe asks for: its film scene, else the codes.
    static void FillFrame(const SVideoRecipe& recipe, uint32_t index, uint8_t* y, int yStride, uint8_t* u,
                          uint8_t* v, int uvStride);
};

} // namespace mvtools
