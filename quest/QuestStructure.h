#pragma once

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

// The static description of every level, from "properties/quest.bindump" or, when there is no
// dump, compiled from "properties/quest.xml". The image is copied and checked whole when it is
// loaded; its records stay for the whole run, and levels, scenes and objects point into them.
class CQuestStructure
{
public:
    static constexpr const char* kDumpFile = "properties/quest.bindump";
    static constexpr const char* kXmlFile = "properties/quest.xml";

    static CQuestStructure& Instance();

    CQuestStructure(const CQuestStructure&) = delete;
    CQuestStructure& operator=(const CQuestStructure&) = delete;

    // Drops what was loaded, then reads the dump or, when there is none, the XML.
    bool Load();
    // The image from a dump's bytes; a wrong version shows the version message, any other damage
    // is logged; either leaves the structure empty.
    bool LoadImage(const uint8_t* data, size_t size);
    // Compiles the image from a quest document (built here).
    bool BuildFromXml(const mv::core::CSettingsGroup& document);
    void Release();

    // Writes an image built from XML to the dump file; false for a loaded dump or an unwritable file.
    bool Save() const;
    bool SaveTo(const std::string& path) const;

    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    const SLevelRecord* GetLevelRecord(int index) const;
    const SLevelRecord* FindLevelRecord(std::string_view name) const;
    // A new level of the record with that name, its scripts from the quest scripts; null when no
    // record has the name or the level cannot be built.
    std::unique_ptr<CLevel> CreateLevel(const char* name, void* hostContext, CSavableState* owner) const;

    const std::vector<uint8_t>& GetImage() const { return m_Image; }
    bool IsBuiltHere() const { return m_BuiltHere; }

private:
    CQuestStructure();
    ~CQuestStructure() = default;

    bool Adopt(std::vector<uint8_t> image, bool builtHere);

    std::vector<uint8_t> m_Image;
    std::vector<SLevelRecord> m_Levels;
    bool m_BuiltHere = false;
};

// The quest engine's version banner.
std::u16string GetQuestEngineVersion();

} // namespace qe
