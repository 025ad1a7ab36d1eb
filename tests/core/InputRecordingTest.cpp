/*
 * Tests recording input events to a binary file and loading them back for replay. The recorder
 * stamps each event with milliseconds since its last Start, read from the process-wide time system
 * that CClock steps by hand. Save writes through a temporary file. The player's Load checks the
 * whole file, and on bad content it logs an error and empties itself. A last test checks the
 * mapping of design coordinates to window pixels.
 */
#include "core/InputPlayer.h"
#include "core/InputRecord.h"
#include "core/InputRecorder.h"
#include "core/InputReplayHooks.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/TextConversion.h"
#include "core/TimeSystem.h"
#include "gui/BaseWindow.h"
#include "gui/InputRouter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using mv::core::CPoint;
using mv::core::SInputRecord;

class CTestRecorder : public mv::core::CInputRecorder
{
};

class CTestPlayer : public mv::core::CInputPlayer
{
};

// Save and Load take their paths as UTF-16.
std::u16string Wide(const std::string& path)
{
    return mv::core::Utf8ToWide(path);
}

// Builds a byte string from small integers so the expected file image can be written out
// literally.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

// Drives the root clock group by hand: each step adds exactly `ms` to its elapsed time, whatever
// readings earlier tests gave the process's time system (a pause and resume at the clock's own first
// reading drop the time between).
class CClock
{
public:
    CClock()
    {
        mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
        time.PauseAt(true, m_Now);
        time.PauseAt(false, m_Now);
        Advance(0);
    }
    void Advance(uint32_t ms)
    {
        m_Now += ms;
        mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
    }

private:
    double m_Now = 1.0e7;
};

TEST(InputRecording, RecordedEventsAreSavedInTheFileLayoutAndLoadBack)
{
    CClock clock;
    CTestRecorder recorder;
    recorder.RecordMouseMove(CPoint(1, 1), 0); // not recording yet
    recorder.Start();
    clock.Advance(5);
    recorder.RecordMouseDown(CPoint(10, -20), 1, 0x13); // only the low 4 modifier bits are kept
    recorder.RecordMouseWheel(CPoint(300, 400), -2, 0);
    clock.Advance(7);
    recorder.RecordKeyDown(0x41, 2, 0x00010203);
    recorder.RecordChar(0x0416, 0, 7);
    recorder.Stop();
    recorder.RecordMouseMove(CPoint(2, 2), 0);
    EXPECT_FALSE(recorder.IsActive());
    // Only the four events between Start and Stop are kept.
    ASSERT_EQ(recorder.GetRecords().size(), 4u);

    mvtest::CTempDir dir;
    const std::string path = dir.File("replay");
    ASSERT_TRUE(recorder.Save(Wide(path)));
    // The saved file must equal this image exactly, with a header group followed by one group per
    // record.
    const std::string expected = Bytes({16, 0, 0, 0, 4, 0, 0, 0}) +
                                 Bytes({5, 0, 0, 0, 0x30, 0, 1, 0, 10, 0, 0xEC, 0xFF, 0, 0, 0, 0}) +
                                 Bytes({5, 0, 0, 0, 0x04, 0, 0xFE, 0xFF, 0x2C, 1, 0x90, 1, 0, 0, 0, 0}) +
                                 Bytes({12, 0, 0, 0, 0x25, 0, 0x41, 0, 3, 2, 1, 0, 0, 0, 0, 0}) +
                                 Bytes({12, 0, 0, 0, 0x07, 0, 0x16, 4, 7, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(mvtest::ReadFileBytes(path), expected);
    // A successful save leaves no temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    CTestPlayer player;
    ASSERT_TRUE(player.Load(Wide(path)));
    EXPECT_EQ(player.GetCount(), 4u);
    std::vector<SInputRecord> decoded;
    // Decoding the same bytes directly must give back exactly the recorded events, which closes
    // the round trip.
    ASSERT_EQ(mv::core::DecodeInputFile(reinterpret_cast<const uint8_t*>(expected.data()), expected.size(),
                                        decoded),
              mv::core::EInputFileError::None);
    EXPECT_EQ(decoded, recorder.GetRecords());

    // A second Start keeps the records and stamps new ones from the new start.
    recorder.Start();
    clock.Advance(3);
    recorder.RecordDoubleClick(CPoint(4, 5), 0);
    ASSERT_EQ(recorder.GetRecords().size(), 5u);
    // The new record is stamped 3 ms, counted from the second Start and not from the first.
    EXPECT_EQ(recorder.GetRecords().back().time, 3u);
}

TEST(InputRecording, SaveIntoAMissingFolderFailsAndLeavesNothing)
{
    mvtest::CTempDir dir;
    CTestRecorder recorder;
    EXPECT_FALSE(recorder.Save(Wide(dir.File("missing/replay"))));
    // The failed save leaves no partial or temporary file behind in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(InputRecording, BadFilesAreRefusedWithTheMessageAndLeaveNothingLoaded)
{
    struct SCase
    {
        const char* name;
        std::string bytes;
    };
    // One valid record. The cases below break the header, the declared record size, or the count
    // measured against the file length.
    const std::string record = Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 4, 0, 0, 0, 0, 0});
    const SCase cases[] = {
        {"empty", ""},
        {"header cut", Bytes({16, 0, 0})},
        {"count missing", Bytes({16, 0, 0, 0})},
        {"wrong record size", Bytes({15, 0, 0, 0, 1, 0, 0, 0}) + record},
        {"record size 0", Bytes({0, 0, 0, 0, 0, 0, 0, 0})},
        {"count beyond the file", Bytes({16, 0, 0, 0, 2, 0, 0, 0}) + record},
        {"huge count", Bytes({16, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) + record},
        {"last record cut", Bytes({16, 0, 0, 0, 1, 0, 0, 0}) + record.substr(0, 10)},
    };
    mvtest::CTempDir dir;
    const std::string good = dir.Write("good", Bytes({16, 0, 0, 0, 1, 0, 0, 0}) + record);
    const std::string logPath = dir.File("log.mvlog");
    mv::core::CLog::Instance().Open(logPath);
    for (const SCase& test : cases)
    {
        CTestPlayer player;
        // Each case first loads a good file, so the test can see that the failing load empties the
        // player.
        ASSERT_TRUE(player.Load(Wide(good)));
        ASSERT_EQ(player.GetCount(), 1u);
        // Remembers the log's length so that only lines from this load are searched.
        const size_t logSize = mvtest::ReadFileBytes(logPath).size();
        EXPECT_FALSE(player.Load(Wide(dir.Write(test.name, test.bytes)))) << test.name;
        EXPECT_EQ(player.GetCount(), 0u) << test.name;
        const std::string logged = mvtest::ReadFileBytes(logPath).substr(logSize);
        // The same fixed load-error message must appear for every case.
        EXPECT_NE(
            logged.find("caption: Ошибка\nmessage: Невозможно загрузить файл с данными!\n Файл испорчен "
                        "либо сохранен другой версией движка"),
            std::string::npos)
            << test.name;
        // Started anyway, the player replays nothing and stops at its first update.
        player.Start();
        EXPECT_TRUE(player.IsActive());
        mv::gui::CInputRouter router;
        // A default router is enough, since with no records there is nothing to route.
        player.Update(router);
        EXPECT_FALSE(player.IsActive()) << test.name;
    }
    mv::core::CLog::Instance().Close();
}

TEST(InputRecording, AFileThatCannotBeOpenedLeavesTheLoadedRecords)
{
    mvtest::CTempDir dir;
    CTestPlayer player;
    const std::string good = dir.Write("good", Bytes({16, 0, 0, 0, 0, 0, 0, 0}) + std::string(3, '\0'));
    ASSERT_TRUE(player.Load(Wide(good))); // bytes after the counted records are ignored
    EXPECT_EQ(player.GetCount(), 0u);
    const std::string two = dir.Write("two", Bytes({16, 0, 0, 0, 2, 0, 0, 0}) + std::string(32, '\0'));
    ASSERT_TRUE(player.Load(Wide(two)));
    // A file that cannot be opened fails without touching the loaded records, unlike bad content,
    // which empties the player.
    EXPECT_FALSE(player.Load(Wide(dir.File("absent"))));
    EXPECT_EQ(player.GetCount(), 2u);
    player.Clear();
    EXPECT_EQ(player.GetCount(), 0u);
}

TEST(InputRecording, DesignPointsBecomeWindowPixelsThroughTheLetterbox)
{
    // 1366 x 768 design shown at 1.5 in a window with 100-pixel bars left and right.
    EXPECT_EQ(mv::core::DesignToWindowPixels(CPoint(101, 33), mv::core::CPointF(1.5f, 1.5f),
                                             mv::core::CPointF(100.7f, 0.0f)),
              CPoint(251, 49));
    // Both cases match cutting the scaled point and the offset toward zero separately before
    // adding them. In the first case, 151.5 + 100.7 gives 151 + 100 = 251 rather than 252. Here,
    // -4.5 + 12.9 gives -4 + 12.
    EXPECT_EQ(mv::core::DesignToWindowPixels(CPoint(-3, 0), mv::core::CPointF(1.5f, 2.0f),
                                             mv::core::CPointF(0.0f, 12.9f)),
              CPoint(-4, 12));
}

} // namespace
