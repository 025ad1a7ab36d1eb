#include "game/shell/SaveGameFile.h"

#include "core/Checksum.h"
#include "core/TextConversion.h"
#include "tests/support/KillPoints.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using game::CSaveGameFile;
using game::SSaveGameHeader;

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A save of the given part sizes whose parts really write `used` bytes after the header, then the
// checksum, then zeros up to the declared size.
std::vector<uint8_t> MakeSave(uint32_t level, uint32_t hud, uint32_t minigames, uint32_t ambient, size_t used)
{
    std::vector<uint8_t> bytes(212 + level + hud + minigames + ambient + 4, 0);
    mv::core::CFixedString name("level_1");
    mv::core::CFixedString scene("hall");
    std::memcpy(bytes.data(), &name, 96);
    std::memcpy(bytes.data() + 96, &scene, 96);
    PutU32(bytes, 192, level);
    PutU32(bytes, 196, hud);
    PutU32(bytes, 200, minigames);
    PutU32(bytes, 204, ambient);
    PutU32(bytes, 208, static_cast<uint32_t>(-1));
    for (size_t i = 0; i < used; ++i)
        bytes[212 + i] = static_cast<uint8_t>(i * 7 + 1);
    PutU32(bytes, 212 + used, mv::core::Crc32(bytes.data(), 212 + used));
    return bytes;
}

TEST(SaveGameFileTest, HeaderOfAWellFormedSave)
{
    const std::vector<uint8_t> save = MakeSave(100, 2015, 13204, 25504, 150);
    EXPECT_EQ(save.size(), 100u + 40939u);
    SSaveGameHeader header;
    ASSERT_TRUE(CSaveGameFile::ReadHeader(save.data(), save.size(), header));
    EXPECT_STREQ(header.level.CStr(), "level_1");
    EXPECT_STREQ(header.scene.CStr(), "hall");
    EXPECT_EQ(header.levelSize, 100u);
    EXPECT_EQ(header.hudSize, 2015u);
    EXPECT_EQ(header.minigameSize, 13204u);
    EXPECT_EQ(header.ambientSize, 25504u);
    EXPECT_EQ(header.tutorialStep, -1);
}

TEST(SaveGameFileTest, HeadersThatDoNotAddUpAreRefused)
{
    const std::vector<uint8_t> save = MakeSave(10, 20, 30, 40, 5);
    SSaveGameHeader header;
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<SCase> cases = {{"empty", {}},
                                {"short", std::vector<uint8_t>(save.begin(), save.begin() + 215)}};
    cases.push_back({"one byte less", std::vector<uint8_t>(save.begin(), save.end() - 1)});
    cases.push_back({"one byte more", save});
    cases.back().bytes.push_back(0);
    cases.push_back({"huge part", save});
    PutU32(cases.back().bytes, 192, 0xFFFFFFF0u);
    cases.push_back({"name without end", save});
    std::memset(cases.back().bytes.data() + 8, 'x', 88);
    cases.push_back({"name longer than capacity", save});
    PutU32(cases.back().bytes, 96, 200);
    for (const SCase& c : cases)
        EXPECT_FALSE(CSaveGameFile::ReadHeader(c.bytes.data(), c.bytes.size(), header)) << c.what;
}

TEST(SaveGameFileTest, ChecksumIsFoundWhereThePartsEnd)
{
    std::vector<uint8_t> save = MakeSave(50, 60, 70, 80, 123);
    size_t end = 0;
    ASSERT_TRUE(CSaveGameFile::FindChecksumEnd(save.data(), save.size(), 212, end));
    EXPECT_EQ(end, 212u + 123u);
    EXPECT_TRUE(CSaveGameFile::HasChecksumAt(save.data(), save.size(), end));
    EXPECT_FALSE(CSaveGameFile::HasChecksumAt(save.data(), save.size(), end - 1));

    // A damaged byte anywhere before the checksum, or in it, and no place fits any more.
    for (size_t at : {size_t(0), size_t(150), size_t(212 + 60), end, end + 3})
    {
        std::vector<uint8_t> damaged = save;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(CSaveGameFile::FindChecksumEnd(damaged.data(), damaged.size(), 212, end)) << at;
    }
}

// A checksum whose last byte is zero also matches one byte earlier: the search cannot tell the
// two apart, which is why the game confirms the place where its parts really end.
TEST(SaveGameFileTest, AChecksumEndingInZeroAlsoMatchesOneByteEarlier)
{
    std::vector<uint8_t> bytes(16, 0x5A);
    uint32_t crc = mv::core::Crc32(bytes.data(), bytes.size());
    for (uint8_t tail = 0; crc >> 24 != 0; ++tail)
    {
        bytes.back() = tail;
        crc = mv::core::Crc32(bytes.data(), bytes.size());
    }
    const size_t real = bytes.size();
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(crc >> (8 * i)));
    bytes.resize(bytes.size() + 20, 0);
    size_t end = 0;
    ASSERT_TRUE(CSaveGameFile::FindChecksumEnd(bytes.data(), bytes.size(), 0, end));
    EXPECT_LT(end, real);
    EXPECT_TRUE(CSaveGameFile::HasChecksumAt(bytes.data(), bytes.size(), real));
}

// The line the player was reading at the leave follows the checksum, in the room the declared sizes
// leave: the checksum is found where the parts end as before, and the note reads back. A save without
// it (zeros there), a damaged note or one the file's end cuts reads as none.
TEST(SaveGameFileTest, TheLineBeingReadFollowsTheChecksum)
{
    std::vector<uint8_t> save = MakeSave(50, 60, 70, 80, 123);
    const size_t end = 212 + 123;
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), save.size(), end), std::nullopt) << "an older save";
    const auto note = CSaveGameFile::MakeLineNote(4000);
    std::copy(note.begin(), note.end(), save.begin() + end + 4);
    size_t found = 0;
    ASSERT_TRUE(CSaveGameFile::FindChecksumEnd(save.data(), save.size(), 212, found));
    EXPECT_EQ(found, end);
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), save.size(), end), std::optional<uint32_t>(4000));
    for (size_t at = 0; at < note.size(); ++at)
    {
        std::vector<uint8_t> damaged = save;
        damaged[end + 4 + at] ^= 0x10;
        EXPECT_EQ(CSaveGameFile::ReadLineNote(damaged.data(), damaged.size(), end), std::nullopt) << at;
    }
    const size_t whole = end + 4 + note.size();
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), whole, end), std::optional<uint32_t>(4000));
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), whole - 1, end), std::nullopt);
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), end + 2, end), std::nullopt);
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), end - 1, end), std::nullopt);
}

// The lines the leave cut, each in its note, follow one another after the checksum, the line being
// read first: they read back in order up to the first place without a whole note, and at most
// kMostLineNotes of them; a single note reads as it did.
TEST(SaveGameFileTest, TheLinesCutByTheLeaveFollowOneAnotherAfterTheChecksum)
{
    constexpr size_t kNote = CSaveGameFile::kLineNoteSize;
    std::vector<uint8_t> save = MakeSave(50, 60, 70, 80, 123);
    const size_t end = 212 + 123;
    const auto put = [&](size_t index, uint32_t line)
    {
        const auto note = CSaveGameFile::MakeLineNote(line);
        std::copy(note.begin(), note.end(), save.begin() + std::ptrdiff_t(end + 4 + index * kNote));
    };
    EXPECT_TRUE(CSaveGameFile::ReadLineNotes(save.data(), save.size(), end).empty()) << "an older save";
    put(0, 6100);
    EXPECT_EQ(CSaveGameFile::ReadLineNotes(save.data(), save.size(), end), std::vector<uint32_t>{6100});
    put(1, 5005);
    EXPECT_EQ(CSaveGameFile::ReadLineNotes(save.data(), save.size(), end),
              (std::vector<uint32_t>{6100, 5005}));
    EXPECT_EQ(CSaveGameFile::ReadLineNote(save.data(), save.size(), end), std::optional<uint32_t>(6100))
        << "a game that reads one note says the line being read";
    const size_t whole = end + 4 + 2 * kNote;
    EXPECT_EQ(CSaveGameFile::ReadLineNotes(save.data(), whole, end), (std::vector<uint32_t>{6100, 5005}));
    EXPECT_EQ(CSaveGameFile::ReadLineNotes(save.data(), whole - 1, end), std::vector<uint32_t>{6100})
        << "the file's end cuts the second note";
    std::vector<uint8_t> damaged = save;
    damaged[end + 4 + kNote + 5] ^= 0x10;
    EXPECT_EQ(CSaveGameFile::ReadLineNotes(damaged.data(), damaged.size(), end), std::vector<uint32_t>{6100});
    for (size_t i = 2; i < CSaveGameFile::kMostLineNotes + 2; ++i)
        put(i, uint32_t(i));
    EXPECT_EQ(CSaveGameFile::ReadLineNotes(save.data(), save.size(), end).size(),
              CSaveGameFile::kMostLineNotes);
}

// A damaged note (its tag right, a byte of its line flipped, so that its checksum is wrong) is told
// in the log with its place; the lines of the notes before it are read, none from it on. Notes
// followed by the zeros the writer leaves log nothing.
TEST(SaveGameFileTest, ADamagedLineNoteIsLoggedAndTheNotesBeforeItAreRead)
{
    constexpr size_t kNote = CSaveGameFile::kLineNoteSize;
    const size_t end = 212 + 123;
    struct SCase
    {
        const char* what;
        std::vector<uint32_t> lines;
        // The note whose line has a byte flipped; past the lines: none.
        size_t damaged;
        std::vector<uint32_t> read;
    };
    const std::vector<SCase> cases = {
        {"the second of three", {6100, 5005, 7007}, 1, {6100}},
        {"the first of two", {6100, 5005}, 0, {}},
        {"the last of three", {6100, 5005, 7007}, 2, {6100, 5005}},
        {"none of two", {6100, 5005}, 2, {6100, 5005}},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> save = MakeSave(50, 60, 70, 80, 123);
        for (size_t i = 0; i < c.lines.size(); ++i)
        {
            const auto note = CSaveGameFile::MakeLineNote(c.lines[i]);
            std::copy(note.begin(), note.end(), save.begin() + std::ptrdiff_t(end + 4 + i * kNote));
        }
        const size_t damagedAt = end + 4 + c.damaged * kNote;
        if (c.damaged < c.lines.size())
            save[damagedAt + 5] ^= 0x10;
        mvtest::CLogCapture log;
        EXPECT_EQ(CSaveGameFile::ReadLineNotes(save.data(), save.size(), end), c.read) << c.what;
        const std::string told = "Save game line note " + std::to_string(c.damaged + 1) + " at byte " +
                                 std::to_string(damagedAt) + " is damaged";
        if (c.damaged < c.lines.size())
            EXPECT_NE(log.Text().find(told), std::string::npos) << c.what << "\n" << log.Text();
        else
            EXPECT_EQ(log.Text().find("line note"), std::string::npos) << c.what << "\n" << log.Text();
    }
}

TEST(SaveGameFileTest, ChecksumAtTheVeryEnd)
{
    std::vector<uint8_t> save = MakeSave(0, 0, 0, 8, 8);
    size_t end = 0;
    ASSERT_TRUE(CSaveGameFile::FindChecksumEnd(save.data(), save.size(), 212, end));
    EXPECT_EQ(end, save.size() - 4);
    EXPECT_FALSE(CSaveGameFile::FindChecksumEnd(save.data(), 3, 0, end));
    EXPECT_FALSE(CSaveGameFile::HasChecksumAt(save.data(), save.size(), save.size() - 3));
}

class SaveGameDiskTest : public ::testing::Test
{
protected:
    std::u16string Path() const { return mv::core::Utf8ToWide(m_Dir.File("saves/abcd1234.save")); }
    std::string Disk(const char* suffix = "") const
    {
        return m_Dir.File(std::string("saves/abcd1234.save") + suffix);
    }
    bool Write(const std::string& text) const
    {
        return CSaveGameFile::Write(Path(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

    mvtest::CTempDir m_Dir;
    void SetUp() override { std::filesystem::create_directories(m_Dir.File("saves")); }
};

TEST_F(SaveGameDiskTest, EachWriteBacksThePreviousSaveUp)
{
    ASSERT_TRUE(Write("first"));
    EXPECT_EQ(mvtest::ReadFileBytes(Disk()), "first");
    EXPECT_FALSE(std::filesystem::exists(Disk(".bp")));
    ASSERT_TRUE(Write("second"));
    EXPECT_EQ(mvtest::ReadFileBytes(Disk()), "second");
    EXPECT_EQ(mvtest::ReadFileBytes(Disk(".bp")), "first");
    // Nothing else is left beside them, and both are the player's alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir.File("saves")),
                            std::filesystem::directory_iterator()),
              2);
    for (const char* suffix : {"", ".bp"})
        EXPECT_EQ(std::filesystem::status(Disk(suffix)).permissions(), std::filesystem::perms(0600))
            << suffix;

    const std::vector<uint8_t> save = MakeSave(10, 20, 30, 40, 5);
    ASSERT_TRUE(CSaveGameFile::Write(Path(), save.data(), save.size()));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CSaveGameFile::Read(Path(), bytes));
    EXPECT_EQ(bytes, save);
    EXPECT_FALSE(CSaveGameFile::Read(Path() + u"x", bytes));
    // What is no save of the size its header declares is refused.
    EXPECT_FALSE(CSaveGameFile::Read(Path() + u".bp", bytes));
}

TEST_F(SaveGameDiskTest, OnlyARegularFileOfItsDeclaredSizeIsRead)
{
    const std::vector<uint8_t> save = MakeSave(10, 20, 30, 40, 5);
    std::vector<uint8_t> bytes;
    // A folder in the save's place.
    std::filesystem::create_directory(Disk());
    EXPECT_TRUE(CSaveGameFile::HasSave(Path()));
    EXPECT_FALSE(CSaveGameFile::Read(Path(), bytes));
    std::filesystem::remove(Disk());
    // A save whose header declares the 2 GiB the file has: refused before anything is read.
    std::vector<uint8_t> huge = save;
    PutU32(huge, 192, (2u << 30) - 212 - 20 - 30 - 40 - 4);
    std::ofstream(Disk(), std::ios::binary).write(reinterpret_cast<const char*>(huge.data()), 212);
    std::filesystem::resize_file(Disk(), 2u << 30);
    EXPECT_FALSE(CSaveGameFile::Read(Path(), bytes));
    EXPECT_TRUE(bytes.empty());
    // A header that declares more than the file holds.
    std::filesystem::resize_file(Disk(), save.size() - 1);
    std::ofstream(Disk(), std::ios::binary | std::ios::in)
        .write(reinterpret_cast<const char*>(save.data()), 212);
    EXPECT_FALSE(CSaveGameFile::Read(Path(), bytes));
    std::filesystem::remove(Disk());
    // A save that is gone while its backup is left is not missing: the backup is to be tried.
    EXPECT_FALSE(CSaveGameFile::HasSave(Path()));
    std::ofstream(Disk(".bp")) << "backup";
    EXPECT_TRUE(CSaveGameFile::HasSave(Path()));
}

TEST_F(SaveGameDiskTest, AFailedWriteKeepsTheGoodSaveAndTellsThePlayerOnce)
{
    mvtest::CLogCapture capture;
    ASSERT_TRUE(Write("good"));
    // A full disk: the child may write no file longer than 8 bytes.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {8, 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(Write("a new save longer than the disk has room for") ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(mvtest::ReadFileBytes(Disk()), "good");
    EXPECT_EQ(mvtest::ReadFileBytes(Disk(".bp")), "good");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Dir.File("saves")),
                            std::filesystem::directory_iterator()),
              2);

    // A folder in the save's place: every save fails, and the player hears of it once, and again
    // only after a save went through in between.
    std::filesystem::remove(Disk());
    std::filesystem::create_directories(Disk() + "/kept");
    EXPECT_FALSE(Write("one"));
    EXPECT_FALSE(Write("two"));
    EXPECT_TRUE(std::filesystem::is_directory(Disk() + "/kept"));
    std::filesystem::remove_all(Disk());
    EXPECT_TRUE(Write("three"));
    std::filesystem::remove(Disk());
    std::filesystem::create_directory(Disk());
    EXPECT_FALSE(Write("four"));
    const std::string text = capture.Text();
    const std::string told = "caption: Error\nmessage: The game cannot be saved to '" + Disk() + "'.";
    const size_t first = text.find(told);
    ASSERT_NE(first, std::string::npos) << text;
    const size_t second = text.find(told, first + 1);
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_EQ(text.find(told, second + 1), std::string::npos) << text;
}

// A backup that cannot be written (a folder in its place) is said in the log once, however often
// the game saves; the saves themselves go on. The first save has nothing to back up, which is no
// fault.
TEST_F(SaveGameDiskTest, ABackupThatCannotBeWrittenIsLoggedOnce)
{
    std::filesystem::create_directories(Disk(".bp") + "/kept");
    mvtest::CLogCapture capture;
    ASSERT_TRUE(Write("first"));
    EXPECT_EQ(capture.Text().find("backup"), std::string::npos) << capture.Text();
    ASSERT_TRUE(Write("second"));
    ASSERT_TRUE(Write("third"));
    EXPECT_EQ(mvtest::ReadFileBytes(Disk()), "third");
    EXPECT_TRUE(std::filesystem::is_directory(Disk(".bp") + "/kept"));
    const std::string text = capture.Text();
    const std::string line = "[game][2]: Can't write the backup '" + Disk(".bp") + "'";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
}

// A crash at any step of a save (each system call, before and after it runs) leaves the last
// save or the new one in place, and a backup that is the one before or the last save.
TEST_F(SaveGameDiskTest, KilledAtEveryStepOfASaveTheSaveOrItsBackupLoads)
{
    const std::vector<uint8_t> older = MakeSave(10, 20, 30, 40, 5);
    const std::vector<uint8_t> last = MakeSave(10, 20, 30, 40, 7);
    const std::vector<uint8_t> next = MakeSave(20, 20, 30, 40, 9);
    const auto put = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    const int points = mvtest::ForEachKillPoint(
        [&]
        {
            std::filesystem::remove_all(m_Dir.File("saves"));
            std::filesystem::create_directories(m_Dir.File("saves"));
            put(Disk(), last);
            put(Disk(".bp"), older);
        },
        [&] { CSaveGameFile::Write(Path(), next.data(), next.size()); },
        [&](int point)
        {
            std::vector<uint8_t> save;
            std::vector<uint8_t> backup;
            ASSERT_TRUE(CSaveGameFile::Read(Path(), save)) << point;
            EXPECT_TRUE(save == last || save == next) << point;
            ASSERT_TRUE(CSaveGameFile::Read(CSaveGameFile::GetBackupPath(Path()), backup)) << point;
            EXPECT_TRUE(backup == (save == next ? last : older) || backup == last) << point;
        });
    if (points < 0)
        GTEST_SKIP() << "this system does not let a test trace its children";
    EXPECT_GT(points, 10);
}

// The end of the story removes the save: a crash on the way leaves the save, which loads and
// plays the end again, or neither file, so that Play starts a new game; never a lone backup of
// the finished game.
TEST_F(SaveGameDiskTest, KilledWhileTheFinishedStoryRemovesItsSaveLeavesNoLoneBackup)
{
    const std::vector<uint8_t> last = MakeSave(10, 20, 30, 40, 7);
    const int points = mvtest::ForEachKillPoint(
        [&]
        {
            ASSERT_TRUE(CSaveGameFile::Write(Path(), last.data(), last.size()));
            ASSERT_TRUE(CSaveGameFile::Write(Path(), last.data(), last.size()));
        },
        [&] { CSaveGameFile::Remove(Path()); },
        [&](int point)
        {
            std::vector<uint8_t> save;
            if (std::filesystem::exists(Disk()))
            {
                ASSERT_TRUE(CSaveGameFile::Read(Path(), save)) << point;
                EXPECT_EQ(save, last) << point;
            }
            else
                EXPECT_FALSE(CSaveGameFile::HasSave(Path())) << point;
        });
    if (points < 0)
        GTEST_SKIP() << "this system does not let a test trace its children";
    EXPECT_FALSE(CSaveGameFile::HasSave(Path()));
}

TEST_F(SaveGameDiskTest, KilledWhileSavingNeverLosesTheLastGoodSave)
{
    const std::string a(300000, 'a');
    const std::string b(200000, 'b');
    ASSERT_TRUE(Write(a));
    for (int round = 0; round < 6; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int i = 0;; ++i)
                Write(i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string save = mvtest::ReadFileBytes(Disk());
        EXPECT_TRUE(save == a || save == b) << "round " << round << ": " << save.size() << " bytes";
        const std::string backup = mvtest::ReadFileBytes(Disk(".bp"));
        EXPECT_TRUE(backup.empty() || backup == a || backup == b) << "round " << round;
    }
}

} // namespace
