/*
 * Reads and writes one player's profile as an XML document. LoadDocument checks that the file
 * exists, that its size is within kMaxFileSize, that it can be read and that it parses, and sorts
 * the outcome into EDocumentRead. Load runs Read only on a parsed document and turns a rejected id
 * into Damaged. Read resets to the defaults and then takes only the attributes present. ToXml
 * writes the same keys back, so a written file reads back to the same settings.
 */
#include "game/shell/Profile.h"

#include "core/Files.h"
#include "core/Log.h"
#include "core/Path.h"
#include "core/Settings.h"
#include "core/TextConversion.h"
#include "core/XmlElementWriter.h"
#include "core/XmlWriter.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace game
{

namespace
{

// Key i names counters[i]; Read and ToXml share this table, so their names always agree.
const char* const kCounterKeys[8] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};

// An absent attribute keeps the current value; any text but "true" gives 0.
void ReadFlag(const mv::core::CSettingsGroup& group, const char* key, uint8_t& value)
{
    if (group.HasAttribute(key))
        value = group.GetAttribute(key) == "true" ? 1 : 0;
}

void ReadWord(const mv::core::CSettingsGroup& group, const char* key, uint16_t& value)
{
    // Seeded with the current value, and stored back only when ReadU16 succeeds, so an absent or
    // unparsable key keeps the default.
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

void LogFile(const char* before, const std::u16string& path, const char* after)
{
    // The path is converted to UTF-8 for the log and quoted between the two texts.
    mv::core::CLog::Instance().Write("game", 2, "%s'%s'%s", before, mv::core::WideToUtf8(path).c_str(),
                                     after);
}

void LogRefused(const char* what, const std::u16string& path, int error)
{
    mv::core::CLog::Instance().Write("game", 2, "%s '%s': %s.", what, mv::core::WideToUtf8(path).c_str(),
                                     std::strerror(error));
}

// At most `size` bytes of the file; false (logged with the system's reason) when it cannot be
// opened or read.
bool ReadBytes(const std::u16string& path, uint64_t size, std::string& bytes)
{
    FILE* file = mv::core::OpenFileW(path.c_str(), u"rb");
    if (!file)
    {
        LogRefused("Can't open", path, errno);
        return false;
    }
    // The buffer is sized to the reported length and then cut to what fread returned, so a file
    // that shrank since it was measured yields fewer bytes, not trailing zeros.
    bytes.resize(size);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    // errno is taken before fclose, which could change it.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0)
        LogRefused("Can't read", path, error);
    return error == 0;
}

void ReadSymbols(const mv::core::CSettingsGroup& element, std::vector<std::string>& symbols)
{
    // Only children named "symbol" with a non-empty place count; duplicates are kept as read.
    for (mv::core::SettingsGroupPtr child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        const std::string& place = child->GetAttribute("place");
        if (child->GetName() == "symbol" && !place.empty())
            symbols.push_back(place);
    }
}

} // namespace

bool CProfileSettings::MarkSymbolFound(const std::string& symbol)
{
    // A linear search, so a symbol already listed is neither added nor counted again.
    if (std::find(foundSymbols.begin(), foundSymbols.end(), symbol) != foundSymbols.end())
        return false;
    foundSymbols.push_back(symbol);
    return true;
}

void CProfileSettings::ClearCounters()
{
    std::fill(std::begin(counters), std::end(counters), uint16_t(0));
    // The symbols go with the counters, so in a new story a symbol found again is counted again.
    foundSymbols.clear();
}

EDocumentRead CProfile::LoadDocument(const std::u16string& path, mv::core::CSettings& root)
{
    const std::string diskPath = mv::core::ToDiskPath(path.c_str());
    // A file not written yet (the first start) is no fault worth a warning.
    if (!plat::PathExists(diskPath))
        return EDocumentRead::Missing;
    uint64_t size = 0;
    // A failed size query or a file over 64 KiB (e.g. 70000 bytes) is Damaged and left unread.
    if (!plat::GetFileSize(diskPath, size) || size > kMaxFileSize)
    {
        LogFile("", path, " is no file of a possible size.");
        return EDocumentRead::Damaged;
    }
    std::string bytes;
    if (!ReadBytes(path, size, bytes))
        return EDocumentRead::Unreadable;
    // An empty file is Damaged without being handed to the parser.
    if (bytes.empty() || !root.ParseXml(bytes.data(), bytes.size(), mv::core::WideToUtf8(path).c_str()))
    {
        LogFile("", path, " is no readable document.");
        return EDocumentRead::Damaged;
    }
    return EDocumentRead::Read;
}

EDocumentRead CProfile::Load(const std::u16string& path)
{
    mv::core::CSettings root;
    EDocumentRead result = LoadDocument(path, root);
    // Read is skipped unless the document parsed; an empty first child has no valid uid, so Read
    // fails and the result is Damaged.
    if (result == EDocumentRead::Read && !Read(*root.GetFirstChildOrEmpty()))
        result = EDocumentRead::Damaged;
    if (result != EDocumentRead::Read)
        LogFile("Can't load profile ", path, ".");
    return result;
}

bool CProfile::Read(const mv::core::CSettingsGroup& element)
{
    *this = CProfile();
    std::u16string name;
    element.ReadWString("name", name);
    m_Name.Assign(name.c_str());
    // The name is already set when a bad id stops the read.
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
    ReadSymbols(element, m_Settings.foundSymbols);
    return true;
}

std::string CProfile::ToXml() const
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
        // Each symbol becomes a child element that ReadSymbols reads back.
        for (const std::string& symbol : m_Settings.foundSymbols)
        {
            mv::core::CXmlElementWriter child(element, "symbol");
            child.WriteAttribute("place", symbol.c_str());
        }
    }
    return writer.GetBuffer();
}

} // namespace game
