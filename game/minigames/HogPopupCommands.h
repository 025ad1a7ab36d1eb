#pragma once

#include <string>
#include <vector>

namespace qe
{
class CLevel;
}

namespace game
{

// One command of a popup entry: its name and up to three arguments (absent ones empty).
struct CHogPopupCommand
{
    std::string m_Id;
    std::string m_Arg1;
    std::string m_Arg2;
    std::string m_Arg3;
};

// A clickable object of a popup scene: the object that must be carried to use it (empty: none), the
// line the hero says without it (-1: none), the hidden-object scene it belongs to and its commands.
struct CHogPopupEntry
{
    std::string m_Id;
    std::string m_ActivateObject;
    std::string m_TakeObject;
    int m_SayId = -1;
    int m_HogIndex = 1;
    std::vector<CHogPopupCommand> m_Commands;
};

struct CHogPopupScene
{
    std::string m_Name;
    std::vector<CHogPopupEntry> m_Entries;
};

// The popup commands of the hidden-object scenes of the current level, read from their property
// file. Popup scenes of levels loaded before stay in the table; lookups go by popup scene name.
class CHogPopupCommands
{
public:
    // Reads the level's popup scenes unless that level is the one loaded already. A missing file is
    // no error (a game without popups ships none); a file without the level shows an error.
    bool Load(const char* fileName, const std::string& levelName);
    bool Load(const char* fileName, const qe::CLevel& level);

    bool IsLoaded() const { return m_Loaded; }
    // Index of the popup scene record of that name, or -1.
    int FindScene(const std::string& name) const;
    int GetEntryCount(int scene) const;
    // Entry i of the scene, or null out of range.
    const CHogPopupEntry* GetEntry(int scene, int i) const;
    // An entry of that hidden-object index needs an object carried.
    bool HasActivations(int scene, int hogIndex) const;
    // First entry of that index and id whose activate object equals `activate`; an empty `activate`
    // matches any entry. -1 when none.
    int FindEntry(int scene, int hogIndex, const std::string& id, const std::string& activate) const;
    // First entry of that index whose activate object is `activate`, its id copied out; -1 when none.
    int FindEntryByActivate(int scene, std::string& id, int hogIndex, const std::string& activate) const;

private:
    const CHogPopupScene* Scene(int scene) const;

    std::vector<CHogPopupScene> m_Scenes;
    bool m_Loaded = false;
    std::string m_Level;
};

} // namespace game
