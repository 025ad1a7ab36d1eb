/*
 * Holds the static level records for the whole run in one lazily created instance. They are loaded
 * through the same CCompiledImage hooks as CQuestScripts, but with the quest image builder and
 * reader; both instances name the same XML file as their source. Records are found by index or by
 * name, and CreateLevel joins a structure record with the script record of the same id to build a
 * CLevel.
 */
#include "quest/QuestStructure.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/TimeSystem.h"
#include "quest/Level.h"
#include "quest/QuestImageBuilder.h"
#include "quest/QuestImageReader.h"
#include "quest/QuestScripts.h"

namespace qe
{

CQuestStructure& CQuestStructure::Instance()
{
    static CQuestStructure* structure = new CQuestStructure();
    return *structure;
}

CQuestStructure::CQuestStructure() : CCompiledImage(kDumpFile, kXmlFile, CQuestImageReader::kMagic)
{
    // Runs once, since the instance is built only on the first Instance call.
    mv::core::CTimeSystem::Instance().CreateGroup("qe_actions");
}

void CQuestStructure::ClearRecords()
{
    m_Levels.clear();
}

bool CQuestStructure::Compile(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image) const
{
    return CQuestImageBuilder::Build(document, image);
}

bool CQuestStructure::ReadRecords(const std::vector<uint8_t>& image)
{
    return CQuestImageReader::Read(image.data(), image.size(), m_Levels);
}

void CQuestStructure::ShowVersionMessage(uint32_t magic) const
{
    // Reports 2 as the supported version and the top byte of the rejected magic as the dump's
    // version.
    mv::diag::ShowMessageBoxF("Error",
                              "quest.bindump is corrupted or has incompatible version.Supported version %i, "
                              "version in bindump %i.\n",
                              2, int(magic >> 24));
}

const SLevelRecord* CQuestStructure::GetLevelRecord(int index) const
{
    // With three levels, indices 0 to 2 give records, while -1 and 3 give null.
    return index >= 0 && index < GetLevelCount() ? &m_Levels[static_cast<size_t>(index)] : nullptr;
}

const SLevelRecord* CQuestStructure::FindLevelRecord(std::string_view name) const
{
    for (const SLevelRecord& level : m_Levels)
    {
        if (name == level.m_Id.CStr())
            return &level;
    }
    return nullptr;
}

std::unique_ptr<CLevel> CQuestStructure::CreateLevel(const char* name, void* hostContext,
                                                     CSavableState* owner) const
{
    // A null name is looked up, and logged, as the empty string.
    const SLevelRecord* record = FindLevelRecord(name ? name : "");
    if (!record)
    {
        mv::core::CLog::Instance().Write("quest", 3, "no level named '%s'", name ? name : "");
        return nullptr;
    }
    auto level = std::make_unique<CLevel>(owner);
    // The script record may be null when the scripts hold no level of this id; when Init fails,
    // returning drops the unique_ptr and frees the level.
    if (!level->Init(*record, CQuestScripts::Instance().FindLevel(record->m_Id.CStr()), hostContext, owner))
        return nullptr;
    return level;
}

std::u16string GetQuestEngineVersion()
{
    return u"Miravolt Framework Quest Engine 2.1.2:14090 (stable, branches)";
}

} // namespace qe
