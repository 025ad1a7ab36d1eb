#pragma once

#include <cstdint>
#include <string>

namespace mv::core
{

// Milliseconds of a monotonic system clock; wraps after about 49 days like any 32-bit tick count.
uint32_t GetTickCountMs();

// Calendar times are seconds since 1970-01-01 UTC. The calendar functions use the C library's
// shared broken-down time: main thread only.

// The local time's fields as "%04d.%02d.%02d.%02d.%02d.%02d": years since 1900, month from 0, day,
// hour, minute, second, unadjusted. Empty when the time cannot be converted.
void FormatTimeStamp(int64_t time, std::string& out);
// Reads the six fields of FormatTimeStamp back as local time. False, with a time of -1, when a field
// is missing or the conversion fails.
bool ParseTimeStamp(int64_t& time, const char* text);
void GetCurrentTime(int64_t& time);
// The time's UTC date in the user's locale's short date format, at most 63 characters; true when
// something was written.
bool FormatDate(int64_t time, std::string& out);

} // namespace mv::core
