#pragma once

#include "quest/CompiledImage.h"
#include "quest/QuestRecords.h"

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

class CLevel;
class CSavableState;

// The static description of every level, from "properties/quest.bindump" or, when there is no usable
// dump, compiled from "properties/quest.xml". The image is copied and checked whole when it is
// loaded; its records stay for the whole run, and levels, scenes and objects point into them.
class CQuestStructure : public CCompiledImage
{
public:
    static constexpr const char* kDumpFile = "properties/quest.bindump";
    static constexpr const char* kXmlFile = "properties/quest.xml";

    static CQuestStructure& Instance();

    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    const SLevelRecord* GetLevelRecord(int index) const;
    const SLevelRecord* FindLevelRecord(std::string_view name) const;
    // A new level of the record with that name, its scripts from the quest scripts; null when no
    // record has the name or the level cannot be built.
    std::unique_ptr<CLevel> CreateLevel(const char* name, void* hostContext, CSavableState* owner) const;

private:
    CQuestStructure();
    ~CQuestStructure() override = default;

    void ClearRecords() override;
    bool Compile(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image) const override;
    bool ReadRecords(const std::vector<uint8_t>& image) override;
    void ShowVersionMessage(uint32_t magic) const override;

    std::vector<SLevelRecord> m_Levels;
};

// The quest engine's version banner.
std::u16string GetQuestEngineVersion();

} // namespace qe
