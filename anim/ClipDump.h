#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mv::misc::anim
{

// Checks a clip library image (the bytes of "properties/clips.bindump") whole before any record of
// it is used: the tag, the count against the size, every index entry and its offset, every clip
// record's size and closing zero word, every object record's size against its fixed part, type data
// and point counts, and every fixed string terminated within its capacity. `data` must be aligned
// for the records (4 bytes). `why` receives the first fault found.
bool CheckClipImage(const uint8_t* data, size_t size, std::string& why);

} // namespace mv::misc::anim
