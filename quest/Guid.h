#pragma once

#include <cstdint>

namespace qe
{

// A guid text packed into 64 bits, 6 bits per character from bit 0 up: "/" 0, "0".."9" 1..10,
// "A".."Z" 11..36, "a".."z" 37..62, "+" 63, anything else 0. Characters from the twelfth on fall
// outside the value and the eleventh keeps its low 4 bits.
int64_t PackGuid(const char* text);

} // namespace qe
