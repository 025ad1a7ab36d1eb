/*
 * Puts a player's name into a message text in place of its first placeholder.
 */
#include "game/menus/NameInText.h"

namespace game
{

std::u16string InsertName(const std::u16string& text, const std::u16string& name, size_t maxName,
                          size_t maxLength)
{
    std::u16string result = text;
    size_t at = result.find(u"%s");
    size_t length = 2;
    const size_t wide = result.find(u"%ls");
    // The earlier placeholder wins: in "%ls ... %s" the three characters at 0 are replaced.
    if (wide != std::u16string::npos && (at == std::u16string::npos || wide < at))
    {
        at = wide;
        length = 3;
    }
    if (at != std::u16string::npos)
        result.replace(at, length, name.substr(0, maxName));
    // Cut after the insertion, so a long name can push off the text's tail.
    if (result.size() > maxLength)
        result.resize(maxLength);
    return result;
}

} // namespace game
