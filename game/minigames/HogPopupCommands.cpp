/*
 * Reads the popup commands file into a table of scenes, each holding entries, each holding
 * commands, and answers lookups into that table. Load finds the level node by its id attribute,
 * then reads its children as scenes, their children as entries and those children as commands,
 * using the helpers below. Lookups first get a scene index from FindScene, then an entry index.
 * Scene, GetEntryCount and GetEntry check their indices and return null or 0 instead of failing.
 */
#include "game/minigames/HogPopupCommands.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "quest/Level.h"

#include <cstdlib>

namespace game
{

namespace
{

// The attribute as a number, or `fallback` when it is absent or empty.
int ReadNumber(const mv::core::CSettingsGroup& node, const char* name, int fallback)
{
    // A non-numeric attribute reads as 0, because atoi gives 0 when no digits lead; "12abc" reads
    // as 12.
    const std::string& text = node.GetAttribute(name);
    return text.empty() ? fallback : std::atoi(text.c_str());
}

CHogPopupCommand ReadCommand(const mv::core::CSettingsGroup& node)
{
    return {node.GetAttribute("id"), node.GetAttribute("arg1"), node.GetAttribute("arg2"),
            node.GetAttribute("arg3")};
}

CHogPopupEntry ReadEntry(const mv::core::CSettingsGroup& node)
{
    CHogPopupEntry entry;
    entry.m_Id = node.GetAttribute("id");
    entry.m_ActivateObject = node.GetAttribute("activate_object");
    entry.m_TakeObject = node.GetAttribute("take_object");
    // An absent sayID gives -1 (no line) and an absent hogID gives 1, the same defaults the struct
    // declares.
    entry.m_SayId = ReadNumber(node, "sayID", -1);
    entry.m_HogIndex = ReadNumber(node, "hogID", 1);
    // Every child node is taken as a command, whatever its tag name.
    for (auto command = node.GetFirstChild(); command; command = command->GetNextSibling())
        entry.m_Commands.push_back(ReadCommand(*command));
    return entry;
}

CHogPopupScene ReadScene(const mv::core::CSettingsGroup& node)
{
    CHogPopupScene scene;
    scene.m_Name = node.GetAttribute("id");
    for (auto entry = node.GetFirstChild(); entry; entry = entry->GetNextSibling())
        scene.m_Entries.push_back(ReadEntry(*entry));
    return scene;
}

} // namespace

bool CHogPopupCommands::Load(const char* fileName, const std::string& levelName)
{
    // A repeat call for the level already read returns at once, so its scenes are not pushed
    // twice. A different level appends its scenes after those already held.
    if (m_Loaded && m_Level == levelName)
        return true;
    mv::core::CSettings document;
    if (!document.LoadXml(fileName))
    {
        // A missing or unparsable file only logs and returns false, leaving the loaded flag and
        // level name as they were.
        mv::core::CLog::Instance().Write("game", 1, "no popup commands in '%s'", fileName);
        return false;
    }
    const auto root = document.GetFirstChildOrEmpty();
    const auto level = root->FindChildByAttribute("level", "id", levelName.c_str());
    if (!level)
    {
        // The file is there but lacks this level, so an error box shows and no scene is added.
        mv::diag::ShowMessageBoxF("Error", "Can't find level '%s' in hog commands file", levelName.c_str());
        return false;
    }
    for (auto scene = level->GetFirstChild(); scene; scene = scene->GetNextSibling())
        m_Scenes.push_back(ReadScene(*scene));
    m_Level = levelName;
    m_Loaded = true;
    return true;
}

bool CHogPopupCommands::Load(const char* fileName, const qe::CLevel& level)
{
    return Load(fileName, std::string(level.GetName().CStr()));
}

int CHogPopupCommands::FindScene(const std::string& name) const
{
    // A linear search that returns the first match. A scene name repeated across loaded levels
    // resolves to the earliest loaded record.
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i].m_Name == name)
            return static_cast<int>(i);
    return -1;
}

const CHogPopupScene* CHogPopupCommands::Scene(int scene) const
{
    if (scene < 0 || scene >= static_cast<int>(m_Scenes.size()))
        return nullptr;
    return &m_Scenes[scene];
}

int CHogPopupCommands::GetEntryCount(int scene) const
{
    const CHogPopupScene* record = Scene(scene);
    return record ? static_cast<int>(record->m_Entries.size()) : 0;
}

const CHogPopupEntry* CHogPopupCommands::GetEntry(int scene, int i) const
{
    // GetEntryCount gives 0 for an unknown scene, so any i is rejected before Scene is
    // dereferenced.
    if (i < 0 || i >= GetEntryCount(scene))
        return nullptr;
    return &Scene(scene)->m_Entries[i];
}

bool CHogPopupCommands::HasActivations(int scene, int hogIndex) const
{
    for (int i = 0; i < GetEntryCount(scene); ++i)
    {
        const CHogPopupEntry* entry = GetEntry(scene, i);
        if (entry->m_HogIndex == hogIndex && !entry->m_ActivateObject.empty())
            return true;
    }
    return false;
}

int CHogPopupCommands::FindEntry(int scene, int hogIndex, const std::string& id, const std::string& activate) const
{
    for (int i = 0; i < GetEntryCount(scene); ++i)
    {
        const CHogPopupEntry* entry = GetEntry(scene, i);
        // With activate empty, entries match on index and id alone; e.g. FindEntry(s, 1, "key",
        // "") returns the first entry of hogID 1 with id "key", whatever it needs carried.
        if (entry->m_HogIndex == hogIndex && entry->m_Id == id &&
            (activate.empty() || entry->m_ActivateObject == activate))
            return i;
    }
    return -1;
}

int CHogPopupCommands::FindEntryByActivate(int scene, std::string& id, int hogIndex,
                                           const std::string& activate) const
{
    for (int i = 0; i < GetEntryCount(scene); ++i)
    {
        const CHogPopupEntry* entry = GetEntry(scene, i);
        if (entry->m_HogIndex == hogIndex && entry->m_ActivateObject == activate)
        {
            // `id` is written only on a match; a -1 result leaves the caller's string unchanged.
            id = entry->m_Id;
            return i;
        }
    }
    return -1;
}

} // namespace game
