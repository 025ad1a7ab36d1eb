#pragma once

#include <cstddef>
#include <string>

namespace game
{

// A message text from the string table with a player's name in it. The text is never used as a
// format: its first "%s" (or "%ls") is replaced by the name, cut to `maxName` characters, and
// every other character stays as it is. The result is cut to `maxLength` characters.
std::u16string InsertName(const std::u16string& text, const std::u16string& name, size_t maxName = 15,
                          size_t maxLength = 127);

} // namespace game
