// A level's save made before its quest changed: scenes, objects, group children and script blocks
// are known by their guids, so what the save lacks starts afresh and what the quest no longer has is
// passed over, whatever its kind and wherever it stands. Object states carry no lengths, so where
// one the quest no longer has ends is found from what must follow it.
#include "core/Point.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

using qe::CLevel;
using qe::CScene;
using Parts = std::map<std::string, std::string>;

const char* const kSquare =
    R"(<point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/>)";

void Fill(std::string& text, const char* marker, const Parts& parts)
{
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        return;
    const auto part = parts.find(marker);
    text.replace(at, std::strlen(marker), part != parts.end() ? part->second : "");
}

// Two scenes; the places where a version of the quest adds to them are marked. Guids count down
// within each scene, as the demo's do.
std::string QuestWith(const Parts& parts)
{
    std::string levels = R"(<level id="L1"><scene id="s" guid="S" flags="1" size="800 600"/>{SCENE}
        <scene id="t" guid="T"/></level>)";
    std::string contents = std::string(R"(<scene_content guid="S"><objects>
          <area id="a" guid="sz">)") +
                           kSquare + R"(</area>{S_MID}
          <group id="g" guid="sx"><area id="c" guid="gz"/>{G_CHILD}<image id="i" guid="gx"/></group>
          <area id="lock" guid="sw"><point offset="300 100"/><point offset="400 100"/><point offset="400 200"/><point offset="300 200"/></area>
          <area id="b" guid="sv"/>{S_END}
        </objects><scripts>
          <action_block guid="A1" id="use_key" object="lock" active_object="key"><correct_commands><sequence><hide p1="a"/>{A1_MORE}</sequence></correct_commands></action_block>{S_BLOCK}
          <auto_action_block guid="A2" id="after_key"><commands><hide p1="b"/></commands><unblock_inputs><input guid="A1"/></unblock_inputs></auto_action_block>
        </scripts></scene_content>
        <scene_content guid="T"><objects><area id="e" guid="tz"/>{T_END}</objects><scripts>
          <action_block guid="B1" id="on_e" object="e"/>
        </scripts></scene_content>{SCENE_CONTENT})";
    Fill(levels, "{SCENE}", parts);
    for (const char* marker :
         {"{S_MID}", "{G_CHILD}", "{S_END}", "{A1_MORE}", "{S_BLOCK}", "{T_END}", "{SCENE_CONTENT}"})
        Fill(contents, marker, parts);
    return questtest::QuestXml(levels, contents);
}

// The same play on any version: the key used on the lock (its action hides "a", and the auto action
// it feeds hides "b"), the group's child "c" disabled, "b" raised above the rest, both scenes
// visited.
void Play(CLevel& level)
{
    questtest::CStepClock clock;
    level.UpdateScripts();
    CScene* s = level.FindScene("s");
    ASSERT_TRUE(s->OnClick(mv::core::CPoint(350, 150), "key"));
    for (int frame = 0; frame < 4; ++frame)
    {
        clock.Step(50);
        level.UpdateScripts();
    }
    s->GetGroup("g")->FindChild("c")->AddFlags(qe::kObjectDisabled);
    s->FindObject("b")->SetDepth(7.0f);
    s->Activate();
    level.FindScene("t")->Activate();
}

std::vector<uint8_t> Save(CLevel& level)
{
    qe::CStateBuffer buffer;
    buffer.Allocate(level.GetStateSize());
    buffer.Rewind();
    EXPECT_TRUE(level.SaveState(buffer));
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The save of the quest `parts` after Play.
std::vector<uint8_t> PlayedSave(const Parts& parts)
{
    EXPECT_TRUE(questtest::LoadQuest(QuestWith(parts)));
    std::unique_ptr<CLevel> level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
    if (!level)
        return {};
    Play(*level);
    return Save(*level);
}

void Describe(const qe::CSceneObject& object, std::string& out)
{
    out += std::string(" ") + object.GetId() + ":" + std::to_string(object.GetFlags());
    if (const auto* group = dynamic_cast<const qe::CGroupObject*>(&object))
    {
        out += "(";
        for (const qe::CSceneObject* child : group->GetChildren())
            Describe(*child, out);
        out += ")";
    }
}

// What a player could tell of a level: per scene its visits and its objects in drawing order with
// their flags, and the state of each script block.
std::string Fingerprint(const CLevel& level)
{
    std::string out;
    for (int i = 0; i < level.GetSceneCount(); ++i)
    {
        const CScene& scene = *level.GetScene(i);
        out += std::string("\n") + scene.GetName().CStr() + " visits " + std::to_string(scene.GetVisits());
        for (const qe::CSceneObject* object : scene.GetObjects())
            Describe(*object, out);
    }
    for (const auto& scene : level.GetScripts()->GetSceneScripts())
    {
        for (const auto& block : scene->GetBlocks())
            out += std::string("\n") + block->GetIdText() + ":" + std::to_string(block->GetState());
    }
    return out;
}

// A level of the quest `parts` that loads the save and starts its scripts, as the game does.
std::string Resumed(const Parts& parts, const std::vector<uint8_t>& save)
{
    EXPECT_TRUE(questtest::LoadQuest(QuestWith(parts)));
    std::unique_ptr<CLevel> level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
    if (!level || !level->LoadState(save.data(), uint32_t(save.size())))
        return "not loaded";
    level->UpdateScripts();
    return Fingerprint(*level);
}

const std::string kLeaf = R"(<area id="old" guid="sy"/>)";
const std::string kLeafAtEnd = R"(<image id="old" guid="su"/>)";
const std::string kGroup =
    R"(<group id="old" guid="sy"><area id="o1" guid="oz"/><group id="o2" guid="oy"><area id="o3" guid="oxz"/><image id="o4" guid="oxy"/></group><area id="o5" guid="ow"/></group>)";
const std::string kGroupAtEnd =
    R"(<group id="end" guid="su"><group id="p1" guid="pz"><area id="p2" guid="pyz"/></group></group>)";
const std::string kEmptyGroupAtEnd = R"(<group id="old" guid="ty"/>)";
const std::string kChild = R"(<area id="old" guid="gy"/>)";
const std::string kGroupChild =
    R"(<group id="old" guid="gy"><image id="o1" guid="oz"/><area id="o2" guid="oy"/></group>)";
const std::string kBlock = R"(<action_block guid="A9" id="old" object="b"/>)";
const std::string kScene = R"(<scene id="u" guid="U"/>)";
const std::string kSceneContent = R"(<scene_content guid="U"><objects><area id="u1" guid="uz"/>
          <group id="ug" guid="uy"><area id="u2" guid="uyz"/></group></objects><scripts>
          <action_block guid="U1" id="on_u1" object="u1"/></scripts></scene_content>)";

// Two automatic actions after the key's action, the one that runs last listed first: the second
// hides "open", the third shows it.
const std::string kShownLater =
    R"(<auto_action_block guid="A3" id="third"><commands><show p1="open"/></commands><unblock_inputs><input guid="A4"/></unblock_inputs></auto_action_block>
       <auto_action_block guid="A4" id="second"><commands><hide p1="open"/></commands><unblock_inputs><input guid="A1"/></unblock_inputs></auto_action_block>)";

struct SVersions
{
    const char* what;
    Parts then;
    Parts now;
};

const SVersions kVersions[] = {
    {"an object the save lacks", {}, {{"{S_MID}", kLeaf}}},
    {"an object the quest no longer has", {{"{S_MID}", kLeaf}}, {}},
    {"the same last in its scene", {{"{S_END}", kLeafAtEnd}}, {}},
    {"the same last in the last scene", {{"{T_END}", R"(<area id="old" guid="ty"/>)"}}, {}},
    {"a group of groups the quest no longer has", {{"{S_MID}", kGroup}}, {}},
    {"the same last in its scene", {{"{S_END}", kGroupAtEnd}}, {}},
    {"an empty group last in the last scene", {{"{T_END}", kEmptyGroupAtEnd}}, {}},
    {"a group the save lacks", {}, {{"{S_MID}", kGroup}}},
    {"a child the save lacks", {}, {{"{G_CHILD}", kChild}}},
    {"a child the quest no longer has", {{"{G_CHILD}", kChild}}, {}},
    {"a group child the quest no longer has", {{"{G_CHILD}", kGroupChild}}, {}},
    {"a block the save lacks", {}, {{"{S_BLOCK}", kBlock}}},
    {"a block the quest no longer has", {{"{S_BLOCK}", kBlock}}, {}},
    {"a scene the save lacks", {}, {{"{SCENE}", kScene}, {"{SCENE_CONTENT}", kSceneContent}}},
    {"a scene the quest no longer has", {{"{SCENE}", kScene}, {"{SCENE_CONTENT}", kSceneContent}}, {}},
    {"an object saved as another kind", {{"{S_MID}", kLeaf}}, {{"{S_MID}", kGroup}}},
    {"an object the save lacks that the done action shows",
     {},
     {{"{S_MID}", R"(<image id="open" guid="sy" object_flags="2"/>)"},
      {"{A1_MORE}", R"(<show p1="open"/>)"}}},
    {"the same that it hides", {}, {{"{S_MID}", kLeaf}, {"{A1_MORE}", R"(<hide p1="old"/>)"}}},
    {"the same in another scene",
     {},
     {{"{T_END}", R"(<image id="far" guid="ty" object_flags="2"/>)"},
      {"{A1_MORE}", R"(<show p1="t/far"/>)"}}},
    {"the same in a scene the save lacks",
     {},
     {{"{SCENE}", kScene},
      {"{SCENE_CONTENT}", R"(<scene_content guid="U"><objects><image id="far" guid="uz" object_flags="2"/>
          </objects><scripts/></scene_content>)"},
      {"{A1_MORE}", R"(<show p1="u/far"/>)"}}},
    {"a group's child the save lacks that the done action shows",
     {},
     {{"{G_CHILD}", R"(<image id="new" guid="gy" object_flags="2"/>)"},
      {"{A1_MORE}", R"(<show p1="g.new"/>)"}}},
    {"an object the save lacks that the done action hides, then shows",
     {},
     {{"{S_MID}", R"(<image id="open" guid="sy"/>)"},
      {"{A1_MORE}", R"(<hide p1="open"/><show p1="open"/>)"}}},
    {"an object the save lacks that a done block shows after another hid it",
     {{"{S_BLOCK}", kShownLater}},
     {{"{S_BLOCK}", kShownLater}, {"{S_MID}", R"(<image id="open" guid="sy" object_flags="2"/>)"}}},
};

// Played on the earlier quest and resumed on today's, the level is as if it had been played on
// today's: what the save lacks is as a new game has it.
TEST(EarlierQuestSaveTest, ASaveOfTheQuestBeforeAChangeResumesAsTheSamePlayOfTodaysQuest)
{
    mvtest::CLogCapture log;
    for (const SVersions& versions : kVersions)
    {
        const std::string today = Resumed(versions.now, PlayedSave(versions.now));
        EXPECT_EQ(Resumed(versions.now, PlayedSave(versions.then)), today) << versions.what;
        EXPECT_NE(today.find("s visits 1 b:2 a:2"), std::string::npos) << versions.what << today;
        EXPECT_NE(today.find("use_key:"), std::string::npos) << today;
    }
}

// Cut anywhere, or with a byte more, a save whose unknown groups must be stepped over is refused.
TEST(EarlierQuestSaveTest, ACutOrLongerSaveOfAnEarlierQuestIsRefused)
{
    mvtest::CLogCapture log;
    const Parts then = {{"{S_MID}", kGroup}, {"{S_END}", kGroupAtEnd}, {"{T_END}", kEmptyGroupAtEnd}};
    std::vector<uint8_t> save = PlayedSave(then);
    ASSERT_TRUE(questtest::LoadQuest(QuestWith({})));
    std::unique_ptr<CLevel> level = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
    ASSERT_TRUE(level->LoadState(save.data(), uint32_t(save.size())));
    for (uint32_t size = 0; size < save.size(); ++size)
        EXPECT_FALSE(level->LoadState(save.data(), size)) << size;
    save.push_back(0);
    EXPECT_FALSE(level->LoadState(save.data(), uint32_t(save.size())));
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words, size_t moreBytes = 0)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(word >> (8 * i)));
    }
    bytes.resize(bytes.size() + moreBytes);
    return bytes;
}

struct SSpanCase
{
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t count;
    std::vector<int64_t> guids;
    // Each span as its end and whether it is a group's; empty: refused.
    std::vector<std::pair<size_t, bool>> spans;
};

// Two states: guid 5 and a zero word; then a zero word, which is either the low half of the next
// state's guid or the first state's (empty) child count; then 7 and two zero words. Read as a leaf
// and a group, or as an empty group and a leaf, they end at 28 either way.
const std::vector<uint8_t> kTwoWays = Words({5, 0, 0, 0, 7, 0, 0});

// A run of object states is read only where the bytes allow one reading: a leaf and a group are told
// apart by what follows them.
TEST(EarlierQuestSaveTest, ObjectStatesAreSpannedOnlyWhereOneReadingFits)
{
    const SSpanCase cases[] = {
        {"two leaves", Words({5, 0, 0, 7, 0, 0}), 2, {}, {{12, false}, {24, false}}},
        {"a group of two", Words({5, 0, 0, 2, 8, 0, 0, 9, 0, 0}), 1, {}, {{40, true}}},
        {"an empty group, then a leaf", kTwoWays, 2, {5, 7}, {{16, true}, {28, false}}},
        {"a leaf and a group, or a group and a leaf", kTwoWays, 2, {}, {}},
        {"a guid that is not the one listed", Words({5, 0, 0, 7, 0, 0}), 2, {5, 8}, {}},
        {"a word with bits no state has", Words({5, 0, 0x10000, 7, 0, 0}), 2, {}, {}},
        {"a child count past the end", Words({5, 0, 0, 9, 8, 0, 0}), 1, {}, {}},
        {"cut short", Words({5, 0, 0, 7, 0}), 2, {}, {}},
        {"a byte over", Words({5, 0, 0, 7, 0, 0}, 1), 2, {}, {}},
    };
    for (const SSpanCase& c : cases)
    {
        qe::CStateReader reader(c.bytes.data(), c.bytes.size());
        std::vector<qe::SStateSpan> spans;
        const bool found = reader.FindObjectStateSpans(c.count, c.guids, spans);
        EXPECT_EQ(found, !c.spans.empty()) << c.what;
        if (!found)
            continue;
        ASSERT_EQ(spans.size(), c.spans.size()) << c.what;
        size_t start = 0;
        for (size_t i = 0; i < spans.size(); ++i)
        {
            EXPECT_EQ(spans[i].start, start) << c.what;
            EXPECT_EQ(spans[i].end, c.spans[i].first) << c.what;
            EXPECT_EQ(spans[i].group, c.spans[i].second) << c.what;
            start = spans[i].end;
        }
        EXPECT_EQ(reader.GetPosition(), 0u) << "nothing is read";
    }
    // Where two states of any guids may end is known all the same.
    const qe::CStateReader twoWays(kTwoWays.data(), kTwoWays.size());
    EXPECT_EQ(twoWays.FindObjectStateEnds(2, {}), (std::vector<size_t>{24, 28}));
}

} // namespace
