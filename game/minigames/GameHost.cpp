#include "game/minigames/GameHost.h"

#include "game/shell/Profile.h"
#include "game/shell/ProfileManager.h"

#include <cstring>

namespace game
{

namespace
{

CProfileSettings* CurrentSettings()
{
    CProfileManager* profiles = CProfileManager::Instance();
    return profiles ? profiles->GetCurrentSettings() : nullptr;
}

// The profile word of a key: "difficulty" or a counter "a1" to "a8"; null for any other key.
uint16_t* ProfileWord(CProfileSettings& settings, const char* key)
{
    if (std::strcmp(key, "difficulty") == 0)
        return &settings.difficulty;
    if (key[0] == 'a' && key[1] >= '1' && key[1] <= '8' && key[2] == '\0')
        return &settings.counters[key[1] - '1'];
    return nullptr;
}

} // namespace

uint16_t CGameHost::GetProfileValue(const char* key)
{
    CProfileSettings* settings = CurrentSettings();
    if (!settings)
        return 0;
    if (std::strcmp(key, "standart") == 0)
        return settings->mainStoryCompleted;
    if (std::strcmp(key, "bonus") == 0)
        return settings->bonusUnlocked;
    const uint16_t* word = ProfileWord(*settings, key);
    return word ? *word : 0;
}

void CGameHost::SetProfileValue(const char* key, uint16_t value)
{
    CProfileSettings* settings = CurrentSettings();
    if (!settings)
        return;
    if (std::strcmp(key, "standart") == 0)
        settings->mainStoryCompleted = uint8_t(value);
    else if (std::strcmp(key, "bonus") == 0)
        settings->bonusUnlocked = uint8_t(value);
    else if (uint16_t* word = ProfileWord(*settings, key))
        *word = value;
}

} // namespace game
