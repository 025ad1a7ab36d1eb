// The game's video commands on a level of the tests' own: a video whose file does not open plays
// for no time, so the command's whole course runs in a frame or two.

#include "game/shell/GameCommands.h"
#include "quest/ClipObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "tests/game/CommandNode.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <memory>
#include <string>

namespace
{

// Object flag bits as these tests check them: the clip's object_flags of 3 starts it both disabled
// and hidden, and the video's 2 starts it hidden.
constexpr uint16_t kDisabled = 1;
constexpr uint16_t kHidden = 2;

class CGameWindowAnimationCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the game's commands with the factory before any Run asks it to create one by
        // name.
        game::RegisterCommands();
        // The one scene holds a video whose file is missing, a clip whose clip is missing and an
        // image, so every command under test runs with nothing real to play.
        ASSERT_TRUE(
            m_Level.Build("<scene id=\"room\" guid=\"s1\" flags=\"1\" size=\"1366 768\"/>\n",
                          "<scene_content guid=\"s1\"><objects>\n"
                          "<video id=\"film\" guid=\"o3\" video_id=\"no_such.ogv\" animation_flags=\"1\" "
                          "object_flags=\"2\"/>\n"
                          "<clip id=\"hands\" guid=\"o2\" clip_id=\"no_such_clip\" object_flags=\"3\"/>\n"
                          "<image id=\"picture\" guid=\"o1\" image_id=\"no_such_image\"/>\n"
                          "</objects><scripts/></scene_content>\n"));
        m_Room = m_Level.Scene("room");
    }

    // Builds a command node from the name and arguments, then has the factory create the command
    // for the room, with nullptr as the third argument.
    std::unique_ptr<qe::scripts::CCommandBase> Run(const char* name,
                                                   std::initializer_list<const char*> arguments)
    {
        // A std::list never moves its elements on push_back, so each node keeps one address for as
        // long as the fixture lives.
        m_Nodes.push_back(mvtest::CommandNode(name, "p", arguments));
        return qe::scripts::CCommandFactory::Instance().Create(m_Nodes.back(), m_Room, nullptr);
    }

    mvtest::CLogCapture m_Log;
    mvtest::CMinigameQuestLevel m_Level;
    qe::CScene* m_Room = nullptr;
    std::list<qe::SCommandNode> m_Nodes;
};

TEST_F(CGameWindowAnimationCommandsTest, ASkippableAnimationShowsItsCompanionUntilTheVideoEnds)
{
    // With the companion clip named and the third argument "true", the animation becomes skippable
    // and the companion is shown while the video plays.
    std::unique_ptr<qe::scripts::CCommandBase> command = Run("play_anim_ex", {"film", "hands", "true"});
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->IsFinished());
    EXPECT_TRUE(game::IsAnimationSkippable());
    EXPECT_FALSE(m_Room->FindObject("film")->HasFlags(kHidden));
    EXPECT_FALSE(m_Room->FindObject("hands")->HasFlags(kDisabled | kHidden));
    // A video that cannot open has no time to play.
    m_Level.Frame();
    // After one frame the unopened video has already ended, so this update finishes the command,
    // clears the skippable state and hides and disables the companion again.
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_FALSE(game::IsAnimationSkippable());
    EXPECT_TRUE(m_Room->FindObject("hands")->HasFlags(kDisabled | kHidden));
}

TEST_F(CGameWindowAnimationCommandsTest, WithoutTheSkipFlagOrAVideoNothingWaits)
{
    std::unique_ptr<qe::scripts::CCommandBase> command = Run("play_anim_ex", {"film", "hands"});
    EXPECT_FALSE(game::IsAnimationSkippable());
    EXPECT_TRUE(m_Room->FindObject("hands")->HasFlags(kHidden)) << "a companion needs all three arguments";
    // An image is not a video, so the command finishes at once and nothing becomes skippable.
    EXPECT_TRUE(Run("play_anim_ex", {"picture", "", "true"})->IsFinished());
    EXPECT_FALSE(game::IsAnimationSkippable());
    // An object the room does not have also finishes the command at once.
    EXPECT_TRUE(Run("play_anim_ex", {"nothing"})->IsFinished());
}

TEST_F(CGameWindowAnimationCommandsTest, ClipSoundMutesOnlyClips)
{
    auto* clip = static_cast<qe::CClipObject*>(m_Room->FindObject("hands"));
    // "false" mutes the named clip's sound and "true" unmutes it; the command finishes in the call
    // that creates it.
    EXPECT_TRUE(Run("clip_sound", {"false", "hands"})->IsFinished());
    EXPECT_TRUE(clip->GetClip().IsMuted());
    Run("clip_sound", {"true", "hands"});
    EXPECT_FALSE(clip->GetClip().IsMuted());
    // The picture is not a clip, so muting it does nothing and still finishes.
    EXPECT_TRUE(Run("clip_sound", {"false", "picture"})->IsFinished());
    // sync_start with a sound name and an object that is not a clip also finishes at once.
    EXPECT_TRUE(Run("sync_start", {"sfx_pump", "picture"})->IsFinished());
}

} // namespace
