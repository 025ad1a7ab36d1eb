#pragma once

#include <string>

namespace mv::core
{

// Conversions between the program's encodings. Narrow texts (file names, the "ANSI" texts of the
// data) are UTF-8 on this platform; wide texts are UTF-16. Each takes its input up to the first
// zero character. Malformed input becomes U+FFFD rather than failing.
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);
std::u16string AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::u16string& text);
std::string Utf8ToAnsi(const std::string& text);

// XML escaping of a byte string: & < > " ' and bytes below 0x20 ("&#x0A;"); others unchanged.
std::string XmlEscape(const std::string& text);
std::string WideToXmlUtf8(const std::u16string& text);
std::string AnsiToXmlUtf8(const std::string& text);

// Appends one code point as UTF-8 / UTF-16.
void AppendUtf8(std::string& out, char32_t codePoint);
void AppendUtf16(std::u16string& out, char32_t codePoint);

} // namespace mv::core
