#pragma once

#include <ogg/ogg.h>

#include <string>

namespace mvtools
{

// A page's header and body appended to the stream's bytes.
void AppendOggPage(const ogg_page& page, std::string& out);
// Every packet still in the stream goes out in pages, the last one partly filled if need be.
void FlushOggPages(ogg_stream_state& stream, std::string& out);

} // namespace mvtools
