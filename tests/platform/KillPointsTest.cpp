#include "tests/support/KillPoints.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

mode_t RightsOf(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// A change of a file's rights is a step a crash can fall before or after, as a write is: a kill as
// it enters finds the old rights, one as it returns the new. A close after it shows that the child
// was traced at all.
TEST(KillPointsTest, EachWayOfChangingAFilesRightsIsAKillPoint)
{
    mvtest::CTempDir dir;
    const std::string path = dir.Write("profile.prf", "p");
    // Opened before the runs, so that the child's only file calls are the change and the close.
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct SCase
    {
        const char* name;
        std::function<int()> change;
    };
    const SCase cases[] = {
        {"chmod", [&] { return chmod(path.c_str(), 0640); }},
        {"fchmod", [&] { return fchmod(fd, 0640); }},
        {"fchmodat", [&] { return fchmodat(AT_FDCWD, path.c_str(), 0640, 0); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int points = mvtest::ForEachKillPoint(
            [&] { ASSERT_EQ(chmod(path.c_str(), 0600), 0); },
            [&]
            {
                c.change();
                close(-1);
            },
            [&](int point) { EXPECT_EQ(RightsOf(path), point == 0 ? 0600u : 0640u) << point; });
        if (points < 0)
            GTEST_SKIP() << "this system does not let a test trace its children";
        EXPECT_EQ(points, 4) << "the change's entry and return, then the close's";
    }
    close(fd);
}

} // namespace
