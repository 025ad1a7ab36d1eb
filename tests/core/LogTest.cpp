/*
 * Tests the process-wide log. It covers the time prefix of each line, immediate writes of error
 * lines, and message boxes and failed assertions logged in quiet mode with their length limits. It
 * also covers the file's owner-only rights, links planted at its path, the back-trace printout,
 * and lines held before the log opens. All tests share the one instance, so each opens its own
 * file and closes it at the end.
 */
#include "core/Log.h"
#include "core/FileSystem.h"
#include "core/MessageBox.h"

#include "tests/support/AppFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Pairs a millisecond count with the prefix it must produce.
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
    // 3723456 ms = 1 h (3600000) + 2 min (120000) + 3 s (3000) + 456 ms. The 90-hour case shows
    // that the hour field does not wrap at 24.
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
    // The file is read without a Flush, so the level-3 line must already be on disk.
    std::string text = mvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("[log][1]: log created\n"), std::string::npos);
    EXPECT_NE(text.find("[core][3]: broken 7\n"), std::string::npos);

    // The tests run quiet, so message boxes go to the log instead of the screen.
    ASSERT_TRUE(mv::diag::IsQuietMode());
    mv::diag::ShowMessageBoxF("Error", "cannot load '%s'", "x.png");
    text = mvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("[message][1]: caption: Error\nmessage: cannot load 'x.png'\n"), std::string::npos);

    std::string longText(5000, 'a');
    mv::diag::ShowMessageBoxF("Error", "%s", longText.c_str());
    text = mvtest::ReadFileBytes(path);
    // The 5000-character message is cut to 2048 characters.
    EXPECT_NE(text.find("message: " + std::string(2048, 'a') + "\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(2049, 'a')), std::string::npos);
    log.Close();
}

} // namespace

namespace
{

TEST(Log, WideMessageBoxesAndAssertionsAreLoggedWithTheirArgumentsInOrder)
{
    mvtest::CLogCapture capture;
    ASSERT_TRUE(mv::diag::IsQuietMode());
    mv::diag::ShowMessageBoxWF(u"Warning", u"%s has %i items", u"inventory", 3);
    mv::diag::ShowMessageW(u"hello");
    mv::diag::AssertFailed("index %d out of %d", "list.cpp", 42, 7, 5);
    // Stderr is captured around the wide assertion only, because that is where the back-trace is
    // printed.
    testing::internal::CaptureStderr();
    mv::diag::AssertFailedW(u"bad %s", u"wide.cpp", 9, u"value");
    const std::string debugOutput = testing::internal::GetCapturedStderr();

    const std::string text = capture.Text();
    // In the wide formats %s takes a UTF-16 string, and the arguments come out in the order given.
    EXPECT_NE(text.find("[message][1]: caption: Warning\nmessage: inventory has 3 items\n"),
              std::string::npos);
    EXPECT_NE(text.find("[message][1]: caption: Message\nmessage: hello\n"), std::string::npos);
    EXPECT_NE(text.find("[assert][3]: assertion failed \"index 7 out of 5\", file \"list.cpp\" line 42\n"),
              std::string::npos);
    EXPECT_NE(text.find("[assert][3]: assertion failed \"bad value\", file \"wide.cpp\" line 9\n"),
              std::string::npos);
    // The wide assertion leaves a back-trace for the developer.
    EXPECT_EQ(debugOutput.rfind("Backtrace() returned ", 0), 0u) << debugOutput;
}

TEST(Log, TheFileIsItsOwnersAloneAndLongLinesAndRunsStayWhole)
{
    mvtest::CTempDir dir;
    const std::string path = dir.File("log.mvlog");
    // A log left by an older run, readable by all.
    std::ofstream(path) << "old run\n";
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    auto& log = mv::core::CLog::Instance();
    log.Open(path);
    // Opening replaces the old file and narrows its rights to owner read and write, 0600.
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    // A line three buffers long must still come out whole.
    const std::string longLine(3 * mv::core::CLog::kBufferSize, 'x');
    for (int i = 0; i < 300; ++i)
        log.Write("test", 1, "line %d", i);
    log.Write("test", 1, "%s", longLine.c_str());
    log.Write("test", 1, "after");
    log.Flush();
    const std::string text = mvtest::ReadFileBytes(path);
    EXPECT_EQ(text.find("old run"), std::string::npos);
    size_t at = 0;
    for (int i = 0; i < 300; ++i)
    {
        // Searching onward from the previous hit proves that the 300 lines keep their order.
        at = text.find("]: line " + std::to_string(i) + "\n", at);
        ASSERT_NE(at, std::string::npos) << i;
    }
    // The long line ends in its newline and the next line starts with its prefix, so nothing was
    // split or interleaved.
    EXPECT_NE(text.find("[test][1]: " + longLine + "\n[", at), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "after\n");
    log.Close();
}

// Whatever stands at the log's name in the player's folder (a link to another file, a hard link that
// shares one) is replaced by the new log; the file it led to keeps its bytes and its rights.
TEST(Log, ALinkWhereTheLogGoesLeavesItsTargetUntouched)
{
    const struct
    {
        const char* what;
        void (*plant)(const std::filesystem::path& target, const std::filesystem::path& log);
    } cases[] = {
        {"symbolic link",
         [](const auto& target, const auto& log) { std::filesystem::create_symlink(target, log); }},
        {"dangling link", [](const auto& target, const auto& log)
         { std::filesystem::create_symlink(target.string() + ".missing", log); }},
        {"hard link",
         [](const auto& target, const auto& log) { std::filesystem::create_hard_link(target, log); }},
    };
    for (const auto& c : cases)
    {
        mvtest::CTempDir dir;
        const std::string target = dir.Write("notes.txt", "the player's own notes\n");
        std::filesystem::permissions(target, std::filesystem::perms(0644));
        const std::string path = dir.File("log.mvlog");
        // Plants the link before Open, at the path where the log will be created.
        c.plant(target, path);
        auto& log = mv::core::CLog::Instance();
        log.Open(path);
        log.Write("test", 3, "a line");
        log.Close();
        EXPECT_EQ(mvtest::ReadFileBytes(target), "the player's own notes\n") << c.what;
        EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0644)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(target + ".missing")) << c.what;
        // The log path now holds a regular file of its own instead of the link.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << c.what;
        EXPECT_NE(mvtest::ReadFileBytes(path).find("[test][3]: a line\n"), std::string::npos) << c.what;
    }
}

TEST(Log, AssertionMessagesAreCutAtTheirBufferSize)
{
    mvtest::CLogCapture capture;
    const std::string narrow(300, 'n');
    mv::diag::AssertFailed("%s", "f.cpp", 1, narrow.c_str());
    const std::u16string wide(300, u'w');
    testing::internal::CaptureStderr();
    mv::diag::AssertFailedW(u"%s", u"g.cpp", 2, wide.c_str());
    testing::internal::GetCapturedStderr();
    const std::string text = capture.Text();
    // The narrow message is cut at 100 characters and the wide one at 200.
    EXPECT_NE(text.find("\"" + std::string(100, 'n') + "\", file"), std::string::npos);
    EXPECT_NE(text.find("\"" + std::string(200, 'w') + "\", file"), std::string::npos);
}

TEST(Log, BackTraceCountsTheCallersFramesAndNumbersThemDownToZero)
{
    testing::internal::CaptureStderr();
    mv::diag::BackTrace();
    const std::string output = testing::internal::GetCapturedStderr();
    int count = -1;
    // The first line carries the frame count, and one line per frame follows it.
    ASSERT_EQ(sscanf(output.c_str(), "Backtrace() returned %d addresses:", &count), 1) << output;
    ASSERT_GT(count, 0);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(static_cast<int>(lines.size()), count + 1);
    // Frames are numbered from count - 1 on the first frame line down to 0 on the last.
    EXPECT_EQ(lines[1].rfind(std::to_string(count - 1) + " ", 0), 0u) << lines[1];
    EXPECT_EQ(lines.back().rfind("0 ", 0), 0u) << lines.back();
}

// The game mounts its packs before it knows where its log goes: what they say then (a broken
// pack, the language) is held and written once the log opens, not lost.
TEST(Log, LinesHeldUntilTheLogOpensFollowItsFirstLine)
{
    mvtest::CAppFolder folder;
    ASSERT_TRUE(folder.Enter());
    folder.Dir().Write("game.pack", "not a pack at all");
    auto& log = mv::core::CLog::Instance();
    const std::string path = folder.Dir().File("log.mvlog");
    // Closing first makes the writes that follow go to the hold instead of an open file.
    log.Close();
    log.HoldUntilOpen();
    // Creating the file system mounts the invalid game.pack in the current folder, and its error
    // line is held.
    mv::core::CFileSystem::Instance();
    log.Write("app", 2, "cannot create the user-data folder");
    log.Open(path);
    const std::string text = mvtest::ReadFileBytes(path);
    const size_t created = text.find("[log][1]: log created\n");
    const size_t invalid = text.find("][3]: game.pack is invalid\n");
    ASSERT_NE(created, std::string::npos);
    ASSERT_NE(invalid, std::string::npos) << text;
    // Held lines are written after the log's own first line, not before it.
    EXPECT_LT(created, invalid);
    EXPECT_NE(text.find("[app][2]: cannot create the user-data folder\n"), std::string::npos);

    // Only the lines up to the log's buffer are held; the rest are counted. A closed log drops
    // what it held, and holds nothing more.
    log.Close();
    log.HoldUntilOpen();
    const std::string line(100, 'x');
    for (int i = 0; i < 200; ++i)
        log.Write("app", 1, "%s", line.c_str());
    log.Open(path);
    log.Flush();
    std::string again = mvtest::ReadFileBytes(path);
    EXPECT_NE(again.find(" lines written before the log opened were dropped"), std::string::npos);
    // 200 lines of about 100 characters each far exceed the buffer. The file stays under two
    // buffer sizes because the excess was only counted.
    EXPECT_LT(again.size(), 2 * mv::core::CLog::kBufferSize);
    log.Close();
    log.HoldUntilOpen();
    log.Write("app", 1, "dropped with the log");
    // Close drops the held line, and the write after it is neither held nor written.
    log.Close();
    log.Write("app", 1, "after the close");
    log.Open(path);
    log.Flush();
    again = mvtest::ReadFileBytes(path);
    EXPECT_EQ(again.find("dropped with the log"), std::string::npos);
    EXPECT_EQ(again.find("after the close"), std::string::npos);
    log.Close();
}

} // namespace
