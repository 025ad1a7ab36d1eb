#pragma once

#include "game/menus/MoreGamesLinks.h"

#include <string>

namespace game
{

// What the more-games feed file says: two titles (required, not shown), the picture's path and
// the link areas.
struct SMoreGamesFeedData
{
    std::u16string buttonTitle;
    std::u16string dialogTitle;
    std::u16string image;
    CMoreGamesLinks links;
};

// Reads the feed's text. It is not XML: a key's value is the exact text between its first opening
// tag and the first closing tag after it. The parser only ever searches forward (a closing tag
// before its opening tag does not count), reads the attributes of a link inside that link's own
// tag and keeps at most 20 links.
class CMoreGamesFeedParser
{
public:
    // The longest text the feed may hold, in UTF-16 units; the rest of a longer file is ignored.
    static constexpr size_t kMaxTextLength = 8191;
    // The longest picture path, in bytes of UTF-8.
    static constexpr size_t kMaxImagePathLength = 255;

    // The file's bytes as UTF-8 (a leading byte-order mark dropped, CRLF made LF), cut to the limit.
    static std::u16string DecodeText(const std::string& bytes);
    // Every key present and non-empty and at least one valid link; false otherwise.
    static bool Parse(const std::u16string& text, SMoreGamesFeedData& data);
    // The text between the first "<key>" and the first "</key>" after it; empty when either is
    // missing.
    static std::u16string GetTagValue(const std::u16string& text, const char16_t* key);
    // Reads the link entry starting at `pos` or later; on success `pos` is moved past it.
    static bool ParseNextLink(const std::u16string& links, size_t& pos, mv::core::CRectF& rect,
                              std::u16string& url);
};

} // namespace game
