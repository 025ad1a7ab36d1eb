#include "core/Log.h"
#include "core/MessageBox.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

struct PrefixCase
{
    uint32_t ms;
    const char* expected;
};

TEST(Log, PrefixSplitsMillisecondsIntoTimeFields)
{
    const PrefixCase cases[] = {
        {0, "[00:00:00:000][app][1]: "},
        {3723456, "[01:02:03:456][app][1]: "},
        {90u * 3600000u, "[90:00:00:000][app][1]: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::core::CLog::FormatPrefix(c.ms, "app", 1), c.expected) << c.ms;
}

TEST(Log, ErrorLinesReachTheDiskAtOnceAndMessageBoxesAreLoggedWhenQuiet)
{
    mvtest::CTempDir dir;
    const auto path = dir.File("log.mvlog");
    auto& log = mv::core::CLog::Instance();
    log.Open(path);
    log.Write("core", 3, "broken %d", 7);
    std::string text = mvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("[log][1]: log created\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: broken 7\n"), std::string::npos);

    ASSERT_TRUE(mv::diag::IsQuietMode());
    mv::diag::ShowMessageBoxF("Error", "cannot load '%s'", "x.png");
    text = mvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("[message][1]: caption: Error\nmessage: cannot load 'x.png'\n"), std::string::npos);

    std::string longText(5000, 'a');
    mv::diag::ShowMessageBoxF("Error", "%s", longText.c_str());
    text = mvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("message: " + std::string(2048, 'a') + "\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(2049, 'a')), std::string::npos);
    log.Close();
}

} // namespace
