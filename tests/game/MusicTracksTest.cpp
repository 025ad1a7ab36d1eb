/*
 * Tests game::CMusicTracks on a small tracks file written into a temporary app folder. The tests
 * cover which level's list loads, how the first track follows the random draw before the rotation
 * walks the list, and what an empty or missing level does. Each test loads a level, then calls
 * Update frame by frame and records GetCurrent.
 */
#include "game/shell/MusicTracks.h"

#include "core/Random.h"
#include "sound/AudioManager.h"
#include "tests/support/AppFolder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::CMusicTracks;

// Three levels cover a list of three, a list of one and an empty list; level_9 is absent, which
// the missing-level test relies on.
const char* const kTracks = R"(<?xml version="1.0"?>
<tracks>
  <level id="level_1"><track id="music_a"/><track id="music_b"/><track id="music_c"/></level>
  <level id="level_2"><track id="music_solo"/></level>
  <level id="level_3"/>
</tracks>
)";

class MusicTracksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        m_Folder.Dir().Write("properties/tracks.xml", kTracks);
    }
    void TearDown() override
    {
        m_Folder.Leave();
        // The audio manager is a singleton, so destroying it here keeps one test's state out of
        // the next.
        mv::sound::CAudioManager::DestroyInstance();
    }

    // Where the rotation stands after each of `frames` updates; no track is a defined sound here,
    // so each one ends at once and the next update moves on.
    static std::vector<int> Rotation(CMusicTracks& tracks, int frames)
    {
        std::vector<int> order;
        for (int i = 0; i < frames; ++i)
        {
            tracks.Update();
            order.push_back(tracks.GetCurrent());
        }
        return order;
    }

    // A seed whose first draw modulo `count` is `wanted`.
    static void SeedFirstDraw(int wanted, int count)
    {
        // Tries seeds from 1 upward until Rand() % count gives wanted, then reseeds with that seed
        // so the code under test makes the same first draw. If wanted is outside 0 to count - 1,
        // the loop never ends.
        for (unsigned seed = 1;; ++seed)
        {
            mv::core::SeedRand(seed);
            if (mv::core::Rand() % count == wanted)
            {
                mv::core::SeedRand(seed);
                return;
            }
        }
    }

    mvtest::CAppFolder m_Folder;
};

TEST_F(MusicTracksTest, FirstTrackFollowsTheDrawThenListOrder)
{
    CMusicTracks tracks;
    tracks.Load("properties/tracks.xml", "level_1");
    ASSERT_EQ(tracks.GetTrackCount(), 3u);
    SeedFirstDraw(1, 3);
    // With the first draw set to 1, the positions recorded after each update are 2, 0, 1, 2,
    // moving one along the list of three and wrapping from 2 to 0.
    EXPECT_EQ(Rotation(tracks, 4), (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(MusicTracksTest, ASingleTrackPlaysAgain)
{
    CMusicTracks tracks;
    tracks.Load("properties/tracks.xml", "level_2");
    // A list of one stays on index 0 every frame.
    EXPECT_EQ(Rotation(tracks, 3), (std::vector<int>{0, 0, 0}));
}

TEST_F(MusicTracksTest, ALevelWithoutTracksPlaysNothing)
{
    CMusicTracks tracks;
    tracks.Load("properties/tracks.xml", "level_3");
    // -1 is what GetCurrent reports when there is no track to play.
    EXPECT_EQ(Rotation(tracks, 2), (std::vector<int>{-1, -1}));
}

TEST_F(MusicTracksTest, AMissingLevelIsReportedAndKeepsTheOldList)
{
    CMusicTracks tracks;
    tracks.Load("properties/tracks.xml", "level_1");
    mvtest::CLogCapture log;
    tracks.Load("properties/tracks.xml", "level_9");
    EXPECT_NE(log.Text().find("Can't find level 'level_9' in music tracks file"), std::string::npos);
    // The failed load leaves the level_1 list of three in place.
    EXPECT_EQ(tracks.GetTrackCount(), 3u);
    // A new level's list replaces the old one.
    tracks.Load("properties/tracks.xml", "level_2");
    EXPECT_EQ(tracks.GetTrackCount(), 1u);
}

} // namespace
