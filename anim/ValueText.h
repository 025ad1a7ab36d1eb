#pragma once

#include <cstddef>
#include <cstdint>

namespace mv::core
{
class CColor;
class CPointF;
class CQuad;
class CRectF;
} // namespace mv::core

namespace mv::misc::anim
{

// Attribute values of the clip and particle files, read with the engine's C-locale parsers.
// Numbers beyond the float range become the largest float of their sign; integers saturate at the
// 32-bit limits.

// Exact, case-sensitive comparison of a name that is not zero-terminated.
bool NameIs(const char* name, size_t length, const char* expected);

float ReadFloat(const char* text);
int32_t ReadInt(const char* text);
// Up to `count` numbers separated by white space; stops at the first text that is no number and
// returns how many were read (the rest of `out` keeps its values).
int ReadFloats(const char* text, float* out, int count);
// "x y", "x0 y0 ... x3 y3" and "x y width height"; fields without a number keep their values.
void ReadPoint(const char* text, mv::core::CPointF& point);
void ReadQuad(const char* text, mv::core::CQuad& quad);
void ReadRect(const char* text, mv::core::CRectF& rect);
// True only for the text "true".
bool ReadBool(const char* text);
// An integer whose 32 bits are 0xAARRGGBB.
mv::core::CColor ReadColor(const char* text);

} // namespace mv::misc::anim
