#pragma once

#include <cstdint>

namespace mv::graphics
{

// The vertex of every draw, laid out as the device's pre-transformed format (32 bytes). x and y are
// design units while a draw builds the vertex and window pixels once the draw context has transformed it.
struct Vertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFFu; // 0xAARRGGBB
    uint32_t specular = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex) == 32, "the device reads vertices of 32 bytes");

} // namespace mv::graphics
