/*
 * Creates commands through the CCommandFactory singleton against scene s of a small level. The
 * tests cover object path lookup, instant and timed commands, sequence and parallel containers,
 * argument checking and registration. The fixture reloads the quest before each test. The step
 * clock is advanced by hand, so each Update sees an exact elapsed time. Timed commands finish only
 * in an Update after the clock passes their length, while instant commands are finished as soon as
 * they are created.
 */
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using qe::SCommandNode;
using qe::scripts::CCommandBase;
using qe::scripts::CCommandFactory;

// Builds a command node whose arguments all carry the name "p", so the commands here tell them
// apart only by position and count.
SCommandNode Command(const char* name, std::vector<const char*> arguments)
{
    SCommandNode node;
    node.m_Name = name;
    for (const char* argument : arguments)
        node.m_Arguments.push_back({mv::core::CFixedString("p"), mv::core::CFixedString(argument)});
    return node;
}

// A container node of the given kind, such as qe::kNodeSequence or qe::kNodeParallel, holding its
// children in order.
SCommandNode Container(uint32_t kind, std::vector<SCommandNode> children)
{
    SCommandNode node;
    node.m_Kind = kind;
    node.m_Children = std::move(children);
    return node;
}

class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Area c has object_flags 2, and the tests treat it as hidden from the start; x sits
        // inside group g, and far lives in scene t.
        ASSERT_TRUE(questtest::LoadQuest(questtest::QuestXml(
            R"(<level id="L1"><scene id="s" guid="S" flags="1"/><scene id="t" guid="T"/></level>)",
            R"(<scene_content guid="S"><objects><area id="a" guid="a"/><area id="b" guid="b"/><area id="c" guid="c" object_flags="2"/>
                 <group id="g" guid="g"><area id="x" guid="x"/></group></objects><scripts/></scene_content>
               <scene_content guid="T"><objects><area id="far" guid="far"/></objects><scripts/></scene_content>)")));
        m_Level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
        m_Scene = m_Level->FindScene("s");
    }

    std::unique_ptr<CCommandBase> Create(const SCommandNode& node)
    {
        // Every command is made for scene s.
        return CCommandFactory::Instance().Create(node, m_Scene, nullptr);
    }

    qe::CSceneObject* Object(const char* id) const { return m_Scene->FindObject(id); }

    // Stepped by hand in the timed tests before each Update.
    questtest::CStepClock m_Clock;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr;
};

TEST_F(CommandsTest, ObjectPathsReachOtherScenesAndGroupChildren)
{
    // A sleep serves only as a command on which to call FindObject.
    std::unique_ptr<CCommandBase> command = Create(Command("sleep", {"1000"}));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->FindObject("a"), Object("a"));
    // A "scene/" prefix looks in another scene and a "." reaches a group's child, and the two
    // combine. An unknown scene, a child of an object that is not a group, or an unknown id yields
    // nullptr.
    EXPECT_EQ(command->FindObject("t/far"), m_Level->FindScene("t")->FindObject("far"));
    EXPECT_EQ(command->FindObject("g.x"), static_cast<qe::CGroupObject*>(Object("g"))->FindChild("x"));
    EXPECT_EQ(command->FindObject("s/g.x"), command->FindObject("g.x"));
    EXPECT_EQ(command->FindObject("nowhere/a"), nullptr);
    EXPECT_EQ(command->FindObject("a.x"), nullptr);
    EXPECT_EQ(command->FindObject("missing"), nullptr);
}

TEST_F(CommandsTest, ASequenceOfInstantHidesFinishesAtCreation)
{
    const SCommandNode sequence = Container(
        qe::kNodeSequence, {Command("hide", {"a"}), Command("hide", {"b"}), Command("hide", {"g.x"})});
    std::unique_ptr<CCommandBase> command = Create(sequence);
    // None of the three hides has a duration, so the whole sequence ran during creation; empty
    // containers are finished at once too.
    EXPECT_TRUE(command->IsFinished());
    EXPECT_TRUE(Object("a")->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(Object("b")->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(command->FindObject("g.x")->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(Create(Container(qe::kNodeSequence, {}))->IsFinished());
    EXPECT_TRUE(Create(Container(qe::kNodeParallel, {}))->IsFinished());
}

TEST_F(CommandsTest, HideFadesOutInSteps)
{
    std::unique_ptr<CCommandBase> command = Create(Command("hide", {"a", "500"}));
    EXPECT_FALSE(command->IsFinished());
    // Over 500 ms the opacity drops by 0.2 per 100 ms step, and the hidden flag is held back until
    // the end.
    for (float expected : {0.8f, 0.6f, 0.4f, 0.2f})
    {
        m_Clock.Step(100);
        command->Update();
        EXPECT_FLOAT_EQ(Object("a")->GetOpacity(), expected);
        EXPECT_FALSE(Object("a")->HasFlags(qe::kObjectHidden));
    }
    m_Clock.Step(100);
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    // At the end the opacity is set to -1, and only then is the object marked hidden.
    EXPECT_EQ(Object("a")->GetOpacity(), -1.0f);
    EXPECT_TRUE(Object("a")->HasFlags(qe::kObjectHidden));
}

TEST_F(CommandsTest, ShowFadesInAHiddenObject)
{
    std::unique_ptr<CCommandBase> command = Create(Command("show", {"c", "200"}));
    EXPECT_FALSE(Object("c")->HasFlags(qe::kObjectHidden)) << "visible at once";
    // show clears the hidden flag at once and starts from opacity 0; 50 of 200 ms then gives 0.25.
    EXPECT_EQ(Object("c")->GetOpacity(), 0.0f);
    m_Clock.Step(50);
    command->Update();
    EXPECT_FLOAT_EQ(Object("c")->GetOpacity(), 0.25f);
    m_Clock.Step(150);
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_EQ(Object("c")->GetOpacity(), -1.0f);
    EXPECT_TRUE(Create(Command("show", {"a"}))->IsFinished()) << "already visible";
}

TEST_F(CommandsTest, WrongArgumentsOrMissingObjectsFinishAtOnce)
{
    // Each case is rejected or has nothing to do. The cases are: missing or extra arguments; an
    // unknown object; hiding the already hidden c; a sleep with a fractional time, no time or a
    // non-numeric time; play_animation with no argument or on an area rather than a clip; and
    // play_sound with zero or three arguments.
    const SCommandNode cases[] = {
        Command("hide", {}),
        Command("hide", {"a", "1", "2"}),
        Command("hide", {"missing"}),
        Command("hide", {"c"}),
        Command("sleep", {"0.05"}),
        Command("sleep", {}),
        Command("sleep", {"x"}),
        Command("play_animation", {}),
        Command("play_animation", {"a"}),
        Command("play_sound", {}),
        Command("play_sound", {"1", "2", "3"}),
    };
    for (const SCommandNode& node : cases)
    {
        std::unique_ptr<CCommandBase> command = Create(node);
        ASSERT_NE(command, nullptr) << node.m_Name.CStr();
        EXPECT_TRUE(command->IsFinished()) << node.m_Name.CStr() << " " << node.GetArgumentCount();
    }
    // None of the cases above hid a, not even the one with too many arguments.
    EXPECT_FALSE(Object("a")->HasFlags(qe::kObjectHidden));
}

TEST_F(CommandsTest, SleepWaitsItsTime)
{
    std::unique_ptr<CCommandBase> command = Create(Command("sleep", {"250.9"}));
    // 250.9 is waited as 250 ms: 200 ms is not enough, and 250 ms is.
    m_Clock.Step(200);
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    m_Clock.Step(50);
    command->Update();
    EXPECT_TRUE(command->IsFinished());
}

TEST_F(CommandsTest, AParallelFinishesWithItsLastChild)
{
    std::unique_ptr<CCommandBase> command = Create(Container(
        qe::kNodeParallel, {Command("sleep", {"100"}), Command("sleep", {"300"}), Command("hide", {"a"})}));
    // The instant hide child runs during creation; the parallel ends only when the 300 ms sleep
    // does.
    EXPECT_TRUE(Object("a")->HasFlags(qe::kObjectHidden));
    m_Clock.Step(150);
    command->Update();
    EXPECT_FALSE(command->IsFinished());
    m_Clock.Step(150);
    command->Update();
    EXPECT_TRUE(command->IsFinished());
}

TEST_F(CommandsTest, PlaySoundWithALimitOfZeroStopsAtTheNextUpdate)
{
    // A sound that does not exist finishes at once with one argument, but with a leading limit of
    // 0 the command stays unfinished until its next Update.
    std::unique_ptr<CCommandBase> played = Create(Command("play_sound", {"no_such_sound"}));
    EXPECT_TRUE(played->IsFinished());
    std::unique_ptr<CCommandBase> limited = Create(Command("play_sound", {"0", "no_such_sound"}));
    EXPECT_FALSE(limited->IsFinished());
    m_Clock.Step(16);
    limited->Update();
    EXPECT_TRUE(limited->IsFinished());
}

TEST_F(CommandsTest, UnknownCommandsAreReportedAndLaterRegistrationsWin)
{
    mvtest::CLogCapture log;
    EXPECT_EQ(Create(Command("no_such_command", {})), nullptr);
    EXPECT_NE(log.Text().find("Command is not registered: 'no_such_command'"), std::string::npos);
    // A sequence passes over a child that cannot be made.
    EXPECT_TRUE(Create(Container(qe::kNodeSequence, {Command("no_such_command", {})}))->IsFinished());

    struct SFirst
    {
        static std::unique_ptr<CCommandBase> Make(const SCommandNode&, qe::CScene*, void*) { return nullptr; }
    };
    struct SSecond
    {
        static std::unique_ptr<CCommandBase> Make(const SCommandNode& node, qe::CScene* scene, void* host)
        {
            return CCommandFactory::Instance().Create(Command("sleep", {node.GetArgument(0)}), scene, host);
        }
    };
    // The factory is a process-wide singleton, so "twice" stays registered for any later test in
    // this process; the second registration replaces the first.
    CCommandFactory::Instance().Register("twice", SFirst::Make);
    CCommandFactory::Instance().Register("twice", SSecond::Make);
    std::unique_ptr<CCommandBase> command = Create(Command("twice", {"100"}));
    ASSERT_NE(command, nullptr);
    // An unfinished command can only come from SSecond's sleep, since SFirst returns nullptr.
    EXPECT_FALSE(command->IsFinished());
}

} // namespace
