/*
 * Checks the time stamp text: FormatTimeStamp writes 19 characters of broken-down local time that
 * ParseTimeStamp reads back to the same seconds, failed parses return false and store -1, and the
 * current time and a date string can be produced.
 */
#include "core/TimeStamp.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(TimeStamp, FormatsBrokenDownFieldsAndReadsThemBack)
{
    // 2023-11-14 22:13:20 UTC: whatever the local zone, the year field is years since 1900 and the
    // month counts from 0.
    const int64_t time = 1700000000;
    std::string text;
    mv::core::FormatTimeStamp(time, text);
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text.substr(0, 8), "0123.10.");

    int64_t read = 0;
    EXPECT_TRUE(mv::core::ParseTimeStamp(read, text.c_str()));
    EXPECT_EQ(read, time);
}

TEST(TimeStamp, BadStampsFailWithAllOnes)
{
    for (const char* text : {"", "2023-10-14", "0123.10.14.22.13", "garbage"})
    {
        // Starting at 5 proves a failed parse overwrites the output with -1.
        int64_t read = 5;
        EXPECT_FALSE(mv::core::ParseTimeStamp(read, text)) << text;
        EXPECT_EQ(read, -1) << text;
    }
    int64_t read = 5;
    // A null text only has to fail; the output is not checked.
    EXPECT_FALSE(mv::core::ParseTimeStamp(read, nullptr));
}

TEST(TimeStamp, CurrentTimeAndDate)
{
    int64_t now = 0;
    mv::core::GetCurrentTime(now);
    EXPECT_GT(now, 1700000000);

    std::string date;
    EXPECT_TRUE(mv::core::FormatDate(0, date));
    EXPECT_NE(date.find("70"), std::string::npos) << date;
    EXPECT_LE(date.size(), 63u);
}

} // namespace
