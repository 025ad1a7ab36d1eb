/*
 * Turns numbers, points, rectangles, quads and colours into text in one shared static buffer, and
 * implements a small printf for UTF-16. FormatWideV walks the format, parses each conversion's
 * flag, width and precision, and writes through a CWideOut that drops whatever exceeds the
 * capacity. Only "%f" goes to snprintf, with its whole specification copied as narrow text.
 */
#include "core/TextFormat.h"

#include "core/Color.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "core/RectF.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace mv::core
{

namespace
{

char g_NumberBuffer[256];

// Appends to a bounded output, dropping what does not fit.
class CWideOut
{
public:
    // One unit of the capacity is held back so that Finish can always write the terminating zero.
    // A capacity of 0 would wrap this limit, which is why FormatWideV returns before building one.
    CWideOut(char16_t* out, size_t capacity) : m_Out(out), m_Limit(capacity - 1) {}

    void Put(char16_t c)
    {
        if (m_Used < m_Limit)
            m_Out[m_Used++] = c;
    }
    void PutPadded(const std::u16string& text, size_t width, char16_t pad)
    {
        // Padding goes before the text, so the text is right-aligned: "7" at width 3 becomes "
        // 7".
        for (size_t n = text.size(); n < width; ++n)
            Put(pad);
        for (const char16_t c : text)
            Put(c);
    }
    size_t Finish()
    {
        m_Out[m_Used] = 0;
        return m_Used;
    }

private:
    char16_t* m_Out;
    size_t m_Limit;
    size_t m_Used = 0;
};

std::u16string Widen(const char* text)
{
    std::u16string out;
    // Each byte becomes one unit unchanged, which is correct for the ASCII digits and signs that
    // to_string and snprintf produce.
    for (; *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

size_t ReadNumber(const char16_t*& p)
{
    size_t value = 0;
    while (*p >= u'0' && *p <= u'9')
        value = value * 10 + static_cast<size_t>(*p++ - u'0');
    return value;
}

void PutInteger(CWideOut& out, int value, size_t width, bool zeroPad)
{
    // The value is widened so that negating the smallest int does not overflow.
    const long long wide = value;
    std::u16string digits = Widen(std::to_string(wide < 0 ? -wide : wide).c_str());
    if (zeroPad)
    {
        if (wide < 0)
            out.Put(u'-');
        // The sign takes one place of the width: -5 at width 4 gives "-" then "005", so "-005".
        // Without zero padding the result is "  -5".
        out.PutPadded(digits, wide < 0 && width > 0 ? width - 1 : width, u'0');
        return;
    }
    if (wide < 0)
        digits.insert(digits.begin(), u'-');
    out.PutPadded(digits, width, u' ');
}

void PutFloat(CWideOut& out, const char16_t* start, const char16_t* end, double value)
{
    std::string conversion;
    // Copies the conversion from '%' through 'f', so snprintf applies width and precision itself:
    // "%8.2f" with 3.14159 gives "    3.14". Its output stops at 31 characters.
    for (const char16_t* p = start; p <= end; ++p)
        conversion += static_cast<char>(*p);
    char text[32];
    snprintf(text, sizeof(text), conversion.c_str(), value);
    out.PutPadded(Widen(text), 0, u' ');
}

} // namespace

int FloatPrecision(float value)
{
    // std::trunc rather than an integer cast, which is undefined beyond the integer's range.
    const float fraction = (value - std::trunc(value)) * 1000.0f;
    // For example, 2.5 leaves 500 and gets three decimals, "2.500", while 4.0 leaves 0 and prints
    // "4". 1.0001 leaves about 0.1, which is still non-zero, so it prints "1.000".
    return fraction != 0.0f ? 3 : 0;
}

const char* IntToString(int value)
{
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%d", value);
    return g_NumberBuffer;
}

const char* UIntToString(unsigned value)
{
    // Values above INT_MAX come out negative: 4294967295 prints as "-1".
    return IntToString(static_cast<int>(value));
}

const char* BoolToString(bool value)
{
    return value ? "true" : "false";
}

const char* FloatToString(float value)
{
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%.*f", FloatPrecision(value), static_cast<double>(value));
    return g_NumberBuffer;
}

const char* Float4ToString(float a, float b, float c, float d)
{
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%.*f %.*f %.*f %.*f", FloatPrecision(a), double(a),
             FloatPrecision(b), double(b), FloatPrecision(c), double(c), FloatPrecision(d), double(d));
    return g_NumberBuffer;
}

const char* Point16ToString(short x, short y)
{
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%i %i", x, y);
    return g_NumberBuffer;
}

const char* PointFToString(const CPointF& point)
{
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%.*f %.*f", FloatPrecision(point.x), double(point.x),
             FloatPrecision(point.y), double(point.y));
    return g_NumberBuffer;
}

const char* PointToString(const CPoint& point)
{
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%i %i", point.x, point.y);
    return g_NumberBuffer;
}

const char* RectFToString(const CRectF& rect)
{
    return Float4ToString(rect.x, rect.y, rect.width, rect.height);
}

const char* QuadToString(const CQuad& quad)
{
    const CPointF* c = quad.corners;
    snprintf(g_NumberBuffer, sizeof(g_NumberBuffer), "%.*f %.*f %.*f %.*f %.*f %.*f %.*f %.*f",
             FloatPrecision(c[0].x), double(c[0].x), FloatPrecision(c[0].y), double(c[0].y),
             FloatPrecision(c[1].x), double(c[1].x), FloatPrecision(c[1].y), double(c[1].y),
             FloatPrecision(c[2].x), double(c[2].x), FloatPrecision(c[2].y), double(c[2].y),
             FloatPrecision(c[3].x), double(c[3].x), FloatPrecision(c[3].y), double(c[3].y));
    return g_NumberBuffer;
}

const char* ColorToString(const CColor& color)
{
    return IntToString(static_cast<int>(color.ToARGB()));
}

size_t FormatWide(char16_t* out, size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t written = FormatWideV(out, capacity, format, args);
    va_end(args);
    return written;
}

size_t FormatWideV(char16_t* out, size_t capacity, const char16_t* format, va_list args)
{
    if (capacity == 0)
        return 0;
    CWideOut result(out, capacity);
    for (const char16_t* p = format; *p; ++p)
    {
        if (*p != u'%')
        {
            result.Put(*p);
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%')
        {
            result.Put(u'%');
            continue;
        }
        // The only flag recognised is a leading '0'. The precision after '.' is skipped here and
        // matters only to "%f", which receives it in its copied specification. An 'l' as in "%ld"
        // is dropped.
        const bool zeroPad = *p == u'0';
        if (zeroPad)
            ++p;
        const size_t width = ReadNumber(p);
        if (*p == u'.')
        {
            ++p;
            ReadNumber(p);
        }
        if (*p == u'l')
            ++p;
        // A format that ends inside a conversion, such as a trailing "%", stops the output there.
        if (*p == 0)
            break;
        switch (*p)
        {
        case u's': {
            const char16_t* text = va_arg(args, const char16_t*);
            result.PutPadded(text ? std::u16string(text) : std::u16string(), width, u' ');
            break;
        }
        case u'i':
        case u'd': PutInteger(result, va_arg(args, int), width, zeroPad); break;
        case u'f': PutFloat(result, start, p, va_arg(args, double)); break;
        // An unknown conversion takes no argument from the list, so the caller must not pass one
        // for it.
        default: result.Put(*p); break;
        }
    }
    return result.Finish();
}

} // namespace mv::core
