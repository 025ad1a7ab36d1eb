#pragma once

#include "quest/CompiledImage.h"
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

// The game logic of every scene: the script records from "properties/quest_script.bindump" or, when
// there is no usable dump, compiled from "properties/quest.xml". Loaded once at start, copied and
// checked whole, and kept for the run; the level scripts point into its records.
class CQuestScripts : public CCompiledImage
{
public:
    static constexpr const char* kDumpFile = "properties/quest_script.bindump";
    static constexpr const char* kXmlFile = "properties/quest.xml";

    static CQuestScripts& Instance();

    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    const SLevelScriptRecord* FindLevel(std::string_view name) const;
    const std::vector<SLevelScriptRecord>& GetLevels() const { return m_Levels; }
    // The runtime of the level's record; null when none matches the level's name.
    std::unique_ptr<scripts::CLevelScripts> CreateLevelScripts(CLevel* level, void* hostContext) const;

private:
    CQuestScripts();
    ~CQuestScripts() override = default;

    void ClearRecords() override;
    bool Compile(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image) const override;
    bool ReadRecords(const std::vector<uint8_t>& image) override;
    void ShowVersionMessage(uint32_t magic) const override;

    std::vector<SLevelScriptRecord> m_Levels;
};

} // namespace qe
