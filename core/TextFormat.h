#pragma once

#include <cstdarg>
#include <cstddef>

namespace mv::core
{

class CColor;
class CPoint;
class CPointF;
class CQuad;
class CRectF;

// Number to text. Each returns the one shared number buffer (main thread only): use or copy the
// result before the next call.
const char* IntToString(int value);
const char* UIntToString(unsigned value);
const char* BoolToString(bool value);
const char* FloatToString(float value);
const char* Float4ToString(float a, float b, float c, float d);
const char* Point16ToString(short x, short y);
const char* PointFToString(const CPointF& point);
const char* PointToString(const CPoint& point);
// x, y, width, height.
const char* RectFToString(const CRectF& rect);
// x and y of the four corners in order.
const char* QuadToString(const CQuad& quad);
// The 0xAARRGGBB value as a signed number: opaque white is "-1".
const char* ColorToString(const CColor& color);

// Three decimals for a value with a fractional part, none for a whole number.
int FloatPrecision(float value);

// The engine's bounded printf for UTF-16 text: "%s" takes a zero-terminated char16_t string,
// "%i"/"%d" a 32-bit int (width, "0" padding), "%f" a double; other conversions write nothing but
// their letter. Writes at most capacity - 1 characters and always a terminating zero; returns the
// number of characters written.
size_t FormatWide(char16_t* out, size_t capacity, const char16_t* format, ...);
size_t FormatWideV(char16_t* out, size_t capacity, const char16_t* format, va_list args);

} // namespace mv::core
