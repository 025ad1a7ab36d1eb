/*
 * Classifies UTF-16 code units with the C library's wide character functions against one C.UTF-8
 * locale made on first use. When that locale cannot be made, fixed ASCII rules are used instead.
 */
#include "platform/CharClass.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace plat
{

namespace
{

// The built-in UTF-8 locale, made once and kept for the process; null when the C library has none.
locale_t Classes()
{
    // The function-local static is initialised once, thread-safely, on first use, and is never
    // freed.
    static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return classes;
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xE000;
}

bool IsAsciiAlphanumeric(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

} // namespace

bool IsAlphanumeric(char16_t unit)
{
    if (IsSurrogate(unit))
        return false;
    if (Classes() == static_cast<locale_t>(nullptr))
        return IsAsciiAlphanumeric(unit);
    return iswalnum_l(static_cast<wint_t>(unit), Classes()) != 0;
}

bool IsPunctuation(char16_t unit)
{
    if (IsSurrogate(unit))
        return false;
    // ASCII fallback: printable units below 0x80 that are neither space nor alphanumeric, so '!'
    // counts while ' ' and DEL do not.
    if (Classes() == static_cast<locale_t>(nullptr))
        return unit < 0x80 && unit > u' ' && unit != 0x7F && !IsAsciiAlphanumeric(unit);
    return iswpunct_l(static_cast<wint_t>(unit), Classes()) != 0;
}

bool IsSpace(char16_t unit)
{
    if (IsSurrogate(unit))
        return false;
    if (Classes() == static_cast<locale_t>(nullptr))
        return unit == u' ' || (unit >= 0x09 && unit <= 0x0D);
    return iswspace_l(static_cast<wint_t>(unit), Classes()) != 0;
}

} // namespace plat
