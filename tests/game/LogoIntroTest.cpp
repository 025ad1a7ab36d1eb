// The logo intro at the start of the demo game: timings, skipping by clicks, and logos that cannot
// be shown.

#include "game/menus/Branch.h"

#include "game/menus/MainMenuWindow.h"
#include "graphics/ImageWriter.h"
#include "gui/ImageWidget.h"
#include "tests/game/DemoGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

using game::CBranch;
using mvtest::CDemoGame;

uint16_t Alpha(const CBranch& intro)
{
    return intro.GetImage()->GetColor().a;
}

class LogoIntroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.StartAtMenu());
        m_Game.Step(0);
        m_Intro = m_Game.MainMenu()->GetLogoIntro();
        ASSERT_NE(m_Intro, nullptr);
    }

    CDemoGame m_Game;
    CBranch* m_Intro = nullptr;
};

TEST_F(LogoIntroTest, TheFirstLogoFadesInAndOutOverFourSecondsAndTheWholeIntroTakesTwentyFour)
{
    EXPECT_EQ(m_Intro->GetLogoCount(), 5u);
    // The intro covers the whole menu on the topmost layer.
    EXPECT_EQ(m_Intro->GetLayer(), -1);
    EXPECT_EQ(m_Intro->GetSize().x, m_Game.MainMenu()->GetSize().x);
    m_Game.StepFor(1000);
    EXPECT_EQ(Alpha(*m_Intro), 127);
    m_Game.StepFor(1000);
    EXPECT_EQ(Alpha(*m_Intro), 255);
    m_Game.StepFor(1500);
    EXPECT_EQ(Alpha(*m_Intro), 63);
    m_Game.StepFor(500);
    EXPECT_EQ(m_Intro->GetLogoCount(), 4u);
    // The others: 1000 ms in, 3000 ms held, 1000 ms out.
    m_Game.StepFor(500);
    EXPECT_EQ(Alpha(*m_Intro), 127);
    m_Game.StepFor(3000);
    EXPECT_EQ(Alpha(*m_Intro), 255);
    m_Game.StepFor(20000 - 3500 - 20);
    EXPECT_FALSE(m_Intro->IsFinished());
    EXPECT_EQ(m_Intro->GetLogoCount(), 1u);
    m_Game.StepFor(40);
    EXPECT_EQ(m_Game.MainMenu()->GetLogoIntro(), nullptr);
}

TEST_F(LogoIntroTest, ALongFrameCountsAsOneHundredMilliseconds)
{
    m_Game.Step(250);
    EXPECT_EQ(m_Intro->GetElapsed(), 100.0f);
    EXPECT_EQ(Alpha(*m_Intro), 12);
}

TEST_F(LogoIntroTest, AClickSkipsOneLogoAtMostEveryHalfSecond)
{
    m_Game.StepFor(500);
    m_Game.Click(683, 384);
    EXPECT_EQ(m_Intro->GetLogoCount(), 5u) << "not yet more than 500 ms";
    m_Game.Step(20);
    m_Game.Click(683, 384);
    EXPECT_EQ(m_Intro->GetLogoCount(), 4u);
    EXPECT_EQ(m_Intro->GetElapsed(), 0.0f);
    m_Game.StepFor(400);
    m_Game.Click(683, 384);
    EXPECT_EQ(m_Intro->GetLogoCount(), 4u);
    m_Game.StepFor(200);
    m_Game.Click(683, 384);
    EXPECT_EQ(m_Intro->GetLogoCount(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        m_Game.StepFor(520);
        m_Game.Click(683, 384);
    }
    // The last logo was clicked away: finished on the next update, then removed by the menu.
    EXPECT_EQ(m_Intro->GetLogoCount(), 0u);
    EXPECT_FALSE(m_Intro->IsFinished());
    m_Game.Step(20);
    EXPECT_EQ(m_Game.MainMenu()->GetLogoIntro(), nullptr);
}

bool SaveJpeg(const std::string& path, uint32_t width, uint32_t height)
{
    const std::vector<uint32_t> pixels(size_t(width) * height, 0xFF336699);
    return mv::misc::imagelib::SaveJpeg(std::u16string(path.begin(), path.end()), pixels.data(), width,
                                        height, 90);
}

TEST_F(LogoIntroTest, LogosThatCannotBeShownAreLeftOut)
{
    mvtest::CTempDir dir;
    const std::string tiny = dir.File("tiny.jpg");
    const std::string full = dir.File("full.jpg");
    const std::string cut = dir.File("cut.jpg");
    ASSERT_TRUE(SaveJpeg(tiny, 2, 40));
    ASSERT_TRUE(SaveJpeg(full, 64, 48));
    // The header reads, the picture data stops short: no logo of uninitialised pixels.
    const std::string bytes = mvtest::ReadFileBytes(full);
    const size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, scan + 24);

    boost::intrusive_ptr<CBranch> none(new CBranch({"branch/missing.jpg", tiny.c_str(), cut.c_str()}));
    EXPECT_EQ(none->GetLogoCount(), 0u);
    none->OnUpdate();
    EXPECT_TRUE(none->IsFinished());

    boost::intrusive_ptr<CBranch> one(new CBranch({cut.c_str(), full.c_str()}));
    ASSERT_EQ(one->GetLogoCount(), 1u);
    EXPECT_EQ(one->GetImage()->GetSize().x, 64.0f);
    EXPECT_EQ(one->GetImage()->GetSize().y, 48.0f);

    // A picture is read only when its logo comes up: the damaged one after the first counts until
    // the first logo has had its time.
    boost::intrusive_ptr<CBranch> later(new CBranch({full.c_str(), cut.c_str()}));
    EXPECT_EQ(later->GetLogoCount(), 2u);
    m_Game.Step(CBranch::kLongestFrame);
    for (int32_t shown = 0; shown <= CBranch::kFirstDuration; shown += CBranch::kLongestFrame)
        later->OnUpdate();
    EXPECT_EQ(later->GetLogoCount(), 0u);
    later->OnUpdate();
    EXPECT_TRUE(later->IsFinished());
}

} // namespace
