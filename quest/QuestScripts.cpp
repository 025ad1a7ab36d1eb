#include "quest/QuestScripts.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "quest/Level.h"
#include "quest/QuestFiles.h"
#include "quest/ScriptImageBuilder.h"
#include "quest/ScriptImageReader.h"
#include "quest/scripts/LevelScripts.h"

namespace qe
{

CQuestScripts& CQuestScripts::Instance()
{
    static CQuestScripts* scripts = new CQuestScripts();
    return *scripts;
}

void CQuestScripts::Release()
{
    m_Image.clear();
    m_Levels.clear();
    m_BuiltHere = false;
}

bool CQuestScripts::Load()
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

bool CQuestScripts::LoadImage(const uint8_t* data, size_t size)
{
    Release();
    const uint32_t magic = size >= 4 ? uint32_t(data[0]) | (uint32_t(data[1]) << 8) |
                                           (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24)
                                     : 0;
    if (magic != CScriptImageReader::kMagic)
    {
        mv::diag::ShowMessageBox("Error", "quest_script.bindump has incompatible version.");
        return false;
    }
    return Adopt(std::vector<uint8_t>(data, data + size), false);
}

bool CQuestScripts::BuildFromXml(const mv::core::CSettingsGroup& document)
{
    Release();
    std::vector<uint8_t> image;
    if (!CScriptImageBuilder::Build(document, image))
        return false;
    return Adopt(std::move(image), true);
}

bool CQuestScripts::Adopt(std::vector<uint8_t> image, bool builtHere)
{
    if (!CScriptImageReader::Read(image.data(), image.size(), m_Levels))
        return false;
    m_Image = std::move(image);
    m_BuiltHere = builtHere;
    return true;
}

bool CQuestScripts::Save() const
{
    return SaveTo(kDumpFile);
}

bool CQuestScripts::SaveTo(const std::string& path) const
{
    return m_BuiltHere && WriteImageFile(path, m_Image);
}

const SLevelScriptRecord* CQuestScripts::FindLevel(std::string_view name) const
{
    for (const SLevelScriptRecord& level : m_Levels)
    {
        if (name == level.m_Id.CStr())
            return &level;
    }
    return nullptr;
}

std::unique_ptr<scripts::CLevelScripts> CQuestScripts::CreateLevelScripts(CLevel* level,
                                                                          void* hostContext) const
{
    const SLevelScriptRecord* record = level ? FindLevel(level->GetName().CStr()) : nullptr;
    return record ? scripts::CLevelScripts::Create(*record, level, hostContext) : nullptr;
}

} // namespace qe
