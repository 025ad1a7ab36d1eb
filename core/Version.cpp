/*
 * Supplies a constant UTF-16 banner; nothing in it is computed at run time.
 */
#include "core/Version.h"

namespace mv::diag
{

std::u16string GetVersionString()
{
    return u"Miravolt Framework Library 1.4.2:14138 (stable, branches)";
}

} // namespace mv::diag
