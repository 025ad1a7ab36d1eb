/*
 * Converts between UTF-8 and UTF-16 by hand, one code point at a time: input is cut at its first
 * zero, decoded, and re-encoded, with U+FFFD for anything malformed. The "Ansi" forms are the
 * UTF-8 ones. The XML forms pass text through this round trip before escaping it byte by byte.
 */
#include "core/TextConversion.h"

#include <cstdio>

namespace mv::core
{

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

std::string UpToZero(const std::string& text)
{
    return text.substr(0, text.find('\0'));
}

std::u16string UpToZero(const std::u16string& text)
{
    return text.substr(0, text.find(u'\0'));
}

// Decodes one code point at text[i], advancing i; malformed sequences give U+FFFD and skip one byte.
char32_t DecodeUtf8(const std::string& text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // A lead byte of 110xxxxx, 1110xxxx or 11110xxx calls for one, two or three continuation bytes
    // and keeps 5, 4 or 3 payload bits. A stray continuation byte, or a lead of 0xF8 or above, is
    // rejected here.
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, cp = lead & 0x07;
    else
        return kReplacement;
    if (i + extra > text.size())
        return kReplacement;
    for (int k = 0; k < extra; ++k)
    {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (c & 0x3F);
    }
    // From here the whole sequence is consumed, so an overlong form, a surrogate or a value past
    // U+10FFFF becomes a single U+FFFD. For example C0 80 decodes to 0, which is below the
    // two-byte minimum of 0x80.
    i += extra;
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000)
        out += static_cast<char16_t>(cp);
    else
    {
        // U+1F600 minus 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten bits,
        // 0x200, give DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

std::u16string Utf8ToWide(const std::string& input)
{
    const std::string text = UpToZero(input);
    std::u16string out;
    // Each input byte yields at most one unit and a four-byte sequence yields two, so the output
    // never outgrows this reservation.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        AppendUtf16(out, DecodeUtf8(text, i));
    return out;
}

std::string WideToUtf8(const std::u16string& input)
{
    const std::u16string text = UpToZero(input);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t cp = text[i];
        // Only a high surrogate followed by a low one forms a pair: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. A lone half becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string AnsiToWide(const std::string& text)
{
    return Utf8ToWide(text);
}

std::string WideToAnsi(const std::u16string& text)
{
    return WideToUtf8(text);
}

std::string Utf8ToAnsi(const std::string& text)
{
    return WideToAnsi(Utf8ToWide(text));
}

std::string XmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // The unsigned cast keeps bytes of 0x80 and above, the parts of UTF-8 sequences, from
            // reading as negative and being escaped.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char code[8];
                snprintf(code, sizeof(code), "&#x%02X;", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += code;
            }
            else
                out += c;
        }
    }
    return out;
}

std::string WideToXmlUtf8(const std::u16string& text)
{
    return XmlEscape(WideToUtf8(text));
}

std::string AnsiToXmlUtf8(const std::string& text)
{
    return XmlEscape(WideToUtf8(AnsiToWide(text)));
}

} // namespace mv::core
