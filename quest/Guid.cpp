/*
 * Packs a guid text into 64 bits, one 6-bit character code at a time.
 */
#include "quest/Guid.h"

namespace qe
{

namespace
{

uint64_t CharCode(char c)
{
    if (c >= '0' && c <= '9')
        return uint64_t(c - '0' + 1);
    if (c >= 'A' && c <= 'Z')
        return uint64_t(c - 'A' + 11);
    if (c >= 'a' && c <= 'z')
        return uint64_t(c - 'a' + 37);
    if (c == '+')
        return 63;
    return 0;
}

} // namespace

int64_t PackGuid(const char* text)
{
    uint64_t packed = 0;
    // A null text gives 0, and a short text leaves the high bits zero.
    for (int i = 0; text && text[i] != '\0' && i < 11; ++i)
        packed |= CharCode(text[i]) << (6 * i);
    return static_cast<int64_t>(packed);
}

} // namespace qe
