/*
 * Exercises the crash handler in forked children so the test process survives. Each child installs
 * the handler, optionally sets the dump folder and then crashes. The parent checks which signal
 * ended the child and which crashdump-*.dmp files it left in a temporary folder. A dump must name
 * the signal, the fault address and a backtrace, one file per crash and none without a folder, and
 * the buffered log must be on disk in full.
 */
#include "core/CrashHandler.h"

#include "core/Log.h"
#include "core/TextConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Runs `crash` in a child that installs the handler (with the folder when given) and reports how
// the child ended.
template <typename TCrash> int CrashInChild(const std::string& folder, TCrash crash)
{
    const pid_t child = fork();
    if (child == 0)
    {
        mv::diag::InstallCrashHandler();
        if (!folder.empty())
            mv::diag::SetCrashDumpFolder(mv::core::Utf8ToWide(folder));
        crash();
        // _exit skips atexit handlers and static destructors, so a child that survives its crash
        // ends at once with status 0, and the parent then returns -1, which never equals a signal
        // number.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

std::vector<std::filesystem::path> DumpsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> dumps;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 is a prefix test: it matches crashdump- only at the start of the
        // name.
        if (name.rfind("crashdump-", 0) == 0 && entry.path().extension() == ".dmp")
            dumps.push_back(entry.path());
    }
    return dumps;
}

struct SCrashCase
{
    int signal;
    const char* line;
};

TEST(CrashHandlerTest, CrashWritesADumpAndEndsWithTheSignal)
{
    const SCrashCase cases[] = {{SIGSEGV, "signal 11 (SIGSEGV)"},
                                {SIGBUS, "signal 7 (SIGBUS)"},
                                {SIGFPE, "signal 8 (SIGFPE)"},
                                {SIGILL, "signal 4 (SIGILL)"}};
    for (const SCrashCase& c : cases)
    {
        mvtest::CTempDir dir;
        EXPECT_EQ(CrashInChild(dir.Path().string(), [&] { raise(c.signal); }), c.signal);
        const auto dumps = DumpsIn(dir.Path());
        ASSERT_EQ(dumps.size(), 1u) << c.line;
        const std::string text = mvtest::ReadFileBytes(dumps[0].string());
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_NE(text.find("address 0x"), std::string::npos);
        EXPECT_NE(text.find("backtrace:\n"), std::string::npos);
        // The backtrace has frames after its heading.
        EXPECT_GT(text.size(), text.find("backtrace:\n") + 12);
    }
}

TEST(CrashHandlerTest, AbortWritesADump)
{
    mvtest::CTempDir dir;
    EXPECT_EQ(CrashInChild(dir.Path().string(), [] { abort(); }), SIGABRT);
    const auto dumps = DumpsIn(dir.Path());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(mvtest::ReadFileBytes(dumps[0].string()).find("(SIGABRT)"), std::string::npos);
}

// A crash soon after another (the game restarted and crashed again) leaves the first dump as it was.
TEST(CrashHandlerTest, CrashesInARowEachKeepTheirDump)
{
    mvtest::CTempDir dir;
    EXPECT_EQ(CrashInChild(dir.Path().string(), [] { raise(SIGSEGV); }), SIGSEGV);
    EXPECT_EQ(CrashInChild(dir.Path().string(), [] { abort(); }), SIGABRT);
    const auto dumps = DumpsIn(dir.Path());
    // Two dumps mean the second crash chose a new file name instead of overwriting the first.
    ASSERT_EQ(dumps.size(), 2u);
    std::string both;
    for (const auto& dump : dumps)
        both += mvtest::ReadFileBytes(dump.string());
    EXPECT_NE(both.find("(SIGSEGV)"), std::string::npos);
    EXPECT_NE(both.find("(SIGABRT)"), std::string::npos);
}

TEST(CrashHandlerTest, CrashBeforeTheFolderIsKnownWritesNoDump)
{
    mvtest::CTempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory is moved to the temporary folder so that a dump written relative to it
    // would appear there. It is restored before the expectations, so a failure cannot leave it
    // changed.
    std::filesystem::current_path(dir.Path());
    // An empty folder makes the child skip SetCrashDumpFolder.
    const int signal = CrashInChild("", [] { raise(SIGSEGV); });
    std::filesystem::current_path(before);
    EXPECT_EQ(signal, SIGSEGV);
    EXPECT_TRUE(DumpsIn(dir.Path()).empty());
}

// The log keeps ordinary lines in its buffer; a crash must still leave every line written before
// it on the disk, far past one buffer's worth and after an error line's flush.
TEST(CrashHandlerTest, ACrashWritesOutTheLogWholeUpToTheCrash)
{
    for (int signal : {SIGSEGV, SIGABRT})
    {
        mvtest::CTempDir dir;
        const std::string path = dir.File("log.mvlog");
        const int ended = CrashInChild(dir.Path().string(),
                                       [&]
                                       {
                                           mv::core::CLog& log = mv::core::CLog::Instance();
                                           log.Open(path);
                                           for (int i = 0; i < 400; ++i)
                                               log.Write("test", i == 150 ? 3 : 1, "line %d of the run", i);
                                           log.Write("test", 1, "the last line");
                                           raise(signal);
                                       });
        EXPECT_EQ(ended, signal);
        const std::string text = mvtest::ReadFileBytes(path);
        // The file must hold more than twice kBufferSize bytes, so output from several buffer
        // fills reached the disk.
        EXPECT_GT(text.size(), 2 * mv::core::CLog::kBufferSize);
        for (int i = 0; i < 400; ++i)
            EXPECT_NE(text.find("]: line " + std::to_string(i) + " of the run\n"), std::string::npos) << i;
        const std::string last = "[test][1]: the last line\n";
        ASSERT_GE(text.size(), last.size());
        // For both signals, the file must end exactly with the last line written, in the
        // [test][1]: form.
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << signal;
    }
}

} // namespace
