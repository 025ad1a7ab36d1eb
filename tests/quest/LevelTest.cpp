/*
 * Builds levels from quest XML through the quest structure singleton and checks what CLevel and
 * CScene make of them. The areas covered are scenes and objects with their depths and flags, typed
 * lookups that fall back to per-type null objects, queued adds and removals that Update applies,
 * depth sorting, visit counting and clicks passing to a lower object. Most tests start from
 * ThreeObjects and go through MakeLevel, which loads the quest before creating level "L1". The
 * state tests save a level into a CStateBuffer sized by GetStateSize and load it into a fresh
 * level. They check that wrong sizes, guids, counts or damaged held places are refused and logged.
 */
#include "quest/Level.h"
#include "core/Point.h"
#include "core/Settings.h"
#include "quest/AreaObject.h"
#include "quest/GroupObject.h"
#include "quest/Guid.h"
#include "quest/ImageObject.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/scripts/LevelScripts.h"
#include "tests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using qe::CLevel;
using qe::CScene;
using qe::CSceneObject;

// CreateLevel builds "L1" from what the quest structure singleton holds, so the quest is loaded
// first. A failed load is only recorded by EXPECT_TRUE, and the caller still gets whatever
// CreateLevel returns.
std::unique_ptr<CLevel> MakeLevel(const std::string& xml, qe::CSavableState* owner = nullptr)
{
    EXPECT_TRUE(questtest::LoadQuest(xml));
    return qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, owner);
}

// The flags text goes into the first scene's flags attribute. The default "1" makes "s" the start
// scene, while "0" leaves the level without one, which the null-object test relies on. Area "a" is
// a 100 by 100 square, "b" a triangle with object_flags set, and group "g" holds an area and an
// image; scene "t" is empty.
std::string ThreeObjects(const char* flags = "1")
{
    return questtest::QuestXml(std::string(R"(<level id="L1"><scene id="s" guid="S" flags=")") + flags +
                                   R"(" size="800 600"/><scene id="t" guid="T"/></level>)",
                               R"(<scene_content guid="S"><objects>
          <area id="a" guid="a"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
          <area id="b" guid="b" object_flags="6"><point offset="0 0"/><point offset="50 0"/><point offset="50 50"/></area>
          <group id="g" guid="g"><area id="c" guid="c"/><image id="i" guid="i"/></group>
        </objects><scripts/></scene_content><scene_content guid="T"><objects/><scripts/></scene_content>)");
}

// Lists the ids in the scene's current object order, which Update and depth sorting can change, so
// tests can compare the whole order at once.
std::vector<std::string> Ids(const CScene& scene)
{
    std::vector<std::string> ids;
    for (const CSceneObject* object : scene.GetObjects())
        ids.push_back(object->GetId());
    return ids;
}

TEST(LevelTest, ScenesAndObjectsAreBuiltFromTheRecords)
{
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), "L1");
    CScene* scene = level->GetStartScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetName(), "s");
    EXPECT_EQ(level->FindScene("t"), level->GetScene(1));
    EXPECT_EQ(level->FindSceneByGuid(qe::PackGuid("T")), level->GetScene(1));
    // Objects keep their XML order after loading, with the first at depth -1 and the third at -3.
    // The group counts as one top-level object, and its children are not listed here.
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"a", "b", "g"}));
    EXPECT_FLOAT_EQ(scene->GetObjects()[0]->GetDepth(), -1.0f);
    EXPECT_FLOAT_EQ(scene->GetObjects()[2]->GetDepth(), -3.0f);

    const CSceneObject* b = scene->FindObject("b");
    // The object_flags on "b" leave it neither visible nor active.
    EXPECT_FALSE(b->IsVisible());
    EXPECT_FALSE(b->IsActive());
    // Paths take the form scene/object, so a bare id or an unknown scene name finds nothing.
    EXPECT_EQ(level->FindObjectByPath("s/b"), b);
    EXPECT_EQ(level->FindObjectByPath("b"), nullptr);
    EXPECT_EQ(level->FindObjectByPath("x/b"), nullptr);
    EXPECT_EQ(scene->GetGroup("g")->GetChildren().size(), 2u);
}

TEST(LevelTest, RemovingAFlagKeepsTheOthers)
{
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    CSceneObject* b = level->GetStartScene()->FindObject("b");
    b->RemoveFlags(qe::kObjectHidden);
    // Removing only the hidden flag leaves the removed flag set, so "b" stays invisible. Toggling
    // removed and disabled then clears one and sets the other, and the equality shows that no
    // other flag was set.
    EXPECT_TRUE(b->HasFlags(qe::kObjectRemoved));
    EXPECT_FALSE(b->IsVisible());
    b->ToggleFlags(qe::kObjectRemoved | qe::kObjectDisabled);
    EXPECT_EQ(b->GetFlags(), qe::kObjectDisabled);
}

TEST(LevelTest, FailedTypedLookupsGiveTheNullObject)
{
    mvtest::CLogCapture log;
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    CScene* scene = level->GetStartScene();
    qe::CImageObject* image = scene->GetImage("a");
    // Asking for an image under the id of an area gives the level's image null object instead of
    // nullptr, so callers can use the result without a check. That object has guid 0, never hits,
    // and the miss is logged with id, type and scene.
    EXPECT_EQ(image, level->GetNullObject(qe::kTypeImage));
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(image->GetGuid(), 0);
    EXPECT_FALSE(image->HitTest(mv::core::CPoint(1, 1)));
    EXPECT_NE(log.Text().find(
                  "Can't find object or object has different type.\nId: 'a'  Type: 'Image'  Scene: 's'."),
              std::string::npos);
    qe::CAreaObject* area = nullptr;
    EXPECT_TRUE(scene->TryGetArea("a", area));
    EXPECT_EQ(area, scene->FindObject("a"));
    // On a miss TryGetArea returns false but still sets the out pointer to the area null object,
    // replacing the earlier value.
    EXPECT_FALSE(scene->TryGetArea("nothing", area));
    EXPECT_EQ(area, level->GetNullObject(qe::kTypeArea));
    qe::CImageObject* child = nullptr;
    // Groups offer the same typed lookups over their children.
    EXPECT_TRUE(scene->GetGroup("g")->TryGetImage("i", child));
}

TEST(LevelTest, WithoutAStartSceneThereAreNoNullObjects)
{
    mvtest::CLogCapture log;
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects("0"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetStartScene(), nullptr);
    // With flags "0" no scene is the start scene, and a failed typed lookup then returns nullptr.
    EXPECT_EQ(level->FindScene("s")->GetImage("a"), nullptr);
}

TEST(LevelTest, EqualDepthsOrderByGuidLargerFirst)
{
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    CScene* scene = level->GetStartScene();
    for (CSceneObject* object : scene->GetObjects())
        object->SetDepth(5.0f);
    // 5.00000001f rounds to the same float as 5.0f, so all three objects tie and the order comes
    // from their guids alone.
    scene->FindObject("a")->SetDepth(5.00000001f);
    // Sorting has to be switched on and only takes effect at Update.
    scene->SetDepthSorting(true);
    scene->Update();
    // Guids: "a" 37, "b" 38, "g" 43.
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"g", "b", "a"}));
    // A larger depth goes first whatever the guid, so "b" at 6 moves ahead of the tie at 5.
    scene->FindObject("b")->SetDepth(6.0f);
    scene->Update();
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"b", "g", "a"}));
}

TEST(LevelTest, QueuedChangesApplyAtTheNextUpdate)
{
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    CScene* scene = level->GetStartScene();
    // CloneTemplate copies an existing object by id, keeping that id, and returns nullptr for an
    // unknown id. The clones are handed to Add and InsertAfter as raw pointers, hence release.
    std::unique_ptr<CSceneObject> clone = scene->CloneTemplate("a");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(scene->CloneTemplate("none"), nullptr);
    CSceneObject* added = clone.release();
    scene->Add(added);
    std::unique_ptr<CSceneObject> second = scene->CloneTemplate("b");
    CSceneObject* after = second.release();
    scene->InsertAfter(after, scene->FindObject("b"));
    // Both changes are only queued, so the list still holds the three loaded objects until Update.
    EXPECT_EQ(scene->GetObjects().size(), 3u);
    scene->Update();
    ASSERT_EQ(scene->GetObjects().size(), 5u);
    // Add puts the clone at the front and InsertAfter puts the other right behind "b", giving
    // added, a, b, the clone of b, g.
    EXPECT_EQ(scene->GetObjects()[0], added);
    EXPECT_EQ(scene->GetObjects()[3], after);
    // Removal is queued too. The resulting ids show that the clone of "b" kept the id "b".
    scene->Remove(added);
    scene->Update();
    EXPECT_EQ(Ids(*scene), (std::vector<std::string>{"a", "b", "b", "g"}));
    // A queued insertion that is removed again never arrives.
    CSceneObject* third = scene->CloneTemplate("g").release();
    scene->Add(third);
    scene->Remove(third);
    scene->Update();
    EXPECT_EQ(scene->GetObjects().size(), 4u);
}

TEST(LevelTest, VisitsCountUpToTwo)
{
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    CScene* scene = level->GetStartScene();
    for (int i = 0; i < 3; ++i)
        scene->Activate();
    // Three activations give 2 visits, so the count stops at two.
    EXPECT_EQ(scene->GetVisits(), 2u);
}

TEST(LevelTest, StateRoundTripsIntoAFreshLevel)
{
    questtest::CCountingOwner owner;
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects(), &owner);
    // Per scene 8 + (12 + own) per object; objects 12 each, the group 16 + its children; scripts
    // 4 + 12 per scene with records, and 8 for the blocks' held places.
    const uint32_t objects = (12 + 12) + (12 + 12) + (12 + 16 + 12 + 12);
    // With objects at 100 bytes, the expected size works out to 4 + 116 + 16 + 36 = 172 bytes.
    EXPECT_EQ(level->GetStateSize(), 4 + (8 + 8 + objects) + (8 + 8) + (4 + 12 + 12 + 8));

    CScene* scene = level->GetStartScene();
    // Each change is of a kind the save keeps: a flag on a top-level object, a depth, a flag on a
    // group child, and a visit.
    scene->FindObject("a")->AddFlags(qe::kObjectHidden);
    scene->FindObject("b")->SetDepth(7.0f);
    scene->GetGroup("g")->FindChild("c")->AddFlags(qe::kObjectDisabled);
    scene->Activate();
    qe::CStateBuffer buffer;
    buffer.Allocate(level->GetStateSize());
    buffer.Rewind();
    ASSERT_TRUE(level->SaveState(buffer));
    // SaveState must write exactly the size GetStateSize reported.
    EXPECT_EQ(buffer.GetPosition(), level->GetStateSize());

    // The fresh level is created from the same quest, so its scenes and objects match the saved
    // ones.
    std::unique_ptr<CLevel> fresh = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, &owner);
    ASSERT_TRUE(fresh->LoadState(buffer.GetData(), buffer.GetSize()));
    CScene* loaded = fresh->GetStartScene();
    EXPECT_TRUE(loaded->FindObject("a")->HasFlags(qe::kObjectHidden));
    EXPECT_FLOAT_EQ(loaded->FindObject("b")->GetDepth(), 7.0f);
    // At depth 7 "b" has the largest depth, so it comes first once loading has sorted the objects.
    EXPECT_EQ(loaded->GetObjects()[0]->GetId(), std::string("b")) << "loading sorts by depth";
    EXPECT_TRUE(loaded->GetGroup("g")->FindChild("c")->HasFlags(qe::kObjectDisabled));
    EXPECT_EQ(loaded->GetVisits(), 1u);

    // Loading requires the exact size, so one byte short and one byte over both fail.
    EXPECT_FALSE(fresh->LoadState(buffer.GetData(), buffer.GetSize() - 1)) << "short";
    std::vector<uint8_t> longer(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    longer.push_back(0);
    EXPECT_FALSE(fresh->LoadState(longer.data(), uint32_t(longer.size()))) << "long";
    std::vector<uint8_t> otherGuid = longer;
    otherGuid.pop_back();
    // Flips a bit of byte 4, which the test labels a scene guid, so the saved guid no longer
    // matches the level's scene.
    otherGuid[4] ^= 1;
    EXPECT_FALSE(fresh->LoadState(otherGuid.data(), uint32_t(otherGuid.size()))) << "scene guid";
    std::vector<uint8_t> otherCount(longer.begin(), longer.end() - 1);
    // Writes 3 into the first byte, which the test labels the scene count, so it disagrees with
    // the level's two scenes.
    otherCount[0] = 3;
    EXPECT_FALSE(fresh->LoadState(otherCount.data(), uint32_t(otherCount.size()))) << "scene count";
}

TEST(LevelTest, SavingRefusesAStateThatOutgrewItsSize)
{
    mvtest::CLogCapture log;
    std::unique_ptr<CLevel> level = MakeLevel(ThreeObjects());
    CScene* scene = level->GetStartScene();
    // The clone adds an object to the built level. The buffer sized from GetStateSize then lacks
    // room, and SaveState fails without writing anything, so the position stays 0.
    scene->Add(scene->CloneTemplate("a").release());
    scene->Update();
    qe::CStateBuffer buffer;
    buffer.Allocate(level->GetStateSize());
    buffer.Rewind();
    EXPECT_FALSE(level->SaveState(buffer));
    EXPECT_EQ(buffer.GetPosition(), 0u);
}

// Where the blocks' held places begin in a saved level: at their tag, after the scenes' scripts.
size_t HeldPlacesAt(const std::vector<uint8_t>& save)
{
    // Finds the first occurrence of the tag bytes and returns 0 for not found. This works because
    // the held places follow the scripts and so never start at offset 0.
    const uint8_t tag[] = {'H', 'L', 'D', '2'};
    const auto found = std::search(save.begin(), save.end(), std::begin(tag), std::end(tag));
    return found == save.end() ? 0 : size_t(found - save.begin());
}

// A damaged held-places section refuses the level, and the log names the level and says what of the
// held places is wrong, not that a scene reads no way. Each block's place is its guid and word, a
// length and that many bytes.
TEST(LevelTest, DamagedHeldPlacesAreToldAsSuch)
{
    std::unique_ptr<CLevel> level = MakeLevel(questtest::SmallQuestXml());
    ASSERT_NE(level, nullptr);
    qe::CStateBuffer buffer;
    buffer.Allocate(level->GetStateSize());
    buffer.Rewind();
    ASSERT_TRUE(level->SaveState(buffer));
    const std::vector<uint8_t> save(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    const size_t places = HeldPlacesAt(save);
    ASSERT_GT(places, 0u);
    // The block count sits 4 bytes past the tag, and SmallQuestXml gives three blocks.
    const uint8_t blocks = save[places + 4];
    ASSERT_EQ(blocks, 3);
    // After the 8 bytes of tag and count, the first block's guid and word take 12 bytes. Its
    // length byte is therefore at places + 20, and its own bytes start at places + 24.
    const size_t firstLength = places + 8 + 12;
    ASSERT_GT(save[firstLength], 0) << "the first block has a place of its own";
    struct SDamage
    {
        const char* what;
        void (*damage)(std::vector<uint8_t>& bytes, size_t places);
        const char* told;
    };
    // Each entry damages a copy of the save in one way and names the text the log must hold. The
    // damages are raising the count, deleting a byte of the first place, lowering the first length
    // so block 2 runs past the end, adding a trailing byte, and changing the tag's last character.
    const std::vector<SDamage> damages = {
        {"the block count one over", [](std::vector<uint8_t>& bytes, size_t at) { ++bytes[at + 4]; },
         "they are of 4 blocks, the saved scripts of 3"},
        {"the first block's place one byte short",
         [](std::vector<uint8_t>& bytes, size_t at)
         { bytes.erase(bytes.begin() + std::ptrdiff_t(at + 8 + 16)); },
         "their lengths leave bytes after the last of 3 blocks"},
        {"the first block's length one under",
         [](std::vector<uint8_t>& bytes, size_t at) { --bytes[at + 8 + 12]; },
         "their lengths run past their end at block 2 of 3"},
        {"a byte after the last place", [](std::vector<uint8_t>& bytes, size_t) { bytes.push_back(0); },
         "their lengths leave bytes after the last of 3 blocks"},
        {"the tag", [](std::vector<uint8_t>& bytes, size_t at) { bytes[at + 3] = '3'; },
         "their tag is unknown"},
    };
    for (const SDamage& d : damages)
    {
        std::vector<uint8_t> damaged = save;
        d.damage(damaged, places);
        mvtest::CLogCapture log;
        // Each attempt gets its own level and log capture, so earlier failures neither change it
        // nor show in its log.
        std::unique_ptr<CLevel> fresh = qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr);
        EXPECT_FALSE(fresh->LoadState(damaged.data(), uint32_t(damaged.size()))) << d.what;
        EXPECT_NE(log.Text().find(
                      std::string("level 'L1': the saved held places of its blocks are damaged: ") + d.told),
                  std::string::npos)
            << d.what << "\n"
            << log.Text();
        // Only the held places are damaged, so no scene error may be logged.
        EXPECT_EQ(log.Text().find("reads no way"), std::string::npos) << d.what << "\n" << log.Text();
    }
}

TEST(LevelTest, AClickGoesToTheLowerObjectWhenTheUpperTakesNone)
{
    const std::string xml =
        questtest::QuestXml(R"(<level id="L1"><scene id="s" guid="S" flags="1"/></level>)",
                            R"(<scene_content guid="S"><objects>
          <area id="top" guid="t"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
          <area id="low" guid="l"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
        </objects><scripts>
          <action_block guid="A" id="act" object="low"><correct_commands><sleep p1="50"/></correct_commands></action_block>
        </scripts></scene_content>)");
    std::unique_ptr<CLevel> level = MakeLevel(xml);
    level->UpdateScripts();
    // Both areas cover the point (50, 50), and "top" has no action block, so the click goes on to
    // "low". Its action starts a sleep that keeps the scripts busy.
    EXPECT_TRUE(level->GetStartScene()->OnClick(mv::core::CPoint(50, 50), ""));
    EXPECT_TRUE(level->IsScriptBusy());
}

TEST(LevelTest, MismatchedScriptsRefuseTheLevel)
{
    mvtest::CLogCapture log;
    // The quest loads, but its scripts are then replaced by ones built for a level whose only
    // scene is "z", so CreateLevel finds scripts naming a scene it lacks and refuses.
    ASSERT_TRUE(questtest::LoadQuest(ThreeObjects()));
    mv::core::CSettings other;
    ASSERT_TRUE(
        other.LoadXmlText(questtest::QuestXml(R"(<level id="L1"><scene id="z" guid="Z"/></level>)", "")));
    ASSERT_TRUE(qe::CQuestScripts::Instance().BuildFromXml(*other.GetFirstChildOrEmpty()));
    EXPECT_EQ(qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr), nullptr);
    // After Release there are no scripts for "L1" at all, which also refuses the level; an unknown
    // level id gives nullptr as well.
    qe::CQuestScripts::Instance().Release();
    EXPECT_EQ(qe::CQuestStructure::Instance().CreateLevel("L1", nullptr, nullptr), nullptr);
    EXPECT_EQ(qe::CQuestStructure::Instance().CreateLevel("nothing", nullptr, nullptr), nullptr);
    EXPECT_NE(log.Text().find("name a scene it does not have"), std::string::npos);
    EXPECT_NE(log.Text().find("has no scripts"), std::string::npos);
}

} // namespace
