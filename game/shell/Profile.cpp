#include "game/shell/Profile.h"

#include "core/Log.h"
#include "core/Path.h"
#include "core/Settings.h"
#include "core/TextConversion.h"
#include "core/XmlElementWriter.h"
#include "core/XmlWriter.h"
#include "platform/FileOps.h"

#include <string>

namespace game
{

namespace
{

const char* const kCounterKeys[8] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};

void ReadFlag(const mv::core::CSettingsGroup& group, const char* key, uint8_t& value)
{
    if (group.HasAttribute(key))
        value = group.GetAttribute(key) == "true" ? 1 : 0;
}

void ReadWord(const mv::core::CSettingsGroup& group, const char* key, uint16_t& value)
{
    unsigned short read = value;
    if (group.ReadU16(key, read))
        value = read;
}

void WriteNumber(mv::core::CXmlElementWriter& element, const char* key, unsigned value)
{
    element.WriteAttribute(key, std::to_string(value).c_str());
}

void WriteFlag(mv::core::CXmlElementWriter& element, const char* key, uint8_t value)
{
    element.WriteAttribute(key, value ? "true" : "false");
}

} // namespace

bool CProfile::LoadDocument(const std::u16string& path, mv::core::CSettings& root)
{
    const std::string diskPath = mv::core::ToDiskPath(path.c_str());
    // A file not written yet (the first start) is no fault worth a warning.
    if (!plat::PathExists(diskPath))
        return false;
    uint64_t size = 0;
    if (!plat::GetFileSize(diskPath, size) || size > kMaxFileSize)
    {
        mv::core::CLog::Instance().Write("game", 2, "'%s' is no file of a possible size.",
                                         mv::core::WideToUtf8(path).c_str());
        return false;
    }
    return root.LoadXml(path);
}

bool CProfile::Load(const std::u16string& path)
{
    mv::core::CSettings root;
    if (LoadDocument(path, root) && Read(*root.GetFirstChildOrEmpty()))
        return true;
    mv::core::CLog::Instance().Write("game", 2, "Can't load profile '%s'.",
                                     mv::core::WideToUtf8(path).c_str());
    return false;
}

bool CProfile::Read(const mv::core::CSettingsGroup& element)
{
    *this = CProfile();
    std::u16string name;
    element.ReadWString("name", name);
    m_Name.Assign(name.c_str());
    if (!m_Uid.Assign(element.GetAttribute("uid").c_str()))
        return false;
    ReadWord(element, "sound_vol", m_Settings.soundVolume);
    ReadWord(element, "music_vol", m_Settings.musicVolume);
    ReadFlag(element, "custom_cursors", m_Settings.customCursors);
    ReadFlag(element, "standart", m_Settings.mainStoryCompleted);
    ReadFlag(element, "bonus", m_Settings.bonusUnlocked);
    ReadWord(element, "difficulty", m_Settings.difficulty);
    ReadWord(element, "stream", m_Settings.stream);
    for (int i = 0; i < 8; ++i)
        ReadWord(element, kCounterKeys[i], m_Settings.counters[i]);
    return true;
}

bool CProfile::Save(const std::u16string& path) const
{
    mv::core::CXmlWriter writer(true);
    {
        mv::core::CXmlElementWriter element(writer, "Profile");
        element.WriteAttribute("name", m_Name.CStr());
        element.WriteAttribute("uid", m_Uid.CStr());
        WriteNumber(element, "sound_vol", m_Settings.soundVolume);
        WriteNumber(element, "music_vol", m_Settings.musicVolume);
        WriteFlag(element, "custom_cursors", m_Settings.customCursors);
        WriteFlag(element, "standart", m_Settings.mainStoryCompleted);
        WriteFlag(element, "bonus", m_Settings.bonusUnlocked);
        WriteNumber(element, "difficulty", m_Settings.difficulty);
        WriteNumber(element, "stream", m_Settings.stream);
        for (int i = 0; i < 8; ++i)
            WriteNumber(element, kCounterKeys[i], m_Settings.counters[i]);
    }
    return writer.SaveToFile(path);
}

} // namespace game
