#pragma once

#include "quest/ScriptRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv::core
{
class CSettingsGroup;
}

namespace qe
{

namespace scripts
{
class CLevelScripts;
}

class CLevel;

// The game logic of every scene: the script records from "properties/quest_script.bindump" or,
// when there is no dump, compiled from "properties/quest.xml". Loaded once at start, copied and
// checked whole, and kept for the run; the level scripts point into its records.
class CQuestScripts
{
public:
    static constexpr const char* kDumpFile = "properties/quest_script.bindump";
    static constexpr const char* kXmlFile = "properties/quest.xml";

    static CQuestScripts& Instance();

    CQuestScripts(const CQuestScripts&) = delete;
    CQuestScripts& operator=(const CQuestScripts&) = delete;

    bool Load();
    // A wrong version shows the version message, any other damage is logged; either leaves no
    // scripts.
    bool LoadImage(const uint8_t* data, size_t size);
    bool BuildFromXml(const mv::core::CSettingsGroup& document);
    void Release();

    bool Save() const;
    bool SaveTo(const std::string& path) const;

    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    const SLevelScriptRecord* FindLevel(std::string_view name) const;
    // The runtime of the level's record; null when none matches the level's name.
    std::unique_ptr<scripts::CLevelScripts> CreateLevelScripts(CLevel* level, void* hostContext) const;

    const std::vector<uint8_t>& GetImage() const { return m_Image; }
    bool IsBuiltHere() const { return m_BuiltHere; }

private:
    CQuestScripts() = default;
    ~CQuestScripts() = default;

    bool Adopt(std::vector<uint8_t> image, bool builtHere);

    std::vector<uint8_t> m_Image;
    std::vector<SLevelScriptRecord> m_Levels;
    bool m_BuiltHere = false;
};

} // namespace qe
