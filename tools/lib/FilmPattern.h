#pragma once

#include <cstdint>

namespace mvtools
{

// Painted frames for the demo game's films: a landscape whose light changes as the film runs, in
// place of the test codes. Scene 1 is a dawn over hills (the main menu's intro), scene 2 a house at
// night whose window lights up, scene 3 the same house at sunrise, scene 4 a boat crossing a lake by
// day. The ground's colour is the same in every frame of a scene, so that a test can recognise the
// film from below the horizon.
class CFilmPattern
{
public:
    static constexpr uint32_t kSceneCount = 4;

    // 0xFFRRGGBB of the ground of a scene (1..kSceneCount).
    static uint32_t GroundColor(uint32_t scene);
    // The horizon line as a share of the height: every pixel below 0.8 of the height is ground.
    static constexpr float kGroundLine = 0.8f;

    // Fills planar 4:2:0 planes (chroma planes of half the size, rounded up) with frame `index` of
    // `frames` of the scene.
    static void Fill(uint32_t scene, uint32_t index, uint32_t frames, uint32_t width, uint32_t height,
                     uint8_t* y, int yStride, uint8_t* u, uint8_t* v, int uvStride);
};

} // namespace mvtools
