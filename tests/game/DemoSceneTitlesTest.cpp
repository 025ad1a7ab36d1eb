// The titles painted on the demo's scenes, read from the quest and the manifests the build paints
// from: every room has its title at the same height, below the speech bar along the top, and a
// search's close-up is titled after the thing in the room that opens it.

#include "tests/game/DemoPictures.h"

#include "core/Settings.h"
#include "core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{

using mv::core::SettingsGroupPtr;

const mvtest::CDemoPictures::SScene* FindPicture(const mvtest::CDemoPictures& pictures,
                                                 const std::string& path)
{
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == path)
            return &scene;
    return nullptr;
}

// Calls `visit` for the group and every group below it, depth first.
void VisitAll(const SettingsGroupPtr& group,
              const std::function<void(const mv::core::CSettingsGroup&)>& visit)
{
    visit(*group);
    for (SettingsGroupPtr child = group->GetFirstChild(); child; child = child->GetNextSibling())
        VisitAll(child, visit);
}

// A scene's content holds a puzzle: a minigame other than a search.
bool IsPuzzle(const SettingsGroupPtr& content)
{
    bool puzzle = false;
    VisitAll(content,
             [&puzzle](const mv::core::CSettingsGroup& block) {
                 puzzle = puzzle ||
                          (block.GetName() == "minigame_block" && block.GetAttribute("minigame") != "hog");
             });
    return puzzle;
}

TEST(DemoSceneTitles, EveryRoomHasItsTitleAtTheSameHeight)
{
    const mvtest::CDemoPictures pictures;
    mv::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlText(mvtest::ReadSourceFile("demo/game/properties/quest.xml")));
    // A room is the picture behind a quest scene that fills the screen and is no puzzle (a puzzle
    // filling the screen sets its title by its pieces).
    std::map<float, std::string> tops;
    const SettingsGroupPtr root = quest.GetFirstChildOrEmpty();
    for (SettingsGroupPtr content = root->GetFirstChild(); content; content = content->GetNextSibling())
    {
        if (content->GetName() != "scene_content" || IsPuzzle(content))
            continue;
        VisitAll(content,
                 [&](const mv::core::CSettingsGroup& object)
                 {
                     if (object.GetName() != "image" || object.GetAttribute("size") != "1366 768")
                         return;
                     const mvtest::CDemoPictures::SScene* room =
                         FindPicture(pictures, pictures.PathOf(object.GetAttribute("image_id")));
                     if (room && !room->title.text.empty())
                         tops[room->title.top] += " \"" + room->title.text + "\"";
                 });
    }
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(tops.size(), 1u) << "titles stand at " << tops.size()
                               << " heights; the highest: " << tops.begin()->first << tops.begin()->second;
}

// A search's close-up, opened by a press on the thing painted at `opener` in the room.
struct SCloseUp
{
    const char* room;
    int x, y;
    const char* closeUp;
};

TEST(DemoSceneTitles, ASearchsCloseUpIsTitledAfterTheThingThatOpensIt)
{
    const std::map<std::string, std::string> kNames = {{"chest", "Chest"}, {"cabinet", "Cupboard"}};
    const SCloseUp kCloseUps[] = {
        {"textures/scenes/l1_attic.jpg", 940, 510, "textures/scenes/l1_attic_chest.jpg"},
        {"textures/scenes/l2_shed.jpg", 110, 425, "textures/scenes/l2_shed_drawer.jpg"},
    };
    const mvtest::CDemoPictures pictures;
    for (const SCloseUp& closeUp : kCloseUps)
    {
        const mvtest::CDemoPictures::SScene* room = FindPicture(pictures, closeUp.room);
        const mvtest::CDemoPictures::SScene* inside = FindPicture(pictures, closeUp.closeUp);
        ASSERT_NE(room, nullptr) << closeUp.room;
        ASSERT_NE(inside, nullptr) << closeUp.closeUp;
        // The thing painted last at the point is the one on top.
        std::string shape;
        for (const mvtest::CDemoPictures::SThing& thing : room->things)
            if (thing.box.Contains(closeUp.x, closeUp.y))
                shape = thing.shape;
        ASSERT_TRUE(kNames.contains(shape)) << closeUp.room << " paints a " << shape;
        EXPECT_NE(inside->title.text.find(kNames.at(shape)), std::string::npos)
            << closeUp.closeUp << " is titled \"" << inside->title.text << "\", opened from a " << shape;
    }
}

} // namespace
