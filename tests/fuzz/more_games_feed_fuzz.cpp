/*
 * Fuzzes the more-games feed parser. Input bytes are decoded to UTF-16, whose length must stay
 * within kMaxTextLength, then parsed. An accepted feed must have a link count in range and no
 * empty URL; any breach traps.
 */
#include "game/menus/MoreGamesFeedParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string text =
        game::CMoreGamesFeedParser::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
    if (text.size() > game::CMoreGamesFeedParser::kMaxTextLength)
        __builtin_trap();
    game::SMoreGamesFeedData feed;
    if (!game::CMoreGamesFeedParser::Parse(text, feed))
        return 0;
    // An accepted feed has between one and twenty links, each with a URL.
    if (feed.links.count < 1 || feed.links.count > game::CMoreGamesLinks::kMaxLinks)
        __builtin_trap();
    // Only the first count URLs are checked.
    for (int32_t i = 0; i < feed.links.count; ++i)
    {
        if (feed.links.urls[i].empty())
            __builtin_trap();
    }
    return 0;
}
