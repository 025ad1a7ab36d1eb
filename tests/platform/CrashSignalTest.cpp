#include "platform/CrashSignal.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{

int64_t Seconds(int year, int month, int day, int hour, int minute)
{
    tm date = {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    return static_cast<int64_t>(timegm(&date));
}

TEST(CrashSignalTest, DumpNameCarriesTheLocalMinute)
{
    struct SCase
    {
        int64_t seconds;
        const char* expected;
    };
    const SCase cases[] = {
        {Seconds(2012, 2, 3, 14, 5) + 59, "/data/crashdump-2012-02-03-14-05.dmp"},
        {Seconds(2000, 2, 29, 0, 0), "/data/crashdump-2000-02-29-00-00.dmp"},
        {Seconds(1999, 12, 31, 23, 59), "/data/crashdump-1999-12-31-23-59.dmp"},
        {Seconds(2038, 1, 19, 3, 14) + 8, "/data/crashdump-2038-01-19-03-14.dmp"},
        {-60, "/data/crashdump-1969-12-31-23-59.dmp"},
    };
    for (const SCase& c : cases)
    {
        char path[128];
        ASSERT_TRUE(plat::FormatCrashDumpPath(path, sizeof(path), "/data", c.seconds));
        EXPECT_STREQ(path, c.expected);
    }
}

TEST(CrashSignalTest, NameThatDoesNotFitFails)
{
    char path[20];
    EXPECT_FALSE(plat::FormatCrashDumpPath(path, sizeof(path), "/data", 0));
    EXPECT_EQ(path[sizeof(path) - 1], '\0');
}

} // namespace
