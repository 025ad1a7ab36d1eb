// A machine without a sound device: the game plays silent, its log says why at once, and the player
// is told once the game has been on screen a moment, not over a window that has drawn nothing yet.
#include "core/Log.h"
#include "core/TimeGroup.h"
#include "sound/AudioManager.h"
#include "sound/SoundClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

using mv::sound::CAudioManager;

// OpenAL Soft reads its drivers once per process, at its first call: the case runs in a process of
// its own, started with no driver to open.
constexpr const char* kChildMark = "MV_TEST_NO_SOUND_DEVICE";

void RunFrames(int ms)
{
    for (int done = 0; done < ms; done += 10)
    {
        mv::sound::CSoundClock::GetGroup()->Update(10);
        CAudioManager::Instance().Update();
    }
}

TEST(NoSoundDevice, TheLogSaysWhyAtOnceAndThePlayerIsToldOnceTheGameHasPlayedAMoment)
{
    if (std::getenv(kChildMark) == nullptr)
    {
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
        mvtest::CTempDir dir;
        const std::string out = dir.File("out.txt");
        const std::string command = std::string(kChildMark) + "=1 ALSOFT_DRIVERS=none '" + self +
                                    "' --gtest_filter=NoSoundDevice.* >'" + out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << mvtest::ReadFileBytes(out);
        return;
    }
    mvtest::CLogCapture log;
    CAudioManager::DestroyInstance();
    EXPECT_FALSE(CAudioManager::Instance().IsDeviceReady());
    mv::core::CLog::Instance().Flush();
    EXPECT_NE(log.Text().find("the sound device cannot be opened: "), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("ALSOFT_DRIVERS=none"), std::string::npos) << log.Text();
    RunFrames(1400);
    mv::core::CLog::Instance().Flush();
    EXPECT_EQ(log.Text().find("Cannot initialize audio subsystem."), std::string::npos) << log.Text();
    RunFrames(200);
    mv::core::CLog::Instance().Flush();
    const std::string text = log.Text();
    const std::string box = "caption: Warning\nmessage: Cannot initialize audio subsystem.";
    const size_t told = text.find(box);
    ASSERT_NE(told, std::string::npos) << text;
    // Once per failure.
    RunFrames(3000);
    mv::core::CLog::Instance().Flush();
    EXPECT_EQ(log.Text().find("Cannot initialize audio subsystem.", told + box.size()), std::string::npos);
    CAudioManager::DestroyInstance();
}

} // namespace
