/*
 * Tests how crash dump paths are named and how dump files are created. Names are built from a time
 * in seconds down to the minute, with an optional sequence number. CreateCrashDumpFile must give
 * each crash in the same second a new file with owner-only permissions, and must step past a name
 * that is already taken by a symbolic link. Seconds turns calendar fields into seconds as UTC with
 * timegm.
 */
#include "platform/CrashSignal.h"

#include "platform/FileOps.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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
    // timegm reads the fields as UTC whatever TZ is set to, so the expected times do not depend on
    // the machine's zone.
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

TEST(CrashSignalTest, ALaterDumpOfTheMinuteIsNumbered)
{
    char path[128];
    ASSERT_TRUE(plat::FormatCrashDumpPath(path, sizeof(path), "/data", Seconds(2012, 2, 3, 14, 5), 2));
    // The sequence number goes between the minute and ".dmp".
    EXPECT_STREQ(path, "/data/crashdump-2012-02-03-14-05.2.dmp");
    ASSERT_TRUE(plat::FormatCrashDumpPath(path, sizeof(path), "/data", Seconds(2012, 2, 3, 14, 5), 13));
    EXPECT_STREQ(path, "/data/crashdump-2012-02-03-14-05.13.dmp");
}

// Crashes in the same second each keep their own dump; a link planted under a dump's name is
// passed over, its target untouched.
TEST(CrashSignalTest, EveryDumpOfTheSameSecondGetsAFileOfItsOwn)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    const int64_t second = Seconds(2012, 2, 3, 14, 5) + 7;
    const std::string target = dir.Write("notes.txt", "kept");
    // A link named like the second dump makes the second call step past number 2 to number 3.
    std::filesystem::create_symlink(target, dir.File("crashdump-2012-02-03-14-05.2.dmp"));
    const std::vector<std::string> expected = {"crashdump-2012-02-03-14-05.dmp",
                                               "crashdump-2012-02-03-14-05.3.dmp",
                                               "crashdump-2012-02-03-14-05.4.dmp"};
    for (const std::string& name : expected)
    {
        const int fd = plat::CreateCrashDumpFile(folder.c_str(), second);
        ASSERT_GE(fd, 0);
        // Each file is given its own name as content, so the read-back loop can tell which call
        // created it.
        EXPECT_TRUE(plat::WriteToDescriptor(fd, name.data(), name.size()));
        plat::CloseDescriptor(fd);
    }
    for (const std::string& name : expected)
    {
        EXPECT_EQ(mvtest::ReadFileBytes(dir.File(name)), name);
        // Each dump is readable and writable by its owner only.
        EXPECT_EQ(std::filesystem::status(dir.File(name)).permissions(), std::filesystem::perms(0600));
    }
    // The link's target still holds its old content, so creating the dump did not write through
    // the link.
    EXPECT_EQ(mvtest::ReadFileBytes(target), "kept");
}

TEST(CrashSignalTest, NameThatDoesNotFitFails)
{
    char path[20];
    // The 20-byte buffer is too short for the path of time 0, so formatting fails.
    EXPECT_FALSE(plat::FormatCrashDumpPath(path, sizeof(path), "/data", 0));
    // Even when formatting fails, the last byte of the buffer is a terminator.
    EXPECT_EQ(path[sizeof(path) - 1], '\0');
}

} // namespace
