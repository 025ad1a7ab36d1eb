#pragma once

#include "core/FixedWString.h"
#include "game/shell/ProfileUid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mv::core
{
class CSettings;
class CSettingsGroup;
} // namespace mv::core

namespace game
{

// One player's options and progress. The counters a1 to a8 feed the achievement cups.
struct CProfileSettings
{
    uint16_t soundVolume = 70;
    uint16_t musicVolume = 70;
    uint8_t customCursors = 1;
    uint8_t mainStoryCompleted = 0;
    uint8_t bonusUnlocked = 0;
    uint16_t stream = 0;
    uint16_t difficulty = 0;
    // Kept in "settings.xml" for the current profile, not in the profile file.
    uint16_t keepAspect = 1;
    uint16_t counters[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The symbols counted in a4, each by its level, scene and object. A symbol comes back to its
    // scene when the game is killed before its level is saved; found again, it is not counted again.
    std::vector<std::string> foundSymbols;

    // False when the symbol was counted before.
    bool MarkSymbolFound(const std::string& symbol);
    // A new story: every counter from 0, no symbol found.
    void ClearCounters();
};

// What reading a profile or settings document came to.
enum class EDocumentRead
{
    Read,
    Missing,
    // The file is there but the system refuses to give it (its rights, a failing disk): it may well
    // be whole, so it is never replaced.
    Unreadable,
    // Read, but no document of a possible size, or no profile: a damaged file.
    Damaged
};

// A player: display name, the id that names the files, and the settings block.
class CProfile
{
public:
    using Name = mv::core::CFixedWStringOf<16>;
    // A profile or "settings.xml" is a few hundred bytes; a larger file is refused unread.
    static constexpr uint64_t kMaxFileSize = 64 * 1024;

    // Reads a profile or settings document. Damaged (logged) when it is no regular file, is larger
    // than kMaxFileSize or is no well-formed document; Unreadable (logged, with the system's
    // reason) when it cannot be opened or read.
    static EDocumentRead LoadDocument(const std::u16string& path, mv::core::CSettings& root);

    const Name& GetName() const { return m_Name; }
    void SetName(const char16_t* name) { m_Name.Assign(name); }
    const CProfileUid& GetUid() const { return m_Uid; }
    void SetUid(const CProfileUid& uid) { m_Uid = uid; }
    CProfileSettings& GetSettings() { return m_Settings; }
    const CProfileSettings& GetSettings() const { return m_Settings; }

    // Reads a profile file into this profile, starting from the defaults. Damaged also when its id
    // is not well formed; anything but Read is logged.
    EDocumentRead Load(const std::u16string& path);
    // The same from the file's first element; false when the id is not well formed.
    bool Read(const mv::core::CSettingsGroup& element);
    // The profile file's whole text.
    std::string ToXml() const;

private:
    Name m_Name;
    CProfileUid m_Uid;
    CProfileSettings m_Settings;
};

} // namespace game
