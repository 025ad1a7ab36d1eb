#pragma once

namespace plat
{

// Character classes of UTF-16 code units for typing and word moves, the same whatever locale the
// process or the user has (the classes come from the built-in UTF-8 locale; should even that be
// missing, from ASCII alone). A surrogate half is in no class.
bool IsAlphanumeric(char16_t unit);
bool IsPunctuation(char16_t unit);
bool IsSpace(char16_t unit);

} // namespace plat
