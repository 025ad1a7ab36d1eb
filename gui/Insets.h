#pragma once

#include <cstdint>

namespace mv::gui
{

// Whole-pixel frame margins as the game keeps them. Stored left, right, top, bottom; note that the
// constructor takes them in the order left, top, right, bottom.
class CInsets
{
public:
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    CInsets() = default;
    CInsets(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), right(r), top(t), bottom(b) {}

    bool operator==(const CInsets&) const = default;
};

// The space a widget or a layout box keeps free inside its edges, in design units.
class CInsetsF
{
public:
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    CInsetsF() = default;
    CInsetsF(float l, float t, float r, float b) : left(l), right(r), top(t), bottom(b) {}

    bool operator==(const CInsetsF&) const = default;
};

} // namespace mv::gui
