// The clutter of the demo's hidden-object searches, read from the quest and the manifests the build
// paints from: a thing painted into a search's pictures never has the shape of a find on its list,
// since a likeness painted there cannot be taken and still lies there once every name is crossed off.

#include "tests/game/DemoPictures.h"

#include "core/Settings.h"
#include "core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{

using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

// What one search holds: the shapes of its finds, and the pictures of the scenes they lie in.
struct SSearch
{
    std::set<std::string> findShapes;
    std::set<std::string> pictures;
};

// The search a find belongs to, by its id's prefix ("hog2" for "hog2_gear"); empty for any other object.
std::string SearchOf(const std::string& id)
{
    std::smatch match;
    static const std::regex kFind("^(hog[0-9]+)_.*");
    return std::regex_match(id, match, kFind) ? match[1].str() : std::string();
}

// A find's picture: its own image, or its group's "object" (a patch lying over it is no part of it).
std::string FindImageOf(const CSettingsGroup& object)
{
    if (object.GetName() == "image")
        return object.GetAttribute("image_id");
    for (SettingsGroupPtr part = object.GetFirstChild(); part; part = part->GetNextSibling())
        if (part->GetAttribute("id") == "object")
            return part->GetAttribute("image_id");
    return {};
}

void ReadSceneContent(const CSettingsGroup& content, const mvtest::CDemoPictures& pictures,
                      std::map<std::string, SSearch>& searches)
{
    const SettingsGroupPtr objects = content.FindChild("objects");
    if (!objects)
        return;
    std::set<std::string> searchesHere;
    std::set<std::string> scenePictures;
    for (SettingsGroupPtr object = objects->GetFirstChild(); object; object = object->GetNextSibling())
    {
        const std::string path = pictures.PathOf(object->GetAttribute("image_id"));
        for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
            if (!path.empty() && scene.path == path)
                scenePictures.insert(path);
        const std::string search = SearchOf(object->GetAttribute("id"));
        const std::string shape = pictures.ItemShapeOf(pictures.PathOf(FindImageOf(*object)));
        if (search.empty() || shape.empty())
            continue;
        searches[search].findShapes.insert(shape);
        searchesHere.insert(search);
    }
    for (const std::string& search : searchesHere)
        searches[search].pictures.insert(scenePictures.begin(), scenePictures.end());
}

TEST(DemoHogClutter, NoThingPaintedInASearchHasTheShapeOfAFindOnItsList)
{
    const mvtest::CDemoPictures pictures;
    mv::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlText(mvtest::ReadSourceFile("demo/game/properties/quest.xml")));
    std::map<std::string, SSearch> searches;
    const SettingsGroupPtr root = quest.GetFirstChildOrEmpty();
    for (SettingsGroupPtr content = root->GetFirstChild(); content; content = content->GetNextSibling())
        if (content->GetName() == "scene_content")
            ReadSceneContent(*content, pictures, searches);
    ASSERT_EQ(searches.size(), 4u) << "the attic, the bush, the shed and the boathouse";

    for (const auto& [search, held] : searches)
    {
        EXPECT_FALSE(held.pictures.empty()) << search;
        for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        {
            if (!held.pictures.contains(scene.path))
                continue;
            for (const mvtest::CDemoPictures::SThing& thing : scene.things)
                EXPECT_FALSE(held.findShapes.contains(thing.shape))
                    << scene.path << " paints a " << thing.shape << " at " << thing.box.x << ", "
                    << thing.box.y << ", a likeness of a find of " << search;
        }
    }
}

} // namespace
