// Every puzzle the demo opens in a close-up tells the player what to do: a title on the close-up's
// own picture that names the task, or a line of words beside the title or said as the close-up
// opens. Only names and numbers ("The Binoculars", "1-8, 3-5, 9-7") leave a player guessing
// what the puzzle wants.

#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "quest/Scene.h"
#include "tests/game/DemoPictures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace
{

using mv::core::SettingsGroupPtr;

struct SCloseUp
{
    std::string m_Scene;
    std::string m_Size;
};

// The words of a line: runs of letters (numbers and signs are not words).
int CountWords(const std::string& line)
{
    int words = 0;
    bool inWord = false;
    for (const char c : line)
    {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) || c == '\'';
        words += letter && !inWord;
        inWord = letter;
    }
    return words;
}

// A title says what to do when it is more than a name: a task after a colon ("The Lock Box: set
// every part to 1"), or a task alone ("Piece the torn letter together").
bool TitleSaysWhatToDo(const std::string& title)
{
    const size_t colon = title.find(':');
    if (colon != std::string::npos)
        return CountWords(title.substr(colon + 1)) >= 3;
    return CountWords(title) >= 3 && title.rfind("The ", 0) != 0;
}

bool SaysWhatToDo(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return false;
    if (TitleSaysWhatToDo(lines.front()))
        return true;
    for (size_t i = 1; i < lines.size(); ++i)
        if (CountWords(lines[i]) >= 3)
            return true;
    return false;
}

class CDemoCloseUpTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Quest.LoadXmlText(mvtest::ReadSourceFile("demo/game/properties/quest.xml")));
        const std::string strings = mvtest::ReadSourceFile("demo/game/properties/strings.xml");
        ASSERT_TRUE(m_Strings.LoadXml(strings.data(), strings.size()));
    }

    // The close-ups of every level by their content's guid.
    std::map<std::string, SCloseUp> CloseUps() const
    {
        std::map<std::string, SCloseUp> closeUps;
        const SettingsGroupPtr structure = m_Quest.GetFirstChildOrEmpty()->FindChild("Structure");
        for (SettingsGroupPtr level = structure ? structure->GetFirstChild() : nullptr; level;
             level = level->GetNextSibling())
            for (SettingsGroupPtr scene = level->GetFirstChild(); scene; scene = scene->GetNextSibling())
                if (scene->GetInt("flags") & qe::kSceneMini)
                    closeUps[scene->GetAttribute("guid")] = {scene->GetAttribute("id"),
                                                             scene->GetAttribute("size")};
        return closeUps;
    }

    // A puzzle's block in the scene's scripts; a notepad's pages are read, not solved.
    static bool HoldsPuzzle(const mv::core::CSettingsGroup& content)
    {
        const SettingsGroupPtr block = content.FindChild("minigame_block", true);
        return block && block->GetAttribute("minigame") != "scroll_notepad";
    }

    // The close-up's own picture: the last image that fills the whole scene (its ground, drawn
    // under what the objects before it lay over it).
    static std::string Picture(const mv::core::CSettingsGroup& content, const std::string& size)
    {
        std::string picture;
        const SettingsGroupPtr objects = content.FindChild("objects");
        for (SettingsGroupPtr object = objects ? objects->GetFirstChild() : nullptr; object;
             object = object->GetNextSibling())
            if (object->GetName() == "image" && object->GetAttribute("size") == size)
                picture = object->GetAttribute("image_id");
        return picture;
    }

    // The texts the close-up's scripts say as it opens.
    std::vector<std::string> SaidOnOpening(const mv::core::CSettingsGroup& content) const
    {
        std::vector<std::string> said;
        const SettingsGroupPtr scripts = content.FindChild("scripts");
        for (SettingsGroupPtr block = scripts ? scripts->GetFirstChild() : nullptr; block;
             block = block->GetNextSibling())
        {
            const SettingsGroupPtr say = block->FindChild("say", true);
            if (block->GetAttribute("event") == "open" && say)
                said.push_back(mv::core::WideToUtf8(m_Strings.GetString(say->GetInt("arg1"))));
        }
        return said;
    }

    mv::core::CSettings m_Quest;
    mv::core::StringTable m_Strings;
    mvtest::CDemoPictures m_Pictures;
};

TEST_F(CDemoCloseUpTaskTest, EveryPuzzleCloseUpSaysWhatToDoOnItsPicture)
{
    const std::map<std::string, SCloseUp> closeUps = CloseUps();
    int puzzles = 0;
    for (SettingsGroupPtr content = m_Quest.GetFirstChildOrEmpty()->GetFirstChild(); content;
         content = content->GetNextSibling())
    {
        const auto closeUp = closeUps.find(content->GetAttribute("guid"));
        if (!(content->GetName() == "scene_content") || closeUp == closeUps.end() || !HoldsPuzzle(*content))
            continue;
        ++puzzles;
        const std::string& scene = closeUp->second.m_Scene;
        const std::string path = m_Pictures.PathOf(Picture(*content, closeUp->second.m_Size));
        ASSERT_FALSE(path.empty()) << scene << " shows no picture of the demo's";
        std::vector<std::string> lines = m_Pictures.Lines(path);
        for (const std::string& said : SaidOnOpening(*content))
            lines.push_back(said);
        EXPECT_TRUE(SaysWhatToDo(lines))
            << scene << " (" << path << ") shows only: " << ::testing::PrintToString(lines);
    }
    EXPECT_GE(puzzles, 60) << "the workshop's puzzles and the tower door";
}

} // namespace
