#pragma once

#include <string>

namespace plat
{

// The system clipboard's text. The calls go through this table so that tests can put their own in
// place (ResetClipboardFunctions puts SDL's back). Texts are UTF-8 here.
struct SClipboardFunctions
{
    // False when the clipboard holds no text or cannot be read.
    bool (*getText)(std::string& utf8);
    bool (*setText)(const std::string& utf8);
};

SClipboardFunctions& ClipboardFunctions();
void ResetClipboardFunctions();

// UTF-16 over the table: the output is emptied first; false when nothing could be read.
bool GetClipboardText(std::u16string& text);
// The text up to its first zero unit; false when it could not be placed.
bool SetClipboardText(const std::u16string& text);

// UTF-8 and UTF-16 of each other; malformed input becomes U+FFFD, and a lone surrogate half
// is written as U+FFFD too.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

} // namespace plat
