/*
 * Checks the host returned by Get with no fake installed, whose profile words come from the
 * selected profile. With no profile, reads give 0 and a write leaves no trace. Once a profile is
 * selected, "aN" reads and writes counters[N - 1], and "standart" and "bonus" set the story and
 * bonus flags. An unknown key like "a9" reads 0 even after a write.
 */
#include "game/minigames/MinigameHost.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(MinigameGameHost, ReadsAndRaisesTheCurrentProfilesWords)
{
    game::CMinigameHost& host = game::CMinigameHost::Get();
    EXPECT_EQ(host.GetProfileValue("a7"), 0) << "no profile yet";
    // Written before any profile exists; the later read of 12 shows this 3 was kept nowhere.
    host.SetProfileValue("a7", 3);

    mvtest::CTempDir dir;
    const std::string saves = dir.File("saves");
    game::CProfileManager* profiles = game::CProfileManager::Create(std::u16string(saves.begin(), saves.end()));
    ASSERT_NE(profiles, nullptr);
    game::CProfile* profile = profiles->AddProfile(u"Player");
    profiles->SelectProfile(profile);
    game::CProfileSettings& settings = profile->GetSettings();
    settings.difficulty = 2;
    settings.counters[6] = 12;

    EXPECT_EQ(host.GetProfileValue("difficulty"), 2);
    EXPECT_EQ(host.GetProfileValue("a7"), 12);
    host.SetProfileValue("a3", 1);
    host.SetProfileValue("a8", 5);
    host.SetProfileValue("standart", 1);
    host.SetProfileValue("bonus", 1);
    host.SetProfileValue("a9", 7);
    EXPECT_EQ(settings.counters[2], 1);
    EXPECT_EQ(settings.counters[7], 5);
    EXPECT_EQ(settings.mainStoryCompleted, 1);
    EXPECT_EQ(settings.bonusUnlocked, 1);
    EXPECT_EQ(host.GetProfileValue("a9"), 0) << "not a word of the profile";
    // Tears down the manager singleton so the selected profile does not carry over into other
    // tests.
    game::CProfileManager::DestroyInstance();
}

} // namespace
