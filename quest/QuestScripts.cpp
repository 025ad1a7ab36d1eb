/*
 * Holds the level script records for the whole run in one lazily created instance, filled through
 * the CCompiledImage hooks it overrides. Compile builds an image from a settings document,
 * ReadRecords parses an image into m_Levels, and ClearRecords empties them. Lookups by level name
 * are linear, and CreateLevelScripts builds a level's script runtime from the matching record.
 */
#include "quest/QuestScripts.h"

#include "core/MessageBox.h"
#include "quest/Level.h"
#include "quest/ScriptImageBuilder.h"
#include "quest/ScriptImageReader.h"
#include "quest/scripts/LevelScripts.h"

namespace qe
{

CQuestScripts& CQuestScripts::Instance()
{
    // Created on the first call and never deleted, so the reference stays valid during static
    // destruction.
    static CQuestScripts* scripts = new CQuestScripts();
    return *scripts;
}

CQuestScripts::CQuestScripts() : CCompiledImage(kDumpFile, kXmlFile, CScriptImageReader::kMagic) {}

void CQuestScripts::ClearRecords()
{
    m_Levels.clear();
}

bool CQuestScripts::Compile(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image) const
{
    return CScriptImageBuilder::Build(document, image);
}

bool CQuestScripts::ReadRecords(const std::vector<uint8_t>& image)
{
    return CScriptImageReader::Read(image.data(), image.size(), m_Levels);
}

void CQuestScripts::ShowVersionMessage(uint32_t) const
{
    mv::diag::ShowMessageBox("Error", "quest_script.bindump has incompatible version.");
}

const SLevelScriptRecord* CQuestScripts::FindLevel(std::string_view name) const
{
    for (const SLevelScriptRecord& level : m_Levels)
    {
        // Compares by content; with duplicate ids the earliest record wins.
        if (name == level.m_Id.CStr())
            return &level;
    }
    return nullptr;
}

std::unique_ptr<scripts::CLevelScripts> CQuestScripts::CreateLevelScripts(CLevel* level,
                                                                          void* hostContext) const
{
    // A null level yields null without any lookup.
    const SLevelScriptRecord* record = level ? FindLevel(level->GetName().CStr()) : nullptr;
    return record ? scripts::CLevelScripts::Create(*record, level, hostContext) : nullptr;
}

} // namespace qe
