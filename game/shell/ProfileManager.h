#pragma once

#include "game/shell/Profile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

// The players' profiles (at most ten, each an XML file named by its id in the saves folder, with a
// ".bp" backup, a copy made once the file is written, that replaces a damaged or missing file),
// the current profile, and "settings.xml" with what belongs to the installation: the screen mode,
// the aspect switch and the current profile. A profile file the system refuses to give is never
// replaced: its player is left out until it can be read; nor is a "settings.xml" the system refuses
// to give. Callers keep pointers to profiles: a profile stays in its slot until it is deleted. Main
// thread only.
class CProfileManager
{
public:
    static constexpr uint32_t kMaxProfiles = 10;
    // The string-table text that names a profile the game makes by itself.
    static constexpr int kDefaultNameId = 11;

    // The one manager, made by the first Create with the saves folder (created when missing).
    static CProfileManager* Create(const std::u16string& savesFolder);
    static CProfileManager* Instance();
    // Forgets the manager at the end of a run (tests make a fresh one per case).
    static void DestroyInstance();

    explicit CProfileManager(const std::u16string& savesFolder);
    CProfileManager(const CProfileManager&) = delete;
    CProfileManager& operator=(const CProfileManager&) = delete;

    // Reads every profile (from its backup where the file is damaged or missing), gives saves left
    // without a usable profile a default profile of their id, then reads "settings.xml", which
    // applies the stored screen mode.
    void Load();
    // Writes each profile and "settings.xml" that differs from what was last read or written there,
    // or whose file is gone (the game saves every few seconds, and each write is a backup and two
    // flushes to the disk); nothing while there is no profile. False (logged) when a file could not
    // be written: it is tried again at the next save.
    bool Save();
    // The game whose save is at `savePath` is over, and the current profile holds it finished: the
    // profiles are written before the save and its backup go, so that a game killed between the
    // two steps still finds one or the other. False, the save kept, when they cannot be written.
    bool SaveAndRemoveFinishedGame(const std::u16string& savePath);
    // True once when the last Save failed, until a Save succeeds again: the player is told then,
    // as of a save game that cannot be written.
    bool TakeFailureToTell();
    // The players whose profile Load could not read, once: the name their backup holds, or else
    // the file's name. They are left out, and the player is to be told so.
    std::vector<std::u16string> TakeUnreadableToTell();

    // A new profile with default settings in the first free slot, neither selected nor saved;
    // null when ten exist.
    CProfile* AddProfile(const char16_t* name);
    // Removes the profile's files, its saves first, and frees its slot; a current profile is
    // replaced by the first one left.
    void DeleteProfile(CProfile* profile);
    // Makes the profile current and applies its settings; null leaves none current.
    void SelectProfile(CProfile* profile);

    CProfile* GetCurrentProfile() const { return m_Current; }
    CProfileSettings* GetCurrentSettings() const;
    uint32_t GetProfileCount() const { return m_Count; }
    // The index-th used slot in slot order, or null.
    CProfile* GetProfile(uint32_t index);
    CProfile* FindProfileByName(const char16_t* name);

    // The current profile's settings; without one the getters give 0 and the setters do nothing.
    uint16_t GetSoundVolume() const;
    void SetSoundVolume(uint16_t volume);
    uint16_t GetMusicVolume() const;
    void SetMusicVolume(uint16_t volume);
    bool GetCustomCursors() const;
    void SetCustomCursors(bool custom);
    uint16_t GetDifficulty() const;
    void SetDifficulty(uint16_t difficulty);
    uint16_t GetStream() const;
    void SetStream(uint16_t stream);
    bool IsMainStoryCompleted() const;
    void SetMainStoryCompleted(bool completed);
    // True without a current profile.
    bool GetPreserveAspectRatio() const;
    // Stores the flag in the current profile unless `doNotStore`, then sets the renderer's
    // letterboxing.
    void SetPreserveAspectRatio(bool preserve, bool doNotStore);

    // 1 full screen, anything else a 1366 x 768 window; the setter applies the mode at once.
    uint32_t GetScreenMode() const { return m_ScreenMode; }
    void SetScreenMode(uint32_t mode);

    // Whether the game writes a file of this name in the saves folder: "settings.xml", and a
    // player's profile, saves and their backups, named by the player's id.
    static bool IsSavesFolderFile(const std::string& name);

    // The saves folder + the profile's id + ".save"; false when the path would be too long.
    bool GetSaveGamePath(const CProfile& profile, std::u16string& path) const;
    const std::u16string& GetSavesFolder() const { return m_SavesFolder; }

private:
    struct SSlot
    {
        CProfile profile;
        bool free = true;
        // The profile file's text as last read or written; empty when the file is not known to
        // hold this profile.
        std::string onDisk;
    };

    bool FormPath(const char16_t* fileName, std::u16string& path) const;
    bool FormProfilePath(const CProfile& profile, const char16_t* extension, std::u16string& path) const;
    void ListIds(const std::u16string& suffix, std::vector<std::u16string>& ids) const;
    bool LoadProfileFile(const std::u16string& id);
    void AdoptLostSaves();
    static EDocumentRead ReadProfileOrBackup(const std::u16string& file, CProfile& profile, bool& fileWhole);
    static bool NamesFile(const CProfile& profile, const std::u16string& fileName);
    static std::u16string NameOfUnreadable(const std::u16string& file);
    void LoadSettingsFile();
    std::string SettingsXml() const;
    bool SaveProfileFile(SSlot& slot);
    bool SaveSettingsFile();
    void DeleteProfileFiles(const CProfile& profile);
    bool HasUid(const CProfileUid& uid) const;
    bool IsIdTaken(const CProfileUid& uid) const;
    SSlot* FindSlot(const CProfile* profile);
    SSlot* FindFreeSlot();
    void ApplySettings();

    std::u16string m_SavesFolder;
    uint32_t m_ScreenMode = 1;
    SSlot m_Slots[kMaxProfiles];
    uint32_t m_Count = 0;
    CProfile* m_Current = nullptr;
    // The ids whose profile file could not be read: no other player may take them.
    std::vector<CProfileUid> m_Unreadable;
    std::vector<std::u16string> m_UnreadableToTell;
    std::string m_SettingsOnDisk;
    // "settings.xml" could not be read at Load: it is left as it is.
    bool m_SettingsUnreadable = false;
    bool m_SaveFailing = false;
    bool m_FailureTold = false;
};

} // namespace game
