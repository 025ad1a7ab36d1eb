/*
 * Converts between the UTF-16 text callers use and the UTF-8 the clipboard table carries, with
 * SDL's clipboard calls as the table's default. GetClipboardText reads through the table and
 * decodes. SetClipboardText cuts at the first zero unit and encodes. Decoding walks one code point
 * at a time and turns each malformed byte run into U+FFFD; encoding writes one to four bytes per
 * code point.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

#include <cstdint>

namespace plat
{

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

bool SdlGetText(std::string& utf8)
{
    // SDL_GetClipboardText is called only when text is present; its buffer is copied, then
    // released with SDL_free.
    if (!SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return false;
    utf8 = text;
    SDL_free(text);
    return true;
}

bool SdlSetText(const std::string& utf8)
{
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

constexpr SClipboardFunctions kSdlClipboardFunctions = {SdlGetText, SdlSetText};
// The live table: ClipboardFunctions hands out a reference so entries can be replaced, and
// ResetClipboardFunctions copies the constant back.
SClipboardFunctions g_ClipboardFunctions = kSdlClipboardFunctions;

// The code point starting at `i`, which moves past it; a malformed sequence gives one
// replacement character for its first byte.
char32_t DecodeUtf8(const std::string& text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = -1;
    // Leads 0x80 to 0xC1 (continuation bytes and overlong two-byte starts) and 0xF5 upward keep -1
    // and are rejected.
    if (lead >= 0xC2 && lead < 0xE0)
        extra = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
        extra = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
        extra = 3;
    if (extra < 0 || i + static_cast<size_t>(extra) > text.size())
        return kReplacement;
    // The mask keeps the lead's payload bits: for the three-byte lead 0xE2, 0x3F >> 2 = 0x0F
    // leaves 0x2.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k)
    {
        const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (next & 0x3F);
    }
    // Moves past the continuations only once all are checked; after a bad continuation only the
    // lead was consumed, so the following byte is decoded anew.
    i += static_cast<size_t>(extra);
    // Two-byte overlongs are already excluded by the 0xC2 lower bound on the lead.
    const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return kReplacement;
    return code;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

SClipboardFunctions& ClipboardFunctions()
{
    return g_ClipboardFunctions;
}

void ResetClipboardFunctions()
{
    g_ClipboardFunctions = kSdlClipboardFunctions;
}

std::u16string Utf8ToUtf16(const std::string& utf8)
{
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size())
    {
        char32_t code = DecodeUtf8(utf8, i);
        if (code >= 0x10000)
        {
            code -= 0x10000;
            // Surrogate pair: for U+1F600, code - 0x10000 = 0xF600 gives 0xD83D, then 0xDE00.
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16)
{
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i)
    {
        const char16_t unit = utf16[i];
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1]))
        {
            AppendUtf8(out,
                       0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        }
        else
        {
            AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

bool GetClipboardText(std::u16string& text)
{
    text.clear();
    std::string utf8;
    if (!g_ClipboardFunctions.getText(utf8))
        return false;
    text = Utf8ToUtf16(utf8);
    return true;
}

bool SetClipboardText(const std::u16string& text)
{
    return g_ClipboardFunctions.setText(Utf16ToUtf8(text.substr(0, text.find(u'\0'))));
}

} // namespace plat
