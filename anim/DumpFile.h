#pragma once

#include <cstddef>
#include <string>

namespace mv::misc::anim
{

// Writes the bytes to a temporary file beside `path`, pushes them to the disk and renames the file
// over `path`, so that a failed write never leaves a half-written dump. False (and logged on the
// channel) on any failure.
bool WriteDumpFile(const std::string& path, const void* data, size_t size, const char* channel);

} // namespace mv::misc::anim
