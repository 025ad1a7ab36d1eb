/*
 * Copies libogg pages, header bytes then body bytes, onto the end of a byte string.
 */
#include "tools/lib/OggPages.h"

namespace mvtools
{

void AppendOggPage(const ogg_page& page, std::string& out)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

void FlushOggPages(ogg_stream_state& stream, std::string& out)
{
    ogg_page page;
    // ogg_stream_flush returns nonzero each time it produces a page, so the loop runs until the
    // stream holds no more packet data.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendOggPage(page, out);
}

} // namespace mvtools
