// A block still running its commands when the player leaves the game (held by what ends the level,
// which waits while the game is left) is kept in the save at the step it was at and taken up again
// after Play. Over both lives, a command that changes the game runs once, what ends the level runs
// once, and only speech, sound and the waits between them run again.

#include "core/Point.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/SavableState.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "quest/scripts/HeldPlace.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/MinigameBlock.h"
#include "quest/scripts/SceneScripts.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

using qe::scripts::CCommandBase;
using qe::scripts::ECommandRole;
using Runs = std::map<std::string, int>;

// Each run of a stand-in command, by its name and first argument.
Runs& Counted()
{
    static Runs runs;
    return runs;
}

void Count(const qe::SCommandNode& node)
{
    const std::string argument = node.GetArgumentCount() > 0 ? node.GetArgument(0) : "";
    ++Counted()[std::string(node.m_Name.CStr()) + (argument.empty() ? "" : " " + argument)];
}

// The game's speech and sound, and its taking of an item: counted and finished at once.
class CCountedCommand : public CCommandBase
{
public:
    CCountedCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host) : CCommandBase(scene, host)
    {
        Count(node);
        Finish();
    }
    void Update() override {}
    static std::unique_ptr<CCommandBase> Make(const qe::SCommandNode& node, qe::CScene* scene, void* host)
    {
        return std::make_unique<CCountedCommand>(node, scene, host);
    }
};

// The game's level end: it waits while the game is left.
class CLevelEnd : public CCommandBase
{
public:
    CLevelEnd(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CCommandBase(scene, host), m_Node(node)
    {
        Update();
    }
    void Update() override
    {
        const qe::scripts::CLevelScripts* scripts = GetScene()->GetLevel()->GetScripts();
        if (IsFinished() || scripts->IsLeaving())
            return;
        Count(m_Node);
        Finish();
    }
    static std::unique_ptr<CCommandBase> Make(const qe::SCommandNode& node, qe::CScene* scene, void* host)
    {
        return std::make_unique<CLevelEnd>(node, scene, host);
    }

private:
    const qe::SCommandNode& m_Node;
};

// A film that may not be skipped: it plays for a second, and a skip does not end it.
class CFilm : public CCommandBase
{
public:
    CFilm(const qe::SCommandNode& node, qe::CScene* scene, void* host) : CCommandBase(scene, host)
    {
        Count(node);
    }
    void Update() override
    {
        if (!IsFinished() && CountDown(m_Left))
            Finish();
    }
    static std::unique_ptr<CCommandBase> Make(const qe::SCommandNode& node, qe::CScene* scene, void* host)
    {
        return std::make_unique<CFilm>(node, scene, host);
    }

private:
    uint32_t m_Left = 1000;
};

// The game's snapshots: none while a block is in the middle of its commands, unless the game is
// being left.
class CSnapshots : public qe::CSavableState
{
public:
    bool StoreState() override
    {
        if (!m_Level || (m_Level->IsScriptActing() && !m_Level->GetScripts()->IsLeaving()))
            return false;
        qe::CStateBuffer buffer;
        buffer.Allocate(m_Level->GetStateSize());
        buffer.Rewind();
        if (!m_Level->SaveState(buffer))
            return false;
        m_Save.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
        return true;
    }
    qe::CLevel* m_Level = nullptr;
    std::vector<uint8_t> m_Save;
};

std::string HallQuest(const std::string& scripts)
{
    return questtest::QuestXml(
        R"(<level id="L1"><scene id="hall" guid="H" flags="1" size="1366 768" work_area="0 0 1366 768"/>
           <scene id="box" guid="B" flags="2" size="400 300"/></level>)",
        R"(<scene_content guid="H"><objects>
          <area id="lock" guid="L1"><point offset="300 100"/><point offset="400 100"/><point offset="400 200"/><point offset="300 200"/></area>
          <area id="rope" guid="L2"><point offset="100 500"/><point offset="200 500"/><point offset="200 600"/><point offset="100 600"/></area>
          <area id="door" guid="L3"><point offset="900 500"/><point offset="1000 500"/><point offset="1000 600"/><point offset="900 600"/></area>
        </objects><scripts>)" +
            scripts + R"(
          <action_block guid="R1" id="ring" object="rope" active_object=""><correct_commands><take p1="bell"/></correct_commands></action_block>
        </scripts></scene_content><scene_content guid="B"><objects/><scripts/></scene_content>)");
}

std::string Sequence(const std::string& commands)
{
    return "<sequence>" + commands + "</sequence>";
}

std::string AutoBlock(const std::string& commands, const std::string& inputs = "")
{
    return R"(<auto_action_block guid="A2" id="auto"><commands>)" + Sequence(commands) + "</commands>" +
           inputs + "</auto_action_block>";
}

// How the block's commands begin: on their own, by a key, a stone or a rock used on the lock, by a
// click on the door (a scene block) or by a solved puzzle.
enum class EStart
{
    kAuto,
    kKey,
    kStone,
    kRock,
    kDoor,
    kPuzzle,
};

struct SHeldCase
{
    const char* what;
    std::string scripts;
    // The scripts of the quest the second life plays; empty: the same.
    std::string newerScripts;
    EStart start;
    Runs runs;
    // Taken up again, the block only waits before its line: the player's clicks go on.
    bool pacesWhenTakenUp = false;
};

const std::string kEnd = "<complete_level/>";
const std::string kWait = R"(<sleep p1="1000"/>)";

std::string ManyTakes(int count)
{
    std::string takes;
    for (int i = 0; i < count; ++i)
        takes += R"(<take p1="c)" + std::to_string(i) + R"("/>)";
    return takes;
}

Runs ManyTakeRuns(int count, Runs runs)
{
    for (int i = 0; i < count; ++i)
        runs["take c" + std::to_string(i)] = 1;
    return runs;
}

const std::vector<SHeldCase>& Cases()
{
    static const std::vector<SHeldCase> cases = {
        {"a game-changing command after the wait",
         AutoBlock(R"(<say p1="1"/>)" + kWait + R"(<take p1="coin"/>)" + kEnd),
         "",
         EStart::kAuto,
         {{"say 1", 1}, {"take coin", 1}, {"complete_level", 1}}},
        {"the sound and the line before the wait",
         AutoBlock(R"(<take p1="coin"/><sound p1="bell"/><say p1="1"/>)" + kWait + kEnd),
         "",
         EStart::kAuto,
         {{"take coin", 1}, {"sound bell", 2}, {"say 1", 2}, {"complete_level", 1}}},
        {"a block begun while the game is left",
         R"(<action_block guid="A1" id="key" object="lock" active_object="key"><correct_commands>)" +
             Sequence(R"(<take p1="key"/>)" + kWait) + "</correct_commands></action_block>" +
             AutoBlock(R"(<take p1="coin"/><say p1="1"/>)" + kEnd,
                       R"(<unblock_inputs><input guid="A1"/></unblock_inputs>)"),
         "",
         EStart::kKey,
         {{"take key", 1}, {"take coin", 1}, {"say 1", 2}, {"complete_level", 1}}},
        {"a shorter block in a newer quest",
         AutoBlock(R"(<take p1="coin"/><take p1="cap"/><take p1="hat"/><say p1="1"/>)" + kWait + kEnd),
         AutoBlock(R"(<take p1="coin"/>)" + kEnd),
         EStart::kAuto,
         {{"take coin", 1}, {"take cap", 1}, {"take hat", 1}, {"say 1", 1}, {"complete_level", 1}}},
        {"a changed block of the same length in a newer quest",
         AutoBlock(R"(<take p1="coin"/><take p1="cap"/><take p1="hat"/><say p1="1"/>)" + kWait + kEnd),
         AutoBlock(R"(<say p1="1"/>)" + kWait + R"(<take p1="coin"/><take p1="cap"/><take p1="hat"/>)" +
                   kEnd),
         EStart::kAuto,
         {{"take coin", 1}, {"take cap", 1}, {"take hat", 1}, {"say 1", 1}, {"complete_level", 1}}},
        {"a puzzle's answer that ends the level",
         R"(<minigame_block guid="P1" id="puzzle" minigame="none"><commands>)" +
             Sequence(R"(<take p1="coin"/><say p1="3"/>)" + kWait + kEnd) + "</commands></minigame_block>",
         "",
         EStart::kPuzzle,
         {{"take coin", 1}, {"say 3", 2}, {"complete_level", 1}}},
        {"an action's incorrect commands that end the level",
         R"(<action_block guid="A1" id="key" object="lock" active_object="stone"><correct_commands><take p1="key"/></correct_commands>
            <incorrect_commands>)" +
             Sequence(R"(<take p1="stone"/><say p1="4"/>)" + kWait + kEnd) +
             R"(</incorrect_commands><condition_inputs><input guid="R1"/></condition_inputs></action_block>)",
         "",
         EStart::kStone,
         {{"take stone", 1}, {"say 4", 2}, {"complete_level", 1}, {"take key", 0}}},
        {"a scene block's open commands that end the level",
         R"(<scene_block guid="S1" id="to_box" object="door" scene="box"><preopen_commands>)" +
             Sequence(R"(<take p1="coin"/><say p1="5"/>)" + kWait + kEnd) +
             "</preopen_commands></scene_block>",
         "",
         EStart::kDoor,
         {{"take coin", 1}, {"say 5", 2}, {"complete_level", 1}}},
        {"a level end past thirty steps", AutoBlock(ManyTakes(33) + R"(<say p1="1"/>)" + kWait + kEnd), "",
         EStart::kAuto, ManyTakeRuns(33, {{"say 1", 2}, {"complete_level", 1}})},
        {"a wait taken up again before its line",
         AutoBlock(R"(<take p1="coin"/>)" + kWait + R"(<say p1="1"/>)" + kEnd),
         "",
         EStart::kAuto,
         {{"take coin", 1}, {"say 1", 2}, {"complete_level", 1}},
         true},
    };
    return cases;
}

class HeldBlockResumeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        questtest::RegisterOpenScene();
        qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::Instance();
        factory.Register("take", CCountedCommand::Make);
        factory.Register("say", CCountedCommand::Make, ECommandRole::kSpeaks);
        factory.Register("sound", CCountedCommand::Make, ECommandRole::kSpeaks);
        factory.Register("complete_level", CLevelEnd::Make, ECommandRole::kCloses);
    }

    std::unique_ptr<qe::CLevel> NewLevel(const std::string& scripts)
    {
        EXPECT_TRUE(questtest::LoadQuest(HallQuest(scripts)));
        std::unique_ptr<qe::CLevel> level =
            qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &m_Snapshots);
        m_Snapshots.m_Level = level.get();
        return level;
    }

    void Frame(qe::CLevel& level)
    {
        m_Clock.Step(50);
        level.UpdateScripts();
    }

    static void Begin(qe::CLevel& level, EStart start)
    {
        qe::CScene* hall = level.FindScene("hall");
        if (start == EStart::kKey)
            ASSERT_TRUE(hall->OnClick(mv::core::CPoint(350, 150), "key"));
        if (start == EStart::kStone)
            ASSERT_TRUE(hall->OnClick(mv::core::CPoint(350, 150), "stone"));
        if (start == EStart::kRock)
            ASSERT_TRUE(hall->OnClick(mv::core::CPoint(350, 150), "rock"));
        if (start == EStart::kDoor)
            ASSERT_TRUE(hall->OnClick(mv::core::CPoint(950, 550), ""));
        if (start != EStart::kPuzzle)
            return;
        for (qe::scripts::CBlockBase* block : hall->GetScripts()->GetBlocksOfKind(qe::kBlockMinigame))
        {
            auto* puzzle = static_cast<qe::scripts::CMinigameBlock*>(block);
            puzzle->OnMinigameComplete();
            puzzle->RunCommands();
        }
    }

    // As the game leaves: the scripts run to rest, then the last snapshot is taken.
    void Leave(qe::CLevel& level)
    {
        level.GetScripts()->BeginLeaving();
        level.RunScriptsToRest();
        level.StoreState();
        level.GetScripts()->EndLeaving();
    }

    CSnapshots m_Snapshots;
    questtest::CStepClock m_Clock;
};

// Left at every frame of the block's run (its wait takes 20 frames), then played on from the save.
TEST_F(HeldBlockResumeTest, EachCommandRunsAsOftenOverBothLivesAsInOnePlay)
{
    mvtest::CLogCapture log;
    for (const SHeldCase& c : Cases())
    {
        for (int leaveAt = 0; leaveAt <= 22; ++leaveAt)
        {
            Counted().clear();
            // Left once the level has ended, the level is over: each command ran as in one play.
            bool endedFirst = false;
            m_Snapshots.m_Save.clear();
            {
                std::unique_ptr<qe::CLevel> level = NewLevel(c.scripts);
                ASSERT_NE(level, nullptr) << c.what;
                Frame(*level);
                Begin(*level, c.start);
                for (int frame = 0; frame < leaveAt; ++frame)
                    Frame(*level);
                endedFirst = Counted()["complete_level"] == 1;
                Leave(*level);
                m_Snapshots.m_Level = nullptr;
            }
            const std::string what = std::string(c.what) + ", left at frame " + std::to_string(leaveAt);
            std::unique_ptr<qe::CLevel> level = NewLevel(c.newerScripts.empty() ? c.scripts : c.newerScripts);
            ASSERT_NE(level, nullptr) << what;
            ASSERT_TRUE(level->LoadState(m_Snapshots.m_Save.data(), uint32_t(m_Snapshots.m_Save.size())))
                << what;
            Frame(*level);
            if (c.pacesWhenTakenUp && Counted()["complete_level"] == 0)
                EXPECT_FALSE(level->IsScriptActing())
                    << what << ": the wait before the line leaves the clicks";
            for (int frame = 0; frame < 60; ++frame)
                Frame(*level);
            for (const auto& [command, runs] : c.runs)
                EXPECT_EQ(Counted()[command], endedFirst ? std::min(runs, 1) : runs)
                    << what << ": " << command;
            m_Snapshots.m_Level = nullptr;
        }
    }
}

// A block with more steps than a save can keep the place of is found by its record (the quest
// compiler refuses its quest).
TEST(HeldBlockRoomTest, ABlockPastTheStepsASaveKeepsIsFound)
{
    using qe::scripts::CBlockBase;
    qe::SCommandNode take;
    take.m_Name = "take";
    qe::SCommandNode sequence;
    sequence.m_Kind = qe::kNodeSequence;
    sequence.m_Children.assign(CBlockBase::kMostHeldSteps, take);
    qe::SBlockRecord record;
    record.m_Kind = qe::kBlockEnvironment;
    record.m_CommandSets.push_back({{}, take});
    record.m_CommandSets.push_back({{}, sequence});
    std::string problem;
    EXPECT_TRUE(CBlockBase::HasHeldRoom(record, problem)) << problem;
    record.m_CommandSets.back().m_Tree->m_Children.push_back(take);
    EXPECT_FALSE(CBlockBase::HasHeldRoom(record, problem));
    EXPECT_EQ(problem, "has a sequence of 4095 steps, more than the 4094 a save can keep its place in");
}

// Containers nested deeper than a save's place names, or side by side in more than it keeps the
// bytes of, are found by the record; a level with such a block logs it when it is made.
TEST(HeldBlockRoomTest, ABlockNestedPastWhatASaveKeepsIsFound)
{
    using qe::scripts::CBlockBase;
    qe::SCommandNode take;
    take.m_Name = "take";
    qe::SCommandNode nested = take;
    for (int depth = 0; depth < 16; ++depth)
    {
        qe::SCommandNode sequence;
        sequence.m_Kind = qe::kNodeSequence;
        sequence.m_Children = {take, nested};
        nested = sequence;
    }
    qe::SBlockRecord record;
    record.m_Kind = qe::kBlockAutoAction;
    record.m_Commands = nested;
    std::string problem;
    EXPECT_TRUE(CBlockBase::HasHeldRoom(record, problem)) << problem;
    qe::SCommandNode parallel;
    parallel.m_Kind = qe::kNodeParallel;
    parallel.m_Children = {*record.m_Commands};
    record.m_Commands = parallel;
    EXPECT_FALSE(CBlockBase::HasHeldRoom(record, problem));
    EXPECT_EQ(problem, "nests its commands in more than the 16 sequences and parallels a save can keep its "
                       "place in");

    qe::SCommandNode wide;
    wide.m_Kind = qe::kNodeParallel;
    wide.m_Children.assign(CBlockBase::kMostHeldSteps, take);
    record.m_Commands = qe::SCommandNode();
    record.m_Commands->m_Kind = qe::kNodeParallel;
    record.m_Commands->m_Children.assign(16, wide);
    EXPECT_FALSE(CBlockBase::HasHeldRoom(record, problem));
    EXPECT_EQ(problem, "runs so many commands side by side that where it stands takes more than the 65535 "
                       "bytes a save keeps of it");

    std::string commands = "<take/>";
    for (int depth = 0; depth < 17; ++depth)
        commands = "<sequence><take/>" + commands + "</sequence>";
    mvtest::CLogCapture log;
    ASSERT_TRUE(questtest::LoadQuest(HallQuest(AutoBlock(commands))));
    CSnapshots snapshots;
    std::unique_ptr<qe::CLevel> level =
        qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &snapshots);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(log.Text().find("script block 'auto' of scene 'hall' nests its commands in more than the 16"),
              std::string::npos)
        << log.Text();
}

// Each shape of block a quest may have, held in a film that may not be skipped: `take` changes the
// game, `say` speaks, `film` plays for a second and `end` ends the level (it waits while the game is
// left).
struct SShapeCase
{
    const char* what;
    std::string scripts;
    // The scripts of the quest the second life plays; empty: the same.
    std::string newerScripts;
    EStart start;
    Runs runs;
    // What the second life logs of where it went on; null: nothing asked.
    const char* logged = nullptr;
};

const std::string kFilm = "<film/>";

std::string Sets(const char* block, const std::string& attributes, const std::string& sets)
{
    return std::string("<") + block + R"( guid="A1" id="sets" object="lock" )" + attributes + ">" + sets +
           "</" + block + ">";
}

std::string Set(const char* item, const std::string& commands)
{
    return std::string(R"(<commands active_object=")") + item + R"(">)" + Sequence(commands) + "</commands>";
}

const std::vector<SShapeCase>& ShapeCases()
{
    static const std::vector<SShapeCase> cases = {
        {"an action's second command set",
         Sets("action_block", R"(active_object="crowbar")",
              R"(<correct_commands><take p1="crowbar"/></correct_commands>)" +
                  Set("stone", R"(<say p1="a"/>)" + kFilm + R"(<take p1="stone"/><end/>)") +
                  Set("rock", R"(<take p1="rock"/><say p1="b"/>)" + kFilm + "<end/>")),
         "",
         EStart::kRock,
         {{"take rock", 1},
          {"say b", 2},
          {"film", 2},
          {"end", 1},
          {"say a", 0},
          {"take stone", 0},
          {"take crowbar", 0}}},
        {"an environment's second command set",
         Sets("environment_block", "",
              Set("chest", R"(<say p1="a"/>)" + kFilm + R"(<take p1="chest"/><end/>)") +
                  Set("key", R"(<take p1="key"/><say p1="b"/>)" + kFilm + "<end/>")),
         "",
         EStart::kKey,
         {{"take key", 1}, {"say b", 2}, {"film", 2}, {"end", 1}, {"say a", 0}, {"take chest", 0}}},
        {"a take beside the film",
         AutoBlock(R"(<parallel><take p1="coin"/><film/></parallel><take p1="key"/><end/>)"),
         "",
         EStart::kAuto,
         {{"take coin", 1}, {"film", 2}, {"take key", 1}, {"end", 1}}},
        {"a line before a take beside the film",
         AutoBlock(R"(<say p1="1"/><parallel><take p1="coin"/><film/></parallel><take p1="key"/><end/>)"),
         "",
         EStart::kAuto,
         {{"say 1", 2}, {"take coin", 1}, {"film", 2}, {"take key", 1}, {"end", 1}}},
        {"an auto block's film at step 31", AutoBlock(ManyTakes(31) + kFilm + R"(<take p1="key"/><end/>)"),
         "", EStart::kAuto, ManyTakeRuns(31, {{"film", 2}, {"take key", 1}, {"end", 1}})},
        {"a scene block's open commands' film at step 2",
         R"(<scene_block guid="S1" id="to_box" object="door" scene="box"><preopen_commands>)" +
             Sequence(R"(<take p1="coin"/><take p1="cap"/>)" + kFilm + R"(<take p1="key"/><end/>)") +
             "</preopen_commands></scene_block>",
         "",
         EStart::kDoor,
         {{"take coin", 1}, {"take cap", 1}, {"film", 2}, {"take key", 1}, {"end", 1}}},
        {"the second of two level ends in a changed quest",
         AutoBlock(R"(<take p1="a"/><end p1="1"/><take p1="b"/>)" + kFilm + R"(<end p1="2"/>)"),
         AutoBlock(R"(<take p1="a"/><end p1="1"/><take p1="b"/><take p1="c"/>)" + kFilm + R"(<end p1="2"/>)"),
         EStart::kAuto,
         {{"take a", 1}, {"end 1", 1}, {"take b", 1}, {"take c", 0}, {"film", 1}, {"end 2", 1}}},
        {"a sequence inside a parallel beside the film",
         AutoBlock(R"(<parallel><film/><sequence><film p1="2"/><take p1="gem"/></sequence></parallel>)"
                   R"(<take p1="key"/><end/>)"),
         "",
         EStart::kAuto,
         {{"take gem", 1}, {"take key", 1}, {"end", 1}}},
        {"a level end inside a parallel's sequence",
         AutoBlock(R"(<parallel><film/><sequence><take p1="gem"/>)" + kWait +
                   R"(<end/></sequence></parallel>)"),
         "",
         EStart::kAuto,
         {{"take gem", 1}, {"end", 1}}},
        {"a parallel begun while the game is left",
         AutoBlock(R"(<take p1="a"/>)" + kWait +
                   R"(<parallel><take p1="b"/><film/></parallel><take p1="c"/><end/>)"),
         "",
         EStart::kAuto,
         {{"take a", 1}, {"take b", 1}, {"take c", 1}, {"end", 1}}},
        {"a nested sequence held in its film",
         AutoBlock(R"(<sequence><film/><take p1="gem"/></sequence><take p1="key"/><end/>)"),
         "",
         EStart::kAuto,
         {{"take gem", 1}, {"take key", 1}, {"end", 1}}},
        {"a nested sequence held in its film after a take",
         AutoBlock(R"(<sequence><take p1="coin"/><film/></sequence><take p1="key"/><end/>)"),
         "",
         EStart::kAuto,
         {{"take coin", 1}, {"take key", 1}, {"end", 1}}},
        {"a step put in before the film in a newer quest",
         AutoBlock(R"(<take p1="a"/><film/><parallel><take p1="b"/><end/></parallel>)"),
         AutoBlock(R"(<take p1="a"/><take p1="x"/><film/><parallel><take p1="b"/><end/></parallel>)"),
         EStart::kAuto,
         {{"take a", 1}, {"take b", 1}, {"end", 1}}},
        {"the film and the second level end gone in a newer quest",
         AutoBlock(R"(<take p1="a"/><end p1="1"/><take p1="b"/>)" + kFilm + R"(<end p1="2"/>)"),
         AutoBlock(R"(<take p1="a"/><end p1="1"/><take p1="b"/><take p1="c"/>)"),
         EStart::kAuto,
         {{"take a", 1}, {"end 1", 1}, {"take b", 1}, {"end 2", 0}}},
        {"an environment's sets listed the other way round in a newer quest",
         Sets("environment_block", "",
              Set("chest", R"(<say p1="a"/>)" + kFilm + R"(<take p1="chest"/><end/>)") +
                  Set("key", R"(<take p1="key"/><say p1="b"/>)" + kFilm + "<end/>")),
         Sets("environment_block", "",
              Set("key", R"(<take p1="key"/><say p1="b"/>)" + kFilm + "<end/>") +
                  Set("chest", R"(<say p1="a"/>)" + kFilm + R"(<take p1="chest"/><end/>)")),
         EStart::kKey,
         {{"take key", 1}, {"say b", 2}, {"end", 1}, {"say a", 0}, {"take chest", 0}}},
        {"a line put in the held parallel in a newer quest",
         AutoBlock(R"(<take p1="a"/><parallel><film/><sequence><film p1="2"/><take p1="gem"/></sequence>)"
                   R"(<end p1="e"/></parallel>)"),
         AutoBlock(R"(<take p1="a"/><parallel><film/><sequence><film p1="2"/><take p1="gem"/></sequence>)"
                   R"(<say p1="1"/><end p1="e"/></parallel>)"),
         EStart::kAuto,
         {{"take a", 1}, {"take gem", 1}, {"end e", 1}},
         "script block 'auto' was saved at a place its commands no longer fit; it goes on where the place "
         "fits them best"},
        {"a take put in before the held film in a newer quest",
         AutoBlock(R"(<take p1="a"/>)" + kFilm + R"(<take p1="b"/><end/>)"),
         AutoBlock(R"(<take p1="a"/><take p1="x"/>)" + kFilm + R"(<take p1="b"/><end/>)"),
         EStart::kAuto,
         {{"take a", 1}, {"take x", 0}, {"take b", 1}, {"end", 1}},
         "script block 'auto' was saved at a place its commands no longer fit; it goes on where the place "
         "fits them best"},
        {"the held parallel made a sequence in a newer quest",
         AutoBlock(R"(<take p1="a"/><parallel><film/><end p1="e"/></parallel>)"),
         AutoBlock(R"(<take p1="a"/><sequence><film/><end p1="e"/></sequence>)"),
         EStart::kAuto,
         {{"take a", 1}, {"end e", 1}},
         "script block 'auto' was saved at a place its commands no longer fit; it goes on from step 2 of 2"},
        {"the environment's held set gone in a newer quest, a block waiting for it",
         Sets("environment_block", "",
              Set("chest", R"(<take p1="chest"/>)") + Set("key", R"(<take p1="key"/>)" + kFilm)) +
             AutoBlock(R"(<take p1="after"/>)", R"(<unblock_inputs><input guid="A1"/></unblock_inputs>)"),
         Sets("environment_block", "", Set("chest", R"(<take p1="chest"/>)")) +
             AutoBlock(R"(<take p1="after"/>)", R"(<unblock_inputs><input guid="A1"/></unblock_inputs>)"),
         EStart::kKey,
         {{"take key", 1}, {"take chest", 0}, {"take after", 1}},
         "script block 'sets' was saved in commands it no longer has; it goes on as if they had ended"},
    };
    return cases;
}

class HeldBlockShapesTest : public HeldBlockResumeTest
{
protected:
    static void SetUpTestSuite()
    {
        HeldBlockResumeTest::SetUpTestSuite();
        qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::Instance();
        factory.Register("film", CFilm::Make, ECommandRole::kHolds);
        factory.Register("end", CLevelEnd::Make, ECommandRole::kCloses);
    }

    // The block begun, 100 ms of frames, the game left as the game leaves it; the save it wrote.
    std::vector<uint8_t> PlayAndLeave(const std::string& scripts, EStart start)
    {
        m_Snapshots.m_Save.clear();
        std::unique_ptr<qe::CLevel> level = NewLevel(scripts);
        if (!level)
            return {};
        Frame(*level);
        Begin(*level, start);
        Frame(*level);
        Frame(*level);
        Leave(*level);
        m_Snapshots.m_Level = nullptr;
        return m_Snapshots.m_Save;
    }

    // The save loaded into a fresh level, and 4 s of frames.
    void PlayOn(const std::string& scripts, const std::vector<uint8_t>& save, const char* what)
    {
        std::unique_ptr<qe::CLevel> level = NewLevel(scripts);
        ASSERT_NE(level, nullptr) << what;
        ASSERT_TRUE(level->LoadState(save.data(), uint32_t(save.size()))) << what;
        for (int frame = 0; frame < 80; ++frame)
            Frame(*level);
        m_Snapshots.m_Level = nullptr;
    }
};

// Over both lives each command runs as often as in one play, but the film and the line before it,
// which the player sees again.
TEST_F(HeldBlockShapesTest, EachCommandRunsAsOftenOverBothLivesAsInOnePlay)
{
    for (const SShapeCase& c : ShapeCases())
    {
        mvtest::CLogCapture log;
        Counted().clear();
        const std::vector<uint8_t> save = PlayAndLeave(c.scripts, c.start);
        EXPECT_EQ(Counted()["film"], 1) << c.what << ": held in the film";
        PlayOn(c.newerScripts.empty() ? c.scripts : c.newerScripts, save, c.what);
        for (const auto& [command, runs] : c.runs)
            EXPECT_EQ(Counted()[command], runs) << c.what << ": " << command;
        if (c.logged)
            EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.what << "\n" << log.Text();
    }
}

// Where the level's held places begin in a save: at their tag, after the scripts of the scenes.
size_t HeldPlacesAt(const std::vector<uint8_t>& save)
{
    const uint8_t tag[] = {'H', 'L', 'D', '2'};
    const auto found = std::find_end(save.begin(), save.end(), std::begin(tag), std::end(tag));
    return found == save.end() ? 0 : size_t(found - save.begin());
}

// Before the held places, the scripts: the scene count, whose top bit tells of them, then the hall's
// guid, block count and two blocks' guids and state bytes, and the box's guid and block count.
constexpr size_t kSavedScripts = 4 + (12 + 2 * 9) + 12;

// The save as the earliest games wrote it: it ends before the held places.
bool CutHeldPlaces(std::vector<uint8_t>& save)
{
    const size_t places = HeldPlacesAt(save);
    if (places < kSavedScripts || save[places - kSavedScripts + 3] != 0x80)
        return false;
    save.resize(places);
    save[places - kSavedScripts + 3] = 0;
    return true;
}

// The save as the game before this one wrote it: its held places keep each block's word alone.
bool KeepHeldWordsOnly(std::vector<uint8_t>& save)
{
    const size_t places = HeldPlacesAt(save);
    if (places == 0)
        return false;
    qe::CStateReader reader(save.data() + places + 4, save.size() - places - 4);
    const uint32_t blocks = reader.ReadU32();
    qe::CStateBuffer words;
    words.Allocate(8 + 12 * blocks);
    words.Rewind();
    words.WriteU32(0x444C4548).WriteU32(blocks);
    for (uint32_t i = 0; i < blocks; ++i)
    {
        words.WriteI64(reader.ReadI64()).WriteU32(reader.ReadU32());
        reader.ReadBlob();
    }
    if (reader.IsFailed() || reader.GetRemaining() != 0 || words.IsOverrun())
        return false;
    save.resize(places);
    save.insert(save.end(), words.GetData(), words.GetData() + words.GetSize());
    return true;
}

struct SEarlierSaveCase
{
    const char* what;
    std::string scripts;
    // Turns this game's save into the earlier one.
    bool (*earlier)(std::vector<uint8_t>&);
    Runs runs;
};

// A save of an earlier game, which ends before the held places or keeps only their words, still
// takes its block up again.
TEST_F(HeldBlockShapesTest, AnEarlierGamesSaveIsTakenUpAgain)
{
    mvtest::CLogCapture log;
    const std::vector<SEarlierSaveCase> cases = {
        {"a film after a take, without held places",
         AutoBlock(R"(<take p1="coin"/>)" + kFilm + R"(<take p1="key"/><end/>)"),
         CutHeldPlaces,
         {{"take coin", 1}, {"film", 2}, {"take key", 1}, {"end", 1}}},
        {"a film past the steps of the state byte, without held places",
         AutoBlock(ManyTakes(31) + kFilm + R"(<parallel><take p1="b"/><end/></parallel>)"), CutHeldPlaces,
         ManyTakeRuns(31, {{"take b", 1}, {"end", 1}})},
        {"a film after a take, with the held places' words",
         AutoBlock(R"(<take p1="coin"/>)" + kFilm + R"(<take p1="key"/><end/>)"),
         KeepHeldWordsOnly,
         {{"take coin", 1}, {"film", 2}, {"take key", 1}, {"end", 1}}},
        {"a film past the steps of the state byte, with the held places' words",
         AutoBlock(ManyTakes(31) + kFilm + R"(<parallel><take p1="b"/><end/></parallel>)"), KeepHeldWordsOnly,
         ManyTakeRuns(31, {{"film", 2}, {"take b", 1}, {"end", 1}})},
        {"a take, then a film beside a sequence's film and a level end, with the held places' words",
         AutoBlock(R"(<take p1="a"/><parallel><film/><sequence><film p1="2"/><take p1="gem"/></sequence>)"
                   R"(<end p1="e"/></parallel>)"),
         KeepHeldWordsOnly,
         {{"take a", 1}, {"take gem", 1}, {"end e", 1}}},
        {"a take beside the film, with the held places' words",
         AutoBlock(R"(<take p1="a"/><parallel><take p1="p"/>)" + kFilm +
                   R"(</parallel><take p1="b"/><end/>)"),
         KeepHeldWordsOnly,
         {{"take a", 1}, {"take p", 1}, {"take b", 1}, {"end", 1}}},
        {"a sleep that ran out and a take before the film, with the held places' words",
         AutoBlock(R"(<take p1="a"/><sequence><sleep p1="50"/><take p1="b"/>)" + kFilm + "</sequence><end/>"),
         KeepHeldWordsOnly,
         {{"take a", 1}, {"take b", 1}, {"film", 2}, {"end", 1}}},
        {"a level end past a sleep the leave skipped, beside a film, with the held places' words",
         AutoBlock(R"(<take p1="a"/><parallel>)" + kFilm +
                   R"(<sequence><sleep p1="1000"/><end/></sequence>)"
                   "</parallel>"),
         KeepHeldWordsOnly,
         {{"take a", 1}, {"film", 2}, {"end", 1}}},
    };
    for (const SEarlierSaveCase& c : cases)
    {
        Counted().clear();
        std::vector<uint8_t> save = PlayAndLeave(c.scripts, EStart::kAuto);
        ASSERT_TRUE(c.earlier(save)) << c.what;
        PlayOn(c.scripts, save, c.what);
        for (const auto& [command, runs] : c.runs)
            EXPECT_EQ(Counted()[command], runs) << c.what << ": " << command;
    }
}

// A damaged held place is refused with a log line: a tree's kind past those there are, a path's
// kind past those there are, a path that runs past its bytes, a length past the section's end.
TEST_F(HeldBlockShapesTest, ADamagedHeldPlaceIsRefused)
{
    const std::string scripts = AutoBlock(R"(<take p1="coin"/><parallel>)" + kFilm + R"(<end/></parallel>)");
    const std::vector<uint8_t> save = PlayAndLeave(scripts, EStart::kAuto);
    const size_t places = HeldPlacesAt(save);
    ASSERT_GT(places, 0u);
    // Each block's guid and word, then its place's length and bytes: the auto block's is the one
    // with a path (the ring's holds one command); the first of its bytes tells the kind of tree and
    // the fifth the kind of the path's root.
    size_t length = places + 8 + 12;
    for (int block = 0; block < 2 && save[length] < 6; ++block)
        length += 4 + save[length] + 12;
    const size_t bytes = length + 4;
    ASSERT_GE(save[length], 6);
    struct SDamage
    {
        size_t at;
        uint8_t value;
        const char* logged;
    };
    const std::vector<SDamage> damages = {
        {bytes, 9, "the saved held place of script block 'auto' is damaged"},
        {bytes + 4, 7, "the saved held place of script block 'auto' is damaged"},
        {bytes + 4, 3, "the saved held place of script block 'auto' is damaged"},
        // A length past the section's end.
        {length + 1, 1, "level 'L1': the saved held places of its blocks are damaged"},
    };
    for (const SDamage& damage : damages)
    {
        std::vector<uint8_t> damaged = save;
        damaged[damage.at] = damage.value;
        mvtest::CLogCapture log;
        std::unique_ptr<qe::CLevel> level = NewLevel(scripts);
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->LoadState(damaged.data(), uint32_t(damaged.size()))) << damage.logged;
        EXPECT_NE(log.Text().find(damage.logged), std::string::npos) << log.Text();
        m_Snapshots.m_Level = nullptr;
    }
}

// A command tree: a sequence or a parallel of trees, or a command.
struct STree
{
    // A command's element; empty for a container.
    std::string command;
    std::string kind;
    std::vector<STree> children;
};

std::string Xml(const STree& tree)
{
    if (!tree.command.empty())
        return tree.command;
    std::string children;
    for (const STree& child : tree.children)
        children += Xml(child);
    return "<" + tree.kind + ">" + children + "</" + tree.kind + ">";
}

bool IsSleep(const STree& tree)
{
    return tree.command.rfind("<sleep", 0) == 0;
}

bool IsEnd(const STree& tree)
{
    return tree.command.rfind("<end", 0) == 0;
}

bool IsSpeech(const STree& tree)
{
    return tree.command.rfind("<say", 0) == 0 ||
           (tree.command.empty() && std::all_of(tree.children.begin(), tree.children.end(), IsSpeech));
}

bool HoldsEnd(const STree& tree)
{
    return IsEnd(tree) || std::any_of(tree.children.begin(), tree.children.end(), HoldsEnd);
}

bool HoldsSleep(const STree& tree)
{
    return IsSleep(tree) || std::any_of(tree.children.begin(), tree.children.end(), HoldsSleep);
}

// Where a branch that began in play rests once the game is left (a leave skips sleeps): at a film,
// or at a level end past a sleep (`slept`), which waits while the game is left.
bool Rests(const STree& tree, bool slept)
{
    return tree.command == "<film/>" || (slept && IsEnd(tree));
}

// Where a branch that began while the game was left rests: at its first level end.
bool RestsAtEnd(const STree& tree, bool)
{
    return IsEnd(tree);
}

// Command trees made from a fixed seed: sequences and parallels nested up to three deep, of takes
// (which change the game), lines, films, waits and level ends, each take and end named apart; and the
// takes and lines a newer quest puts in, from a seed of their own.
class CTreeMaker
{
public:
    // An auto block's commands: a sequence or a parallel at the root.
    STree Tree() { return Container(1); }
    // The takes and ends of the trees made so far.
    const std::vector<std::string>& Counted() const { return m_Counted; }
    void ClearCounted() { m_Counted.clear(); }
    STree NewTake() { return {R"(<take p1="new)" + std::to_string(++m_Labels) + R"("/>)", "", {}}; }
    STree NewLine() { return {R"(<say p1="new)" + std::to_string(++m_Labels) + R"("/>)", "", {}}; }
    // Where a newer quest changes a tree: one of `count`.
    uint32_t PickChange(uint32_t count) { return m_Changes() % count; }

private:
    // The standard fixes mt19937's numbers, unlike its distributions'.
    uint32_t Pick(uint32_t count) { return m_Random() % count; }

    STree Node(int depth) { return depth < 3 && Pick(3) == 0 ? Container(depth + 1) : Command(); }

    STree Container(int depth)
    {
        STree tree;
        tree.kind = Pick(2) == 0 ? "sequence" : "parallel";
        for (uint32_t count = 1 + Pick(4); count > 0; --count)
            tree.children.push_back(Node(depth));
        return tree;
    }

    STree Command()
    {
        const std::string label = std::to_string(++m_Labels);
        STree tree;
        switch (Pick(20))
        {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            m_Counted.push_back("take " + label);
            tree.command = R"(<take p1=")" + label + R"("/>)";
            break;
        case 6:
        case 7:
        case 8:
            tree.command = R"(<say p1=")" + label + R"("/>)";
            break;
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            tree.command = "<film/>";
            break;
        case 14:
        case 15:
        case 16:
            tree.command = Pick(2) == 0 ? R"(<sleep p1="200"/>)" : R"(<sleep p1="700"/>)";
            break;
        default:
            m_Counted.push_back("end " + label);
            tree.command = R"(<end p1=")" + label + R"("/>)";
        }
        return tree;
    }

    std::mt19937 m_Random{72};
    std::mt19937 m_Changes{7};
    int m_Labels = 0;
    std::vector<std::string> m_Counted;
};

// How a newer quest changes a tree at the place a save holds it in.
enum class EChange
{
    // A line put in each parallel held, anywhere among its children.
    kLineInParallel,
    // A take put in each sequence held, before the step it runs.
    kTakeBefore,
    // A step without a level end left out of each sequence held, before the steps it runs again.
    kStepLeftOut,
};

// The tree as a newer quest changes it around `held`, its deepest containers first; false when it
// changes nothing.
bool Change(STree& tree, const qe::scripts::SHeldNode& held, EChange change, CTreeMaker& maker)
{
    using qe::scripts::SHeldNode;
    if (held.kind == SHeldNode::kSequence && tree.kind == "sequence" && held.at < tree.children.size())
    {
        const bool changed = Change(tree.children[held.at], held.children.front(), change, maker);
        if (change == EChange::kTakeBefore)
        {
            tree.children.insert(tree.children.begin() + maker.PickChange(held.at + 1), maker.NewTake());
            return true;
        }
        std::vector<size_t> steps;
        for (size_t step = 0; step < held.from; ++step)
        {
            if (!HoldsEnd(tree.children[step]))
                steps.push_back(step);
        }
        if (change != EChange::kStepLeftOut || steps.empty())
            return changed;
        tree.children.erase(tree.children.begin() +
                            std::ptrdiff_t(steps[maker.PickChange(uint32_t(steps.size()))]));
        return true;
    }
    if (held.kind != SHeldNode::kParallel || tree.kind != "parallel" ||
        held.children.size() != tree.children.size())
        return false;
    bool changed = false;
    for (size_t i = 0; i < held.children.size(); ++i)
    {
        if (held.children[i].kind != SHeldNode::kDone)
            changed = Change(tree.children[i], held.children[i], change, maker) || changed;
    }
    if (change != EChange::kLineInParallel)
        return changed;
    const size_t at = maker.PickChange(uint32_t(tree.children.size() + 1));
    tree.children.insert(tree.children.begin() + std::ptrdiff_t(at), maker.NewLine());
    return true;
}

// The place of the save's block held with a path; false when no block is.
bool SavedPath(const std::vector<uint8_t>& save, qe::scripts::SHeldNode& path)
{
    const size_t places = HeldPlacesAt(save);
    if (places == 0)
        return false;
    qe::CStateReader reader(save.data() + places + 4, save.size() - places - 4);
    const uint32_t blocks = reader.ReadU32();
    for (uint32_t i = 0; i < blocks && !reader.IsFailed(); ++i)
    {
        reader.ReadI64();
        reader.ReadU32();
        qe::scripts::SHeldPlace place;
        if (qe::scripts::DecodeHeldPlace(reader.ReadBlob(), place) && place.hasPath)
        {
            path = place.path;
            return true;
        }
    }
    return false;
}

class HeldBlockTreesTest : public HeldBlockShapesTest
{
protected:
    static std::string Block(const STree& tree)
    {
        return R"(<auto_action_block guid="A2" id="auto"><commands>)" + Xml(tree) +
               "</commands></auto_action_block>";
    }

    // One play of the tree from the block's start: the frames until it ends.
    int PlayThrough(const std::string& scripts)
    {
        std::unique_ptr<qe::CLevel> level = NewLevel(scripts);
        if (!level)
            return 0;
        int frames = 0;
        for (Frame(*level); level->IsScriptBusy() && frames < kMostFrames; ++frames)
            Frame(*level);
        m_Snapshots.m_Level = nullptr;
        return frames;
    }

    // The block's start, `frames` frames, the game left; the save it wrote.
    std::vector<uint8_t> LeaveAt(const std::string& scripts, int frames)
    {
        m_Snapshots.m_Save.clear();
        std::unique_ptr<qe::CLevel> level = NewLevel(scripts);
        if (!level)
            return {};
        for (int frame = 0; frame <= frames; ++frame)
            Frame(*level);
        Leave(*level);
        m_Snapshots.m_Level = nullptr;
        return m_Snapshots.m_Save;
    }

    // The save loaded into a fresh level, played until the block ends. False when the save does not
    // load or the block never ends.
    bool PlayOnToTheEnd(const std::string& scripts, const std::vector<uint8_t>& save)
    {
        std::unique_ptr<qe::CLevel> level = NewLevel(scripts);
        if (!level || !level->LoadState(save.data(), uint32_t(save.size())))
            return false;
        int frame = 0;
        for (Frame(*level); level->IsScriptBusy() && frame < kMostFrames; ++frame)
            Frame(*level);
        m_Snapshots.m_Level = nullptr;
        return !level->IsScriptBusy();
    }

    // The moments a tree playing for `frames` frames is left at: around the end of a first film among
    // them.
    static std::vector<int> Moments(int frames)
    {
        std::vector<int> moments = {0, 1, 3, 10, 19, 20, 21, 35, frames / 2, frames - 1};
        std::sort(moments.begin(), moments.end());
        moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
        moments.erase(std::remove_if(moments.begin(), moments.end(),
                                     [frames](int moment) { return moment < 0 || moment >= frames; }),
                      moments.end());
        return moments;
    }

    static constexpr int kMostFrames = 400;
};

// Every tree left at several moments of its run: over both lives each take and each level end runs as
// in one play, and the block ends.
TEST_F(HeldBlockTreesTest, EachTreeLeftAnywhereRunsItsTakesAndEndsAsOnePlay)
{
    mvtest::CLogCapture log;
    CTreeMaker maker;
    for (int tree = 0; tree < 300; ++tree)
    {
        maker.ClearCounted();
        const std::string scripts = Block(maker.Tree());
        Counted().clear();
        const int frames = PlayThrough(scripts);
        const Runs once = Counted();
        ASSERT_LT(frames, kMostFrames) << scripts;
        for (const int moment : Moments(frames))
        {
            Counted().clear();
            const bool ended = PlayOnToTheEnd(scripts, LeaveAt(scripts, moment));
            const std::string what =
                "tree " + std::to_string(tree) + " left at frame " + std::to_string(moment);
            EXPECT_TRUE(ended) << what << ": the block ends\n" << scripts;
            for (const std::string& command : maker.Counted())
            {
                const auto found = once.find(command);
                EXPECT_EQ(Counted()[command], found == once.end() ? 0 : found->second)
                    << what << ": " << command << "\n"
                    << scripts;
            }
        }
    }
}

// Where a step stands that has just begun: every branch at its first command that `rests` (`slept`:
// past a sleep), what is before it having run.
std::optional<qe::scripts::SHeldNode> AsBegun(const STree& tree, bool (*rests)(const STree&, bool),
                                              bool slept)
{
    using qe::scripts::SHeldNode;
    SHeldNode node;
    if (tree.kind == "sequence")
    {
        node.kind = SHeldNode::kSequence;
        for (size_t at = 0; at < tree.children.size(); ++at)
        {
            if (std::optional<SHeldNode> child = AsBegun(tree.children[at], rests, slept))
            {
                node.at = uint32_t(at);
                node.children.push_back(*child);
                return node;
            }
            slept = slept || HoldsSleep(tree.children[at]);
        }
        return std::nullopt;
    }
    if (tree.kind == "parallel")
    {
        node.kind = SHeldNode::kParallel;
        bool stands = false;
        for (const STree& child : tree.children)
        {
            std::optional<SHeldNode> place = AsBegun(child, rests, slept);
            stands = stands || place;
            node.children.push_back(place ? *place : SHeldNode{SHeldNode::kDone, 0, 0, {}});
        }
        return stands ? std::optional<SHeldNode>(node) : std::nullopt;
    }
    return rests(tree, slept) ? std::optional<SHeldNode>(node) : std::nullopt;
}

// Whether two places stand at the same commands (whichever steps before them run again).
bool SameStand(const qe::scripts::SHeldNode& a, const qe::scripts::SHeldNode& b)
{
    return a.kind == b.kind && (a.kind != qe::scripts::SHeldNode::kSequence || a.at == b.at) &&
           a.children.size() == b.children.size() &&
           std::equal(a.children.begin(), a.children.end(), b.children.begin(), SameStand);
}

// Whether a save that names only the held step (the first it runs again) tells where the tree stood:
// the step past the lines from there stood where the leave let it rest, every branch at its first film
// or its first level end past a sleep or, in a step without one, at its first level end.
bool StepTellsPlace(const STree& tree, const qe::scripts::SHeldNode& path)
{
    const STree* step = &tree;
    const qe::scripts::SHeldNode* held = &path;
    if (path.kind == qe::scripts::SHeldNode::kSequence)
    {
        size_t at = path.from;
        while (at < tree.children.size() && IsSpeech(tree.children[at]))
            ++at;
        if (at != path.at)
            return false;
        step = &tree.children[at];
        held = &path.children.front();
    }
    std::optional<qe::scripts::SHeldNode> begun = AsBegun(*step, Rests, false);
    if (!begun)
        begun = AsBegun(*step, RestsAtEnd, false);
    return begun && SameStand(*begun, *held);
}

// How the counts over both lives compare with one play's.
enum class ECompared
{
    // Each take and level end runs as in one play.
    kAsOnePlay,
    // Each level end runs as in one play, and no take more often: where the saved place's shape lies
    // as near before as after the step it was at, the block goes on from the later, so a take between
    // may be lost but is never given twice.
    kNoTakeTwice,
    // No take or level end runs less often than in one play, and each as in one play where the held
    // step stood where the leave let it rest: a save that names only the step takes it up there, which
    // gives again what ran before the leave in a branch past there (a film that ended in play, a sleep
    // that ran out before a level end).
    kNothingLost,
};

struct SUnfittingRow
{
    const char* what;
    // The newer quest's change; none: the same quest, its save as the previous game wrote it.
    std::optional<EChange> change;
    ECompared compared;
};

// Every tree left at several moments and taken up where its saved place tells too little or no longer
// fits: from the save as the previous game wrote it (the held step without the place in it), or in a
// newer quest changed at the held place. The counts of the tree's takes and level ends over both lives
// compare with one play as each row says, and the block ends.
TEST_F(HeldBlockTreesTest, EachTreeTakenUpWithoutAFittingPlaceRunsItsTakesAndEndsAsOnePlay)
{
    const std::vector<SUnfittingRow> rows = {
        {"the previous game's save", std::nullopt, ECompared::kNothingLost},
        {"a line put in each held parallel", EChange::kLineInParallel, ECompared::kAsOnePlay},
        {"a take put in before each held step", EChange::kTakeBefore, ECompared::kNoTakeTwice},
        {"a step left out before each held step", EChange::kStepLeftOut, ECompared::kNoTakeTwice},
    };
    mvtest::CLogCapture log;
    CTreeMaker maker;
    for (int tree = 0; tree < 300; ++tree)
    {
        maker.ClearCounted();
        const STree commands = maker.Tree();
        const std::string scripts = Block(commands);
        Counted().clear();
        const int frames = PlayThrough(scripts);
        const Runs once = Counted();
        ASSERT_LT(frames, kMostFrames) << scripts;
        for (const int moment : Moments(frames))
        {
            Counted().clear();
            const std::vector<uint8_t> save = LeaveAt(scripts, moment);
            const Runs firstLife = Counted();
            qe::scripts::SHeldNode path;
            if (!SavedPath(save, path))
                continue;
            const bool told = StepTellsPlace(commands, path);
            for (const SUnfittingRow& row : rows)
            {
                STree newer = commands;
                std::vector<uint8_t> earlier = save;
                if (row.change ? !Change(newer, path, *row.change, maker) : !KeepHeldWordsOnly(earlier))
                    continue;
                Counted() = firstLife;
                const bool ended = PlayOnToTheEnd(Block(newer), earlier);
                const std::string what = "tree " + std::to_string(tree) + " left at frame " +
                                         std::to_string(moment) + ", " + row.what + "\n" + scripts + "\n" +
                                         Xml(newer) + "\n";
                EXPECT_TRUE(ended) << what << "the block ends";
                for (const std::string& command : maker.Counted())
                {
                    const auto found = once.find(command);
                    const int inOnePlay = found == once.end() ? 0 : found->second;
                    const int runs = Counted()[command];
                    if (row.compared == ECompared::kAsOnePlay ||
                        (row.compared == ECompared::kNoTakeTwice && command.rfind("end", 0) == 0) ||
                        (row.compared == ECompared::kNothingLost && told))
                        EXPECT_EQ(runs, inOnePlay) << what << command;
                    else if (row.compared == ECompared::kNoTakeTwice)
                        EXPECT_LE(runs, inOnePlay) << what << command;
                    else
                        EXPECT_GE(runs, inOnePlay) << what << command;
                }
            }
        }
    }
}

} // namespace
