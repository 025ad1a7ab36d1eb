#include "game/shell/ProfileManager.h"

#include "core/Application.h"
#include "core/Files.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Path.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "core/XmlElementWriter.h"
#include "core/XmlWriter.h"
#include "game/shell/SaveGameFile.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "platform/FileOps.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace game
{

namespace
{

std::unique_ptr<CProfileManager> g_Instance;

// A path is formed in 256 characters: the folder, a separator, at most 13 characters of name.
constexpr size_t kPathChars = 256;
constexpr size_t kNameReserve = 14;

const char16_t* const kSaveSuffixes[] = {u".save", u".saveb", u".savec"};

std::u16string GetBackupPath(const std::u16string& path)
{
    return path + u".bp";
}

void RemoveWithBackup(const std::u16string& path)
{
    mv::core::RemoveFileW(GetBackupPath(path).c_str());
    mv::core::RemoveFileW(path.c_str());
}

// Writes the document whole in place of the file (never half written); false (logged) on failure.
bool WriteDocument(const std::u16string& path, const std::string& text)
{
    if (plat::WriteFileAtomic(mv::core::ToDiskPath(path.c_str()), text.data(), text.size()))
        return true;
    mv::core::CLog::Instance().Write("game", 3, "Can't write '%s'.", mv::core::WideToUtf8(path).c_str());
    return false;
}

// Whether the file holds `text` already: it was the last read or written there, and the file is
// still in its place (not removed or replaced behind the game's back).
bool IsOnDisk(const std::u16string& path, const std::string& text, const std::string& onDisk)
{
    return text == onDisk && plat::IsRegularFile(mv::core::ToDiskPath(path.c_str()));
}

void SetGroupVolume(const char* group, uint16_t volume)
{
    mv::sound::CAudioManager::Instance().SetGroupVolume(mv::core::CFixedString(group), volume);
}

} // namespace

CProfileManager* CProfileManager::Create(const std::u16string& savesFolder)
{
    if (!g_Instance)
        g_Instance = std::make_unique<CProfileManager>(savesFolder);
    return g_Instance.get();
}

CProfileManager* CProfileManager::Instance()
{
    return g_Instance.get();
}

void CProfileManager::DestroyInstance()
{
    g_Instance.reset();
}

CProfileManager::CProfileManager(const std::u16string& savesFolder) : m_SavesFolder(savesFolder)
{
    if (!mv::core::PathExists(m_SavesFolder))
        mv::core::MakeDirectories(m_SavesFolder.c_str());
    // The players' files are theirs alone, also in a folder that an older version left open.
    plat::MakeFolderPrivate(mv::core::ToDiskPath(m_SavesFolder.c_str()));
}

bool CProfileManager::FormPath(const char16_t* fileName, std::u16string& path) const
{
    if (m_SavesFolder.size() + kNameReserve >= kPathChars)
        return false;
    path = m_SavesFolder;
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    path += fileName;
    return true;
}

bool CProfileManager::FormProfilePath(const CProfile& profile, const char16_t* extension,
                                      std::u16string& path) const
{
    const std::u16string name = mv::core::Utf8ToWide(profile.GetUid().CStr()) + extension;
    return FormPath(name.c_str(), path);
}

bool CProfileManager::GetSaveGamePath(const CProfile& profile, std::u16string& path) const
{
    return FormProfilePath(profile, u".save", path);
}

bool CProfileManager::IsSavesFolderFile(const std::string& name)
{
    if (name == "settings.xml")
        return true;
    const size_t idEnd = std::min<size_t>(name.size(), CProfileUid::kLength);
    if (!CProfileUid::IsWellFormed(name.substr(0, idEnd).c_str()))
        return false;
    std::u16string suffix = mv::core::Utf8ToWide(name.substr(idEnd));
    if (suffix.ends_with(u".bp"))
        suffix.resize(suffix.size() - 3);
    return suffix == u".prf" ||
           std::find(std::begin(kSaveSuffixes), std::end(kSaveSuffixes), suffix) != std::end(kSaveSuffixes);
}

void CProfileManager::Load()
{
    for (SSlot& slot : m_Slots)
        slot.free = true;
    m_Count = 0;
    m_Current = nullptr;
    m_Unreadable.clear();
    m_UnreadableToTell.clear();
    m_SettingsOnDisk.clear();
    m_SettingsUnreadable = false;

    // A profile whose file is gone while its backup is left is listed too; the backup restores it.
    std::vector<std::u16string> ids;
    ListIds(u".prf", ids);
    ListIds(u".prf.bp", ids);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const std::u16string& id : ids)
    {
        if (!LoadProfileFile(id))
            break;
    }
    AdoptLostSaves();
    LoadSettingsFile();
}

// The names before `suffix` of the files in the saves folder that end in it.
void CProfileManager::ListIds(const std::u16string& suffix, std::vector<std::u16string>& ids) const
{
    std::u16string mask;
    if (!FormPath((u"*" + suffix).c_str(), mask))
        return;
    std::vector<std::u16string> files;
    mv::core::FindFiles(files, mask.c_str());
    for (const std::u16string& file : files)
    {
        // The listing ignores case; the game's own files are named in lower case only.
        const std::u16string name = mv::core::FindFileName(file.c_str());
        if (name.size() > suffix.size() && name.ends_with(suffix))
            ids.push_back(name.substr(0, name.size() - suffix.size()));
    }
}

// A save whose profile was never written (a game killed in its first session) or is damaged
// would be out of reach, and a new player would start afresh beside it: its id gets a
// default profile, as a first start makes one, so that Play continues it.
void CProfileManager::AdoptLostSaves()
{
    std::vector<std::u16string> ids;
    for (const char16_t* suffix : kSaveSuffixes)
    {
        ListIds(suffix, ids);
        ListIds(GetBackupPath(suffix), ids);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const std::u16string& id : ids)
    {
        CProfileUid uid;
        if (!uid.Assign(mv::core::WideToUtf8(id).c_str()) || IsIdTaken(uid))
            continue;
        SSlot* slot = FindFreeSlot();
        if (!slot)
        {
            mv::core::CLog::Instance().Write(
                "game", 2, "Can't make a profile for the saves of '%s': maximum number of profiles reached.",
                uid.CStr());
            return;
        }
        slot->profile = CProfile();
        slot->profile.SetName(mv::core::StringTable::Instance().GetString(kDefaultNameId));
        slot->profile.SetUid(uid);
        slot->free = false;
        slot->onDisk.clear();
        ++m_Count;
        mv::core::CLog::Instance().Write(
            "game", 2, "The saves of '%s' have no usable profile; a default profile takes them.", uid.CStr());
    }
}

// The profile of the id `id`; false when no slot is left, which ends the listing.
bool CProfileManager::LoadProfileFile(const std::u16string& id)
{
    std::u16string file;
    if (!FormPath((id + u".prf").c_str(), file))
        return true;
    SSlot* slot = FindFreeSlot();
    if (!slot)
    {
        mv::core::CLog::Instance().Write("game", 2,
                                         "Can't load profile: maximum number of profiles reached.");
        return false;
    }
    CProfile profile;
    bool fileWhole = false;
    const EDocumentRead read = ReadProfileOrBackup(file, profile, fileWhole);
    if (read == EDocumentRead::Unreadable)
    {
        // Neither a default player nor a new one may write over it: the player comes back once the
        // file can be read again.
        CProfileUid uid;
        if (uid.Assign(mv::core::WideToUtf8(id).c_str()))
            m_Unreadable.push_back(uid);
        mv::core::CLog::Instance().Write("game", 2, "Profile '%s' cannot be read; it is left as it is.",
                                         mv::core::WideToUtf8(file).c_str());
        m_UnreadableToTell.push_back(NameOfUnreadable(file));
        return true;
    }
    if (read != EDocumentRead::Read)
        return true;
    if (HasUid(profile.GetUid()))
    {
        mv::core::CLog::Instance().Write("game", 2, "Skipped profile '%s': its uid is taken.",
                                         mv::core::WideToUtf8(file).c_str());
        return true;
    }
    slot->profile = profile;
    slot->free = false;
    slot->onDisk = fileWhole ? profile.ToXml() : std::string();
    ++m_Count;
    return true;
}

// The profile in `file`, or in its backup when the file is damaged or missing; the backup then
// replaces it. Unreadable when the file, or the backup it would fall back to, cannot be read: both
// are left as they are. `fileWhole` tells whether `file` now holds the profile.
EDocumentRead CProfileManager::ReadProfileOrBackup(const std::u16string& file, CProfile& profile,
                                                   bool& fileWhole)
{
    const std::u16string name = mv::core::FindFileName(file.c_str());
    const bool present = mv::core::PathExists(file);
    const EDocumentRead read = present ? profile.Load(file) : EDocumentRead::Missing;
    fileWhole = read == EDocumentRead::Read && NamesFile(profile, name);
    if (fileWhole || read == EDocumentRead::Unreadable)
        return read;
    const std::u16string backup = GetBackupPath(file);
    const EDocumentRead backupRead =
        mv::core::PathExists(backup) ? profile.Load(backup) : EDocumentRead::Missing;
    if (backupRead == EDocumentRead::Unreadable)
        return backupRead;
    if (backupRead != EDocumentRead::Read || !NamesFile(profile, name))
    {
        mv::core::CLog::Instance().Write("game", 2,
                                         "Skipped profile '%s': neither it nor its backup can be used.",
                                         mv::core::WideToUtf8(file).c_str());
        return EDocumentRead::Damaged;
    }
    mv::core::CLog::Instance().Write("game", 2, "Profile '%s' is %s; its backup replaces it.",
                                     mv::core::WideToUtf8(file).c_str(), present ? "damaged" : "missing");
    fileWhole =
        plat::CopyFileAtomic(mv::core::ToDiskPath(backup.c_str()), mv::core::ToDiskPath(file.c_str()));
    return EDocumentRead::Read;
}

// The player of a profile that cannot be read is named as their backup names them, when it can be
// read; otherwise by the file, which is what the player can look for.
std::u16string CProfileManager::NameOfUnreadable(const std::u16string& file)
{
    const std::u16string name = mv::core::FindFileName(file.c_str());
    const std::u16string backup = GetBackupPath(file);
    CProfile profile;
    if (mv::core::PathExists(backup) && profile.Load(backup) == EDocumentRead::Read &&
        NamesFile(profile, name) && !profile.GetName().IsEmpty())
        return profile.GetName().CStr();
    return name;
}

// The id names the profile's files, so it must be the file's own name.
bool CProfileManager::NamesFile(const CProfile& profile, const std::u16string& fileName)
{
    return mv::core::Utf8ToWide(profile.GetUid().CStr()) + u".prf" == fileName;
}

void CProfileManager::LoadSettingsFile()
{
    std::u16string path;
    mv::core::CSettings root;
    const EDocumentRead read =
        FormPath(u"settings.xml", path) ? CProfile::LoadDocument(path, root) : EDocumentRead::Missing;
    // As with a profile, a file the system refuses to give may well be whole: it is never replaced.
    m_SettingsUnreadable = read == EDocumentRead::Unreadable;
    if (m_SettingsUnreadable)
        mv::core::CLog::Instance().Write("game", 2,
                                         "Settings '%s' cannot be read; they are left as they are.",
                                         mv::core::WideToUtf8(path).c_str());
    if (read != EDocumentRead::Read)
    {
        SetScreenMode(m_ScreenMode);
        return;
    }
    const mv::core::CSettingsGroup& element = *root.GetFirstChildOrEmpty();
    unsigned mode = 0;
    element.ReadInt("screen_mode", mode);
    SetScreenMode(mode);
    const bool preserve = element.GetAttribute("preserve_aspect_ratio") == "true";
    SetPreserveAspectRatio(preserve, true);

    CProfileUid uid;
    if (uid.Assign(element.GetAttribute("current_profile_uid").c_str()))
    {
        for (SSlot& slot : m_Slots)
        {
            if (!slot.free && slot.profile.GetUid() == uid)
            {
                slot.profile.GetSettings().keepAspect = preserve ? 1 : 0;
                m_Current = &slot.profile;
                break;
            }
        }
    }
    m_SettingsOnDisk = SettingsXml();
}

bool CProfileManager::Save()
{
    if (m_Count == 0)
        return true;
    bool saved = true;
    for (SSlot& slot : m_Slots)
    {
        if (!slot.free)
            saved = SaveProfileFile(slot) && saved;
    }
    saved = SaveSettingsFile() && saved;
    m_SaveFailing = !saved;
    if (saved)
        m_FailureTold = false;
    return saved;
}

bool CProfileManager::SaveAndRemoveFinishedGame(const std::u16string& savePath)
{
    if (!Save())
        return false;
    CSaveGameFile::Remove(savePath);
    return true;
}

bool CProfileManager::TakeFailureToTell()
{
    if (!m_SaveFailing || m_FailureTold)
        return false;
    m_FailureTold = true;
    return true;
}

std::vector<std::u16string> CProfileManager::TakeUnreadableToTell()
{
    return std::exchange(m_UnreadableToTell, {});
}

bool CProfileManager::SaveProfileFile(SSlot& slot)
{
    const std::string text = slot.profile.ToXml();
    std::u16string path;
    if (!FormProfilePath(slot.profile, u".prf", path) || IsOnDisk(path, text, slot.onDisk))
        return true;
    if (!WriteDocument(path, text))
        return false;
    slot.onDisk = text;
    // A profile that is damaged later (a full disk, a crash of the system) falls back to its backup,
    // which is made of the profile once it is safely written: a backup of the file before it would
    // lag one change behind (a new player's difficulty, chosen in their first session, would be
    // asked again over their game).
    CSaveGameFile::BackUp(path);
    return true;
}

std::string CProfileManager::SettingsXml() const
{
    mv::core::CXmlWriter writer(true);
    {
        mv::core::CXmlElementWriter element(writer, "GameSettings");
        element.WriteAttribute("screen_mode", std::to_string(m_ScreenMode).c_str());
        element.WriteAttribute("preserve_aspect_ratio", GetPreserveAspectRatio() ? "true" : "false");
        if (m_Current)
            element.WriteAttribute("current_profile_uid", m_Current->GetUid().CStr());
    }
    return writer.GetBuffer();
}

bool CProfileManager::SaveSettingsFile()
{
    const std::string text = SettingsXml();
    std::u16string path;
    if (m_SettingsUnreadable || !FormPath(u"settings.xml", path) || IsOnDisk(path, text, m_SettingsOnDisk))
        return true;
    if (!WriteDocument(path, text))
        return false;
    m_SettingsOnDisk = text;
    return true;
}

CProfile* CProfileManager::AddProfile(const char16_t* name)
{
    SSlot* slot = FindFreeSlot();
    if (m_Count >= kMaxProfiles || !slot)
        return nullptr;
    CProfileUid uid = CProfileUid::Generate();
    while (IsIdTaken(uid))
        uid = CProfileUid::Generate();
    slot->profile = CProfile();
    slot->profile.SetName(name);
    slot->profile.SetUid(uid);
    slot->free = false;
    slot->onDisk.clear();
    ++m_Count;
    return &slot->profile;
}

void CProfileManager::DeleteProfile(CProfile* profile)
{
    SSlot* slot = FindSlot(profile);
    if (m_Count == 0 || !slot)
        return;
    DeleteProfileFiles(slot->profile);
    slot->free = true;
    --m_Count;
    if (m_Current == profile)
        SelectProfile(GetProfile(0));
}

// Every save of the profile goes with it, and what was set aside of them: a later profile could draw
// the same id. The saves go first: a save left by a crash before the profile is gone would come
// back without its player's name. Each backup goes before its file, so that a crash between the
// two leaves no lone backup.
void CProfileManager::DeleteProfileFiles(const CProfile& profile)
{
    std::u16string path;
    for (const char16_t* suffix : kSaveSuffixes)
    {
        if (!FormProfilePath(profile, suffix, path))
            continue;
        RemoveWithBackup(path);
        CSaveGameFile::RemoveSetAside(path);
    }
    if (FormProfilePath(profile, u".prf", path))
        RemoveWithBackup(path);
}

void CProfileManager::SelectProfile(CProfile* profile)
{
    if (!profile)
    {
        m_Current = nullptr;
        return;
    }
    if (m_Count == 0 || !FindSlot(profile))
        return;
    m_Current = profile;
    ApplySettings();
}

void CProfileManager::ApplySettings()
{
    const CProfileSettings& settings = m_Current->GetSettings();
    SetSoundVolume(settings.soundVolume);
    SetMusicVolume(settings.musicVolume);
    SetDifficulty(settings.difficulty);
    SetStream(settings.stream);
    SetCustomCursors(settings.customCursors != 0);
    SetPreserveAspectRatio(GetPreserveAspectRatio(), false);
    SetMainStoryCompleted(settings.mainStoryCompleted != 0);
}

CProfileSettings* CProfileManager::GetCurrentSettings() const
{
    return m_Current ? &m_Current->GetSettings() : nullptr;
}

CProfile* CProfileManager::GetProfile(uint32_t index)
{
    for (SSlot& slot : m_Slots)
    {
        if (slot.free)
            continue;
        if (index == 0)
            return &slot.profile;
        --index;
    }
    return nullptr;
}

CProfile* CProfileManager::FindProfileByName(const char16_t* name)
{
    const CProfile::Name wanted(name);
    for (SSlot& slot : m_Slots)
    {
        if (!slot.free && slot.profile.GetName().Equals(wanted))
            return &slot.profile;
    }
    return nullptr;
}

uint16_t CProfileManager::GetSoundVolume() const
{
    return m_Current ? m_Current->GetSettings().soundVolume : 0;
}

void CProfileManager::SetSoundVolume(uint16_t volume)
{
    if (!m_Current)
        return;
    volume = std::min<uint16_t>(volume, 100);
    SetGroupVolume("sound", volume);
    m_Current->GetSettings().soundVolume = volume;
}

uint16_t CProfileManager::GetMusicVolume() const
{
    return m_Current ? m_Current->GetSettings().musicVolume : 0;
}

void CProfileManager::SetMusicVolume(uint16_t volume)
{
    if (!m_Current)
        return;
    volume = std::min<uint16_t>(volume, 100);
    SetGroupVolume("music", volume);
    m_Current->GetSettings().musicVolume = volume;
}

bool CProfileManager::GetCustomCursors() const
{
    return m_Current && m_Current->GetSettings().customCursors != 0;
}

void CProfileManager::SetCustomCursors(bool custom)
{
    if (!m_Current)
        return;
    mv::gui::CCursorManager::Instance().SetCustomCursors(custom);
    m_Current->GetSettings().customCursors = custom ? 1 : 0;
}

uint16_t CProfileManager::GetDifficulty() const
{
    return m_Current ? m_Current->GetSettings().difficulty : 0;
}

void CProfileManager::SetDifficulty(uint16_t difficulty)
{
    if (m_Current)
        m_Current->GetSettings().difficulty = difficulty;
}

uint16_t CProfileManager::GetStream() const
{
    return m_Current ? m_Current->GetSettings().stream : 0;
}

void CProfileManager::SetStream(uint16_t stream)
{
    if (m_Current)
        m_Current->GetSettings().stream = stream;
}

bool CProfileManager::IsMainStoryCompleted() const
{
    return m_Current && m_Current->GetSettings().mainStoryCompleted != 0;
}

void CProfileManager::SetMainStoryCompleted(bool completed)
{
    if (m_Current)
        m_Current->GetSettings().mainStoryCompleted = completed ? 1 : 0;
}

bool CProfileManager::GetPreserveAspectRatio() const
{
    return !m_Current || m_Current->GetSettings().keepAspect == 1;
}

void CProfileManager::SetPreserveAspectRatio(bool preserve, bool doNotStore)
{
    if (!doNotStore)
    {
        if (!m_Current)
            return;
        m_Current->GetSettings().keepAspect = preserve ? 1 : 0;
    }
    if (mv::core::CApplication* application = mv::core::CApplication::GetInstance())
        application->GetRenderer().SetKeepAspect(preserve);
}

void CProfileManager::SetScreenMode(uint32_t mode)
{
    m_ScreenMode = mode;
    mv::core::CApplication* application = mv::core::CApplication::GetInstance();
    if (!application)
        return;
    if (mode == 1)
        application->SetScreenMode(true, true, 0, 0);
    else
        application->SetScreenMode(false, true, 1366, 768);
}

bool CProfileManager::HasUid(const CProfileUid& uid) const
{
    return std::any_of(std::begin(m_Slots), std::end(m_Slots),
                       [&uid](const SSlot& slot) { return !slot.free && slot.profile.GetUid() == uid; });
}

bool CProfileManager::IsIdTaken(const CProfileUid& uid) const
{
    return HasUid(uid) || std::find(m_Unreadable.begin(), m_Unreadable.end(), uid) != m_Unreadable.end();
}

CProfileManager::SSlot* CProfileManager::FindSlot(const CProfile* profile)
{
    for (SSlot& slot : m_Slots)
    {
        if (!slot.free && &slot.profile == profile)
            return &slot;
    }
    return nullptr;
}

CProfileManager::SSlot* CProfileManager::FindFreeSlot()
{
    for (SSlot& slot : m_Slots)
    {
        if (slot.free)
            return &slot;
    }
    return nullptr;
}

} // namespace game
