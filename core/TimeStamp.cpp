/*
 * Wraps the standard time facilities: a monotonic millisecond tick, a local-time stamp written and
 * read with one shared format, the current calendar time, and a UTC date in the user's locale. The
 * stamp functions pass the broken-down fields straight through, so ParseTimeStamp reads back what
 * FormatTimeStamp writes.
 */
#include "core/TimeStamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace mv::core
{

namespace
{

const char kTimeStampFormat[] = "%04d.%02d.%02d.%02d.%02d.%02d";
const size_t kMaxDateLength = 63;

std::locale UserLocale()
{
    // locale("") follows the environment and throws runtime_error when the locale it names is
    // unavailable.
    try
    {
        return std::locale("");
    }
    catch (const std::runtime_error&)
    {
        // An environment naming a locale the system lacks.
        return std::locale::classic();
    }
}

} // namespace

uint32_t GetTickCountMs()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps instead of failing.
    return static_cast<uint32_t>(ms);
}

void FormatTimeStamp(int64_t time, std::string& out)
{
    out.clear();
    const std::time_t value = static_cast<std::time_t>(time);
    const std::tm* local = std::localtime(&value);
    if (!local)
        return;
    char text[96];
    // Writes the raw tm fields, so the year is years since 1900 and January is month 0.
    snprintf(text, sizeof(text), kTimeStampFormat, local->tm_year, local->tm_mon, local->tm_mday,
             local->tm_hour, local->tm_min, local->tm_sec);
    out = text;
}

bool ParseTimeStamp(int64_t& time, const char* text)
{
    // Set first so that every failure leaves -1.
    time = -1;
    std::tm fields{};
    if (!text || sscanf(text, kTimeStampFormat, &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                        &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6)
        return false;
    // Summer time is left for the conversion to decide, so a printed stamp reads back to its time.
    fields.tm_isdst = -1;
    const std::time_t value = std::mktime(&fields);
    if (value == static_cast<std::time_t>(-1))
        return false;
    time = value;
    return true;
}

void GetCurrentTime(int64_t& time)
{
    time = static_cast<int64_t>(std::time(nullptr));
}

bool FormatDate(int64_t time, std::string& out)
{
    out.clear();
    const std::time_t value = static_cast<std::time_t>(time);
    const std::tm* utc = std::gmtime(&value);
    if (!utc)
        return false;
    std::ostringstream text;
    text.imbue(UserLocale());
    // %x is the locale's short date format; the result is cut to 63 characters and counts as
    // success only when something was written.
    text << std::put_time(utc, "%x");
    out = text.str().substr(0, kMaxDateLength);
    return !out.empty();
}

} // namespace mv::core
