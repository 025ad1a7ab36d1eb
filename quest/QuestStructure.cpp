#include "quest/QuestStructure.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "core/TimeSystem.h"
#include "quest/Level.h"
#include "quest/QuestFiles.h"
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

CQuestStructure::CQuestStructure()
{
    mv::core::CTimeSystem::Instance().CreateGroup("qe_actions");
}

void CQuestStructure::Release()
{
    m_Image.clear();
    m_Levels.clear();
    m_BuiltHere = false;
}

bool CQuestStructure::Load()
{
    Release();
    std::vector<uint8_t> dump;
    if (ReadDataFile(kDumpFile, dump))
        return LoadImage(dump.data(), dump.size());
    mv::core::CSettings document;
    if (!document.LoadXml(kXmlFile))
    {
        mv::core::CLog::Instance().Write("quest", 3, "neither %s nor %s could be read", kDumpFile, kXmlFile);
        return false;
    }
    return BuildFromXml(*document.GetFirstChildOrEmpty());
}

bool CQuestStructure::LoadImage(const uint8_t* data, size_t size)
{
    Release();
    const uint32_t magic = size >= 4 ? uint32_t(data[0]) | (uint32_t(data[1]) << 8) |
                                           (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24)
                                     : 0;
    if (magic != CQuestImageReader::kMagic)
    {
        mv::diag::ShowMessageBoxF(
            "Error",
            "quest.bindump is corrupted or has incompatible version.Supported version %i, "
            "version in bindump %i.\n",
            2, int(magic >> 24));
        return false;
    }
    return Adopt(std::vector<uint8_t>(data, data + size), false);
}

bool CQuestStructure::BuildFromXml(const mv::core::CSettingsGroup& document)
{
    Release();
    std::vector<uint8_t> image;
    if (!CQuestImageBuilder::Build(document, image))
        return false;
    return Adopt(std::move(image), true);
}

bool CQuestStructure::Adopt(std::vector<uint8_t> image, bool builtHere)
{
    if (!CQuestImageReader::Read(image.data(), image.size(), m_Levels))
        return false;
    m_Image = std::move(image);
    m_BuiltHere = builtHere;
    return true;
}

bool CQuestStructure::Save() const
{
    return SaveTo(kDumpFile);
}

bool CQuestStructure::SaveTo(const std::string& path) const
{
    return m_BuiltHere && WriteImageFile(path, m_Image);
}

const SLevelRecord* CQuestStructure::GetLevelRecord(int index) const
{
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
    const SLevelRecord* record = FindLevelRecord(name ? name : "");
    if (!record)
    {
        mv::core::CLog::Instance().Write("quest", 3, "no level named '%s'", name ? name : "");
        return nullptr;
    }
    auto level = std::make_unique<CLevel>(owner);
    if (!level->Init(*record, CQuestScripts::Instance().FindLevel(record->m_Id.CStr()), hostContext, owner))
        return nullptr;
    return level;
}

std::u16string GetQuestEngineVersion()
{
    return u"Miravolt Framework Quest Engine 2.1.2:14090 (stable, branches)";
}

} // namespace qe
