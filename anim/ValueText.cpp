/*
 * Turns attribute text from the clip and particle files into floats, integers, booleans, colours,
 * points, quads and rectangles. The multi-value readers first fill a buffer with the value's
 * current fields. ReadFloats then overwrites as many of them as parse, and the value is rebuilt
 * from the buffer, so a short or empty text leaves the trailing fields as they were.
 */
#include "anim/ValueText.h"

#include "core/Color.h"
#include "core/NumberParse.h"
#include "core/Quad.h"
#include "core/RectF.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mv::misc::anim
{

namespace
{

// Clamps a double into float range, so an overflowing value, such as the HUGE_VAL strtod returns
// on overflow, becomes the largest float of its sign instead of infinity.
float ToFloat(double value)
{
    if (value > double(FLT_MAX))
        return FLT_MAX;
    if (value < -double(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(value);
}

} // namespace

bool NameIs(const char* name, size_t length, const char* expected)
{
    // The lengths are compared first, so memcmp never reads past the end of expected.
    return std::strlen(expected) == length && std::memcmp(name, expected, length) == 0;
}

float ReadFloat(const char* text)
{
    return ToFloat(mv::core::ParseFloat(text));
}

int32_t ReadInt(const char* text)
{
    return mv::core::ParseInt(text);
}

int ReadFloats(const char* text, float* out, int count)
{
    int read = 0;
    while (read < count)
    {
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        // strtod skips leading white space; an end pointer that has not moved means no number
        // starts here. With "1 2 x" and count 3 the loop reads 2 values and stops.
        if (end == text)
            break;
        out[read++] = ToFloat(value);
        text = end;
    }
    return read;
}

void ReadPoint(const char* text, mv::core::CPointF& point)
{
    float values[2] = {point.x, point.y};
    ReadFloats(text, values, 2);
    point = mv::core::CPointF(values[0], values[1]);
}

void ReadQuad(const char* text, mv::core::CQuad& quad)
{
    float values[8];
    for (int i = 0; i < 4; ++i)
    {
        values[2 * i] = quad.corners[i].x;
        values[2 * i + 1] = quad.corners[i].y;
    }
    ReadFloats(text, values, 8);
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = mv::core::CPointF(values[2 * i], values[2 * i + 1]);
}

void ReadRect(const char* text, mv::core::CRectF& rect)
{
    float values[4] = {rect.x, rect.y, rect.width, rect.height};
    ReadFloats(text, values, 4);
    rect = mv::core::CRectF(values[0], values[1], values[2], values[3]);
}

bool ReadBool(const char* text)
{
    return std::strcmp(text, "true") == 0;
}

mv::core::CColor ReadColor(const char* text)
{
    // The cast keeps the bits, so "-1" gives the colour 0xFFFFFFFF.
    return mv::core::CColor(static_cast<uint32_t>(ReadInt(text)));
}

} // namespace mv::misc::anim
