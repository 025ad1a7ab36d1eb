#include "sound/openalpool/OpenALPool.h"
#include "core/TimeGroup.h"
#include "core/TimeStamp.h"
#include "platform/AudioDeviceWatcher.h"
#include "sound/AudioManager.h"
#include "sound/DeviceChangeNotifier.h"
#include "sound/SoundClock.h"
#include "sound/SoundDefinitions.h"
#include "sound/openalpool/OpenALChannel.h"
#include "sound/openalpool/OpenALDevice.h"
#include "tests/support/LoopbackMix.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using mv::sound::CAudioManager;
using mv::sound::COpenALChannel;
using mv::sound::COpenALPool;
using mv::sound::DeviceChangeNotifier;

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::atomic<int> g_Calls{0};
void CountCall()
{
    ++g_Calls;
}

TEST(DeviceChangeNotifier, CallsTheListenerOncePerRealChange)
{
    DeviceChangeNotifier& notifier = DeviceChangeNotifier::Instance();
    notifier.SetListener(&CountCall);
    g_Calls = 0;
    // The first report of a run always counts: nothing was reported before.
    notifier.OnDefaultDeviceChanged(0, 0, u"speakers");
    EXPECT_EQ(g_Calls, 1);
    notifier.OnDefaultDeviceChanged(0, 1, u"speakers");
    notifier.OnDefaultDeviceChanged(0, 2, u"speakers");
    EXPECT_EQ(g_Calls, 1);
    // One report per role for a new device: one call.
    for (int role = 0; role < 3; ++role)
        notifier.OnDefaultDeviceChanged(0, role, u"headphones");
    EXPECT_EQ(g_Calls, 2);
    // Capture devices do not matter.
    notifier.OnDefaultDeviceChanged(1, 0, u"microphone");
    EXPECT_EQ(g_Calls, 2);
    notifier.OnDefaultDeviceChanged(0, 0, nullptr);
    EXPECT_EQ(g_Calls, 3);
    notifier.SetListener(nullptr);
    notifier.OnDefaultDeviceChanged(0, 0, u"other");
    EXPECT_EQ(g_Calls, 3);
}

TEST(AudioDeviceWatcher, ReportsNothingWhileTheDeviceStays)
{
    mvtest::UseWaveOutput();
    plat::CAudioDeviceWatcher watcher;
    watcher.Start([](const char*, void*) { ++g_Calls; }, nullptr, 5);
    g_Calls = 0;
    Sleep(60);
    watcher.Stop();
    EXPECT_EQ(g_Calls, 0);
}

// A default device that the test changes under the watcher.
std::mutex g_ProbeLock;
std::string g_DefaultName = "speakers";
bool g_Connected = true;
std::vector<std::string> g_Reports;

std::string FakeDefaultName()
{
    std::lock_guard<std::mutex> lock(g_ProbeLock);
    return g_DefaultName;
}

bool FakeConnected()
{
    std::lock_guard<std::mutex> lock(g_ProbeLock);
    return g_Connected;
}

void SetFakeDevice(const std::string& name, bool connected)
{
    std::lock_guard<std::mutex> lock(g_ProbeLock);
    g_DefaultName = name;
    g_Connected = connected;
}

size_t ReportCount()
{
    std::lock_guard<std::mutex> lock(g_ProbeLock);
    return g_Reports.size();
}

// Waits (up to two seconds) for the watcher's thread to make `count` reports.
bool WaitForReports(size_t count)
{
    for (int i = 0; i < 400 && ReportCount() < count; ++i)
        Sleep(5);
    return ReportCount() >= count;
}

TEST(AudioDeviceWatcher, ReportsEachChangeOfTheDefaultDeviceAndEachLossOnce)
{
    SetFakeDevice("speakers", true);
    g_Reports.clear();
    plat::CAudioDeviceWatcher watcher({&FakeDefaultName, &FakeConnected});
    watcher.Start(
        [](const char* id, void*)
        {
            std::lock_guard<std::mutex> lock(g_ProbeLock);
            g_Reports.push_back(id);
        },
        nullptr, 2);
    Sleep(30);
    EXPECT_EQ(ReportCount(), 0u);

    SetFakeDevice("headphones", true);
    ASSERT_TRUE(WaitForReports(1));
    // The device in use is unplugged: one report, however long it stays lost.
    SetFakeDevice("headphones", false);
    ASSERT_TRUE(WaitForReports(2));
    Sleep(30);
    EXPECT_EQ(ReportCount(), 2u);
    // Back again, then lost a second time: each is a change.
    SetFakeDevice("headphones", true);
    ASSERT_TRUE(WaitForReports(3));
    SetFakeDevice("headphones", false);
    ASSERT_TRUE(WaitForReports(4));
    watcher.Stop();

    std::lock_guard<std::mutex> lock(g_ProbeLock);
    ASSERT_EQ(g_Reports.size(), 4u);
    EXPECT_EQ(g_Reports[0], "headphones");
    EXPECT_NE(g_Reports[1], "headphones");
    EXPECT_EQ(g_Reports[2], "headphones");
    EXPECT_NE(g_Reports[3], g_Reports[1]);
}

class OpenALPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mvtest::UseWaveOutput();
        LoadSounds();
    }
    void TearDown() override { CAudioManager::DestroyInstance(); }

    // The sounds in a new manager, on the device that opens for it.
    void LoadSounds()
    {
        m_Files.Add("long.ogg", mvtest::EncodeTone(440.0, 8.0, 0.3, 1, 44100));
        m_Files.Add("tiny.ogg", mvtest::EncodeTone(440.0, 0.02, 0.3, 2, 44100));
        m_Files.Add("loop.ogg", mvtest::EncodeTone(440.0, 0.05, 0.3, 2, 44100));
        const std::string xml = "<?xml version=\"1.0\"?><sounds><sound id=\"long\" file=\"long.ogg\"/>"
                                "<sound id=\"loop\" file=\"loop.ogg\" repeat=\"-1\"/></sounds>";
        mv::sound::CSoundDefinitions definitions;
        ASSERT_TRUE(definitions.ParseXml(xml.c_str(), static_cast<uint32_t>(xml.size())));
        CAudioManager::Instance().LoadSoundTypes(definitions);
        ASSERT_TRUE(CAudioManager::Instance().IsDeviceReady());
        ASSERT_NE(COpenALPool::Instance(), nullptr);
    }

    static COpenALChannel* Channel(uint32_t handle)
    {
        return static_cast<COpenALChannel*>(CAudioManager::Instance().FindSound(handle)->GetChannel());
    }

    mvtest::CSoundFiles m_Files;
};

TEST_F(OpenALPool, StreamShorterThanABlockEnds)
{
    COpenALChannel* channel = COpenALPool::Instance()->Acquire("tiny.ogg");
    ASSERT_NE(channel, nullptr);
    channel->Play();
    EXPECT_EQ(channel->GetQueuedCount(), 1);
    EXPECT_EQ(channel->CountSourceBuffers(), 1);
    for (int i = 0; i < 100 && !channel->IsStopped(); ++i)
    {
        Sleep(10);
        channel->CheckEnd();
    }
    EXPECT_TRUE(channel->IsStopped());
    COpenALPool::Instance()->Release(channel);
    EXPECT_FALSE(channel->IsInUse());
    EXPECT_EQ(channel->CountSourceBuffers(), 0);
    EXPECT_EQ(COpenALPool::Instance()->Acquire("nothing.ogg"), nullptr);
    EXPECT_EQ(COpenALPool::Instance()->CountInUse(), 0u);
}

// A looping stream much shorter than the queue rewinds inside the refill; the queue never holds a
// buffer twice or loses one.
TEST_F(OpenALPool, LoopingKeepsItsQueueWhole)
{
    const uint32_t handle = CAudioManager::Instance().PlaySound("loop");
    COpenALChannel* channel = Channel(handle);
    ASSERT_NE(channel, nullptr);
    for (int i = 0; i < 30; ++i)
    {
        Sleep(10);
        EXPECT_EQ(channel->GetQueuedCount(), channel->CountSourceBuffers());
        EXPECT_LE(channel->GetQueuedCount(), COpenALChannel::kBufferCount);
        EXPECT_FALSE(channel->IsStopped());
    }
    EXPECT_GT(channel->GetPosition(), 0.1);
    channel->Seek(0.02);
    EXPECT_GE(channel->GetPosition(), 0.02);
    EXPECT_EQ(channel->GetQueuedCount(), channel->CountSourceBuffers());
}

// Moving a paused sound leaves it paused at the new place: it does not play on. Its place is read
// against the device's own mix, rendered in step with the frames, whatever the machine's load.
TEST_F(OpenALPool, SetSoundPositionOnAPausedSoundKeepsItPaused)
{
    mvtest::CLoopbackMix mix;
    LoadSounds();
    CAudioManager& manager = CAudioManager::Instance();
    const auto frames = [&](int ms)
    {
        for (int done = 0; done < ms; done += 10)
        {
            manager.Update();
            mix.Render(10);
        }
    };
    const uint32_t handle = manager.PlaySound("long");
    COpenALChannel* channel = Channel(handle);
    ASSERT_NE(channel, nullptr);
    frames(100);
    ASSERT_TRUE(manager.PauseSound(handle, true));
    ASSERT_TRUE(manager.SetSoundPosition(handle, 3.0f));
    EXPECT_EQ(channel->GetState(), int(COpenALChannel::kPaused));
    const double landed = channel->GetPosition();
    EXPECT_NEAR(landed, 3.0, 0.05);
    frames(200);
    EXPECT_EQ(channel->GetPosition(), landed);
    ASSERT_TRUE(manager.PauseSound(handle, false));
    frames(200);
    EXPECT_GT(channel->GetPosition(), landed + 0.05);
}

// A change of the default device arrives on the notifier's thread while the sounds stream and the
// main thread works on their channels: every busy channel comes back where it was, as loud as it was,
// paused when it was paused. What plays before and after the change is mixed in step with frames of
// game time (the reopened device is a loopback device too), so a busy machine plays as far.
TEST_F(OpenALPool, DeviceChangeRestartsTheChannels)
{
    mvtest::CLoopbackMix mix;
    LoadSounds();
    CAudioManager& manager = CAudioManager::Instance();
    const auto frames = [&](int ms)
    {
        for (int done = 0; done < ms; done += 10)
        {
            manager.Update();
            mix.Render(10);
        }
    };
    const uint32_t playing = manager.PlaySound("long");
    const uint32_t paused = manager.PlaySound("long");
    manager.SetSoundVolume(playing, 60, 0, 0);
    manager.SetSoundVolume(paused, 40, 0, 0);
    manager.PauseSound(paused, true);
    frames(300);
    COpenALChannel* playingChannel = Channel(playing);
    COpenALChannel* pausedChannel = Channel(paused);
    const double playingBefore = playingChannel->GetPosition();
    const double pausedBefore = pausedChannel->GetPosition();
    EXPECT_GT(playingBefore, 0.2);

    std::atomic<bool> done{false};
    std::thread notifier(
        [&]
        {
            for (int change = 0; change < 3; ++change)
            {
                const std::u16string id =
                    u"device " + std::u16string(1, static_cast<char16_t>(u'a' + change));
                for (int role = 0; role < 3; ++role)
                    DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(0, role, id.c_str());
            }
            done = true;
        });
    while (!done)
    {
        playingChannel->GetPosition();
        pausedChannel->IsStopped();
        manager.Update();
        Sleep(1);
    }
    notifier.join();

    EXPECT_TRUE(mv::sound::HasAudioContext());
    EXPECT_EQ(playingChannel->GetState(), COpenALChannel::kPlaying);
    EXPECT_EQ(pausedChannel->GetState(), COpenALChannel::kPaused);
    EXPECT_FLOAT_EQ(playingChannel->GetGain(), 0.6f);
    EXPECT_FLOAT_EQ(pausedChannel->GetGain(), 0.4f);
    EXPECT_GE(playingChannel->GetPosition(), playingBefore);
    EXPECT_NEAR(pausedChannel->GetPosition(), pausedBefore, 0.05);
    EXPECT_EQ(playingChannel->GetQueuedCount(), playingChannel->CountSourceBuffers());
    frames(100);
    EXPECT_TRUE(manager.IsSoundPlaying(playing));
    EXPECT_GT(playingChannel->GetPosition(), playingBefore);
    manager.PauseSound(paused, false);
    EXPECT_EQ(pausedChannel->GetState(), COpenALChannel::kPlaying);
}

} // namespace
