/*
 * Builds the minigame tests' quest level from XML strings and steps it frame by frame. Build wraps
 * scene and content elements into one quest document, feeds it to the process-wide quest structure
 * and scripts, and creates "test_level". Show and ShowAsCloseUp put a scene in a view, point the
 * fake host at that view and tell the manager. Frame advances the test clock, then the level's
 * scripts, then the manager. Frame and Level dereference the level, so they need a successful
 * Build first; the static helpers only build XML fragments.
 */
#include "tests/game/MinigameQuestLevel.h"

#include "core/Settings.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"

#include <cctype>

namespace mvtest
{

std::string Numbered(const std::string& prefix, int index, const std::string& suffix)
{
    return prefix + std::to_string(index) + suffix;
}

CMinigameQuestLevel::CMinigameQuestLevel()
{
    // The host reads the top view from this pointer; Show and ShowAsCloseUp later repoint it.
    m_Host.m_TopView = &m_View;
}

CMinigameQuestLevel::~CMinigameQuestLevel()
{
    // The minigames point into the level: they go first.
    m_Manager.Clear();
    m_Level.reset();
}

bool CMinigameQuestLevel::Build(const std::string& scenes, const std::string& content)
{
    // This follows the destructor's order: the live minigames go before the level they point into,
    // and both go before the quest singletons are rebuilt below.
    m_Manager.Clear();
    m_Level.reset();
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest>\n<Structure>\n"
                            "<level id=\"test_level\">\n" +
                            scenes + "</level>\n</Structure>\n" + content + "</quest>\n";
    mv::core::CSettings document;
    if (!document.LoadXmlText(xml))
        return false;
    // The document's first child is the quest element, and both the structure and the scripts read
    // from it.
    const mv::core::CSettingsGroup& quest = *document.GetFirstChildOrEmpty();
    // If either step fails, m_Level stays reset from above, so Build returns false with no level.
    if (!qe::CQuestStructure::Instance().BuildFromXml(quest) ||
        !qe::CQuestScripts::Instance().BuildFromXml(quest))
        return false;
    // The level is created with no further arguments; a null result also fails Build.
    m_Level = qe::CQuestStructure::Instance().CreateLevel("test_level", nullptr, nullptr);
    return m_Level != nullptr;
}

// Both scenes are 1366 by 768. Their guids s1 and s2 match the scene_content blocks that the
// content strings supply.
const char* const CMinigameQuestLevel::kRoomScenes =
    "<scene id=\"room\" guid=\"s1\" flags=\"1\" size=\"1366 768\"/>\n"
    "<scene id=\"hall\" guid=\"s2\" size=\"1366 768\"/>\n";

bool CMinigameQuestLevel::BuildPuzzleRoom(const std::string& objects, const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& arguments)
{
    // The content has the same shape as the frame test's: room s1 holds `objects` and block p1,
    // while hall s2 stays empty.
    const std::string content = "<scene_content guid=\"s1\"><objects>\n" + objects + "</objects><scripts>" +
                                MinigameBlock("p1", name, arguments) +
                                "</scripts></scene_content>\n"
                                "<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n";
    if (!Build(kRoomScenes, content))
        return false;
    Show("room");
    return true;
}

void CMinigameQuestLevel::Show(const char* scene)
{
    m_View.SetSceneQuietly(Scene(scene));
    // The pointer is reassigned on every call, so a Show after ShowAsCloseUp returns the host to
    // the main view.
    m_Host.m_TopView = &m_View;
    // The manager hears of the change only after the view holds the scene.
    m_Manager.OnSceneChanged(&m_View);
}

void CMinigameQuestLevel::ShowAsCloseUp(const char* scene)
{
    m_CloseUpView.SetSceneQuietly(Scene(scene));
    // The layout is updated before the host and the manager see the close-up.
    m_CloseUpView.UpdateLayout();
    m_Host.m_TopView = &m_CloseUpView;
    m_Manager.OnSceneChanged(&m_CloseUpView);
}

void CMinigameQuestLevel::Frame(double ms)
{
    // The clock steps first, so both the scripts and the minigames run at the new time.
    m_Clock.Step(ms);
    m_Level->UpdateScripts();
    m_Manager.Update();
}

qe::CScene* CMinigameQuestLevel::Scene(const char* name) const
{
    // Returns null when no level is built or no scene has that name.
    return m_Level ? m_Level->FindScene(name) : nullptr;
}

std::string CMinigameQuestLevel::IdLetters(const std::string& id, size_t length)
{
    std::string letters;
    for (char c : id)
    {
        // The cast to unsigned char is needed because std::isalnum is undefined for negative char
        // values. For example, IdLetters("wire_12", 4) keeps "wire12" and returns "re12". An id
        // with no more than `length` letters comes back whole.
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += c;
    }
    return letters.size() > length ? letters.substr(letters.size() - length) : letters;
}

std::string CMinigameQuestLevel::SquareArea(const std::string& id, const std::string& guid, int x, int y,
                                            int size)
{
    // The points run clockwise from the top-left: SquareArea("grab", "o2", 100, 100, 100) gives
    // (100,100), (200,100), (200,200), (100,200).
    const auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + guid + "\">" + point(x, y) + point(x + size, y) +
           point(x + size, y + size) + point(x, y + size) + "</area>\n";
}

std::string
CMinigameQuestLevel::MinigameBlock(const std::string& guid, const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& arguments)
{
    // The one string serves as both id and guid, and the arguments come out in the given order.
    std::string xml =
        "<minigame_block id=\"" + guid + "\" guid=\"" + guid + "\" minigame=\"" + name + "\">\n<arguments>\n";
    for (const auto& [key, value] : arguments)
        xml += "<argument key=\"" + key + "\" value=\"" + value + "\"/>\n";
    return xml + "</arguments>\n</minigame_block>\n";
}

} // namespace mvtest
