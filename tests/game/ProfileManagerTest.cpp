/*
 * Tests the profile manager against real files in a temporary saves folder. Each profile is a .prf
 * XML file named by its uid, with a .prf.bp backup, and settings.xml holds the screen mode, the
 * aspect flag and the current uid. Most tests write files with WriteSave and Prf, build a fresh
 * manager with Loaded and inspect what it read. The crash tests use ForEachKillPoint to kill a
 * child at each step of a save, delete or finish, then load what it left. Inodes and Written spot
 * the files a save replaced.
 */
#include "game/shell/ProfileManager.h"

#include "core/FixedString.h"
#include "core/Random.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "game/shell/SaveGameFile.h"
#include "sound/AudioManager.h"
#include "tests/support/KillPoints.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NoReadOverride.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using game::CProfile;
using game::CProfileManager;
using mvtest::CNoReadOverride;

// Gives a minimal profile whose name is "P " plus the uid, so tests find players by u"P <uid>".
// extra is pasted in as raw attributes; Prf("abcd1234", "a1=\"4\"") loads with counters[0] = 4.
std::string Prf(const char* uid, const char* extra = "")
{
    return std::string("<?xml version=\"1.0\"?>\n<Profile name=\"P ") + uid + "\" uid=\"" + uid + "\" " +
           extra + "/>\n";
}

// Each file of the folder by its inode: a file written again is renamed into place anew.
std::map<std::string, ino_t> Inodes(const std::string& folder)
{
    std::map<std::string, ino_t> inodes;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        struct stat status = {};
        // An entry that fails stat is left out rather than failing the test.
        if (stat(entry.path().c_str(), &status) == 0)
            inodes[entry.path().filename().string()] = status.st_ino;
    }
    return inodes;
}

// Returns the names in after that are new or whose inode changed. Files that were removed are not
// reported.
std::set<std::string> Written(const std::map<std::string, ino_t>& before,
                              const std::map<std::string, ino_t>& after)
{
    std::set<std::string> written;
    for (const auto& [name, inode] : after)
    {
        const auto old = before.find(name);
        if (old == before.end() || old->second != inode)
            written.insert(name);
    }
    return written;
}

class ProfileManagerTest : public ::testing::Test
{
protected:
    // Destroys the audio singleton that the volume setters apply to, so it does not carry over
    // into the next test.
    void TearDown() override { mv::sound::CAudioManager::DestroyInstance(); }

    // The manager takes its folder as a UTF-16 path.
    std::u16string Saves() const { return mv::core::Utf8ToWide(m_Dir.File("data/saves")); }
    std::string SavesFile(const std::string& name) const { return m_Dir.File("data/saves/" + name); }
    void WriteSave(const std::string& name, const std::string& text) const
    {
        m_Dir.Write("data/saves/" + name, text);
    }
    // Each call builds a new manager and reads the folder anew, so a test can change files between
    // calls and compare the results.
    std::unique_ptr<CProfileManager> Loaded() const
    {
        auto manager = std::make_unique<CProfileManager>(Saves());
        manager->Load();
        return manager;
    }

    mvtest::CTempDir m_Dir;
};

TEST_F(ProfileManagerTest, FirstStartMakesTheFolderAndWritesNothingUntilSaved)
{
    // Constructing the manager alone creates data/saves, with rights for the owner only (0700).
    CProfileManager manager(Saves());
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir.File("data/saves")));
    EXPECT_EQ((std::filesystem::status(m_Dir.File("data/saves")).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_all);
    manager.Load();
    // With no settings file, the screen mode is 1.
    EXPECT_EQ(manager.GetScreenMode(), 1u);
    EXPECT_EQ(manager.GetProfileCount(), 0u);

    CProfile* profile = manager.AddProfile(u"Player");
    ASSERT_NE(profile, nullptr);
    manager.SelectProfile(profile);
    const game::CProfileSettings& settings = profile->GetSettings();
    EXPECT_EQ(settings.soundVolume, 70);
    EXPECT_EQ(settings.musicVolume, 70);
    EXPECT_EQ(settings.customCursors, 1);
    EXPECT_EQ(settings.keepAspect, 1);
    EXPECT_EQ(settings.difficulty + settings.stream + settings.mainStoryCompleted + settings.bonusUnlocked,
              0);
    EXPECT_TRUE(game::CProfileUid::IsWellFormed(profile->GetUid().CStr()));
    // Adding and selecting a profile writes nothing; only Save puts the exact profile and settings
    // XML shown below on disk.
    EXPECT_TRUE(std::filesystem::is_empty(m_Dir.File("data/saves")));

    manager.Save();
    const std::string uid = profile->GetUid().CStr();
    EXPECT_EQ(
        mvtest::ReadFileBytes(SavesFile(uid + ".prf")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile name=\"Player\" uid=\"" + uid +
            "\" sound_vol=\"70\" music_vol=\"70\" custom_cursors=\"true\" standart=\"false\" "
            "bonus=\"false\" difficulty=\"0\" stream=\"0\" a1=\"0\" a2=\"0\" a3=\"0\" a4=\"0\" a5=\"0\" "
            "a6=\"0\" a7=\"0\" a8=\"0\" />\n");
    EXPECT_EQ(mvtest::ReadFileBytes(SavesFile("settings.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"1\" "
              "preserve_aspect_ratio=\"true\" current_profile_uid=\"" +
                  uid + "\" />\n");
}

TEST_F(ProfileManagerTest, SavedProfilesAndSettingsComeBack)
{
    std::string uid;
    {
        CProfileManager manager(Saves());
        manager.Load();
        manager.AddProfile(u"First");
        // The second name holds a non-ASCII letter and XML special characters, so their escaping
        // must survive a write and a read.
        CProfile* second = manager.AddProfile(u"Zo\u00eb & <co>");
        uid = second->GetUid().CStr();
        manager.SelectProfile(second);
        manager.SetMusicVolume(33);
        manager.SetDifficulty(2);
        manager.SetStream(11);
        manager.SetMainStoryCompleted(true);
        manager.SetPreserveAspectRatio(false, false);
        second->GetSettings().counters[7] = 9;
        manager.SetScreenMode(0);
        // Both profiles are written at this Save, and the manager goes out of scope before the
        // folder is loaded again.
        manager.Save();
    }
    auto manager = Loaded();
    EXPECT_EQ(manager->GetProfileCount(), 2u);
    EXPECT_EQ(manager->GetScreenMode(), 0u);
    CProfile* current = manager->GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->GetUid().CStr(), uid.c_str());
    EXPECT_EQ(std::u16string(current->GetName().CStr()), u"Zo\u00eb & <co>");
    EXPECT_EQ(manager->FindProfileByName(u"Zo\u00eb & <co>"), current);
    EXPECT_EQ(current->GetSettings().musicVolume, 33);
    EXPECT_EQ(current->GetSettings().difficulty, 2);
    EXPECT_EQ(current->GetSettings().stream, 11);
    EXPECT_EQ(current->GetSettings().counters[7], 9);
    EXPECT_TRUE(current->GetSettings().mainStoryCompleted);
    EXPECT_FALSE(manager->GetPreserveAspectRatio());
    // Only the current profile takes the aspect flag of "settings.xml".
    CProfile* other = manager->FindProfileByName(u"First");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetSettings().keepAspect, 1);
}

TEST_F(ProfileManagerTest, ScreenModeFromTheSettingsFile)
{
    EXPECT_EQ(Loaded()->GetScreenMode(), 1u);
    WriteSave("settings.xml", "<?xml version=\"1.0\"?>\n<GameSettings preserve_aspect_ratio=\"true\"/>");
    // A settings file that exists but lacks screen_mode reads as 0; the default of 1 applies only
    // when there is no file.
    EXPECT_EQ(Loaded()->GetScreenMode(), 0u);
}

TEST_F(ProfileManagerTest, CurrentProfileNeedsAnExactUid)
{
    WriteSave("abcd1234.prf", Prf("abcd1234"));
    // A uid one character short, one character long or in upper case selects no one: the current
    // profile needs an exact, case-sensitive match.
    for (const char* current : {"abcd123", "abcd12345", "ABCD1234"})
    {
        WriteSave("settings.xml",
                  std::string("<?xml version=\"1.0\"?>\n<GameSettings current_profile_uid=\"") + current +
                      "\"/>");
        EXPECT_EQ(Loaded()->GetCurrentProfile(), nullptr) << current;
    }
    WriteSave("settings.xml", "<?xml version=\"1.0\"?>\n<GameSettings current_profile_uid=\"abcd1234\"/>");
    EXPECT_NE(Loaded()->GetCurrentProfile(), nullptr);
}

TEST_F(ProfileManagerTest, TenProfilesAtMost)
{
    // Eleven valid profiles, prof000a to prof000k, are written. Ten load and prof000k is the one
    // left out.
    for (int i = 0; i < 11; ++i)
    {
        const std::string uid = "prof000" + std::string(1, char('a' + i));
        WriteSave(uid + ".prf", Prf(uid.c_str()));
    }
    mvtest::CLogCapture log;
    auto manager = Loaded();
    EXPECT_EQ(manager->GetProfileCount(), 10u);
    EXPECT_EQ(manager->FindProfileByName(u"P prof000k"), nullptr);
    const std::string text = log.Text();
    const std::string line = "[game][2]: Can't load profile: maximum number of profiles reached.";
    ASSERT_NE(text.find(line), std::string::npos);
    // Searching again from just past the first hit proves the limit is logged exactly once, not
    // once per extra file.
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos);
    // AddProfile also refuses an eleventh profile and returns null.
    EXPECT_EQ(manager->AddProfile(u"Eleventh"), nullptr);
}

TEST_F(ProfileManagerTest, FilesWhoseIdCannotNameThemAreSkipped)
{
    // Only good0001 loads. good0002 holds another uid, "bad" and "UPPER001" are not well-formed
    // uids, dots0001 holds a uid with path parts, and broken01 is unterminated XML.
    WriteSave("good0001.prf", Prf("good0001", "sound_vol=\"12\""));
    WriteSave("good0002.prf", Prf("good0001"));
    WriteSave("bad.prf", Prf("bad"));
    WriteSave("upper001.prf", Prf("UPPER001"));
    WriteSave("dots0001.prf", Prf("../../x1"));
    WriteSave("broken01.prf", "<Profile name=\"x\" uid=\"broken01\"");
    auto manager = Loaded();
    ASSERT_EQ(manager->GetProfileCount(), 1u);
    EXPECT_STREQ(manager->GetProfile(0)->GetUid().CStr(), "good0001");
    EXPECT_EQ(manager->GetProfile(0)->GetSettings().soundVolume, 12);
    // Absent keys keep the defaults.
    EXPECT_EQ(manager->GetProfile(0)->GetSettings().musicVolume, 70);
}

TEST_F(ProfileManagerTest, VolumesAreCutAt100AndApplied)
{
    CProfileManager manager(Saves());
    // With no profile selected, setting a volume has no effect and reads back 0.
    manager.SetSoundVolume(50);
    EXPECT_EQ(manager.GetSoundVolume(), 0);
    manager.SelectProfile(manager.AddProfile(u"P"));
    // 250 is cut to 100, and both volumes reach their audio groups.
    manager.SetSoundVolume(250);
    manager.SetMusicVolume(40);
    EXPECT_EQ(manager.GetSoundVolume(), 100);
    auto& audio = mv::sound::CAudioManager::Instance();
    EXPECT_FLOAT_EQ(audio.GetGroupVolume(mv::core::CFixedString("sound")), 100.0f);
    EXPECT_FLOAT_EQ(audio.GetGroupVolume(mv::core::CFixedString("music")), 40.0f);
}

TEST_F(ProfileManagerTest, DeletingProfiles)
{
    CProfileManager manager(Saves());
    CProfile* first = manager.AddProfile(u"A");
    CProfile* second = manager.AddProfile(u"B");
    manager.SelectProfile(first);
    manager.Save();
    std::u16string save;
    ASSERT_TRUE(manager.GetSaveGamePath(*first, save));
    const std::string firstUid = first->GetUid().CStr();
    // With the saves set aside as unusable (a second time numbered), which are the player's too.
    const char* const saves[] = {".save",         ".save.bp",      ".saveb",
                                 ".savec.bp",     ".save.unread",  ".save.bp.unread",
                                 ".save.unread2", ".saveb.unread", ".saveb.bp.unread3"};
    for (const char* suffix : saves)
        WriteSave(firstUid + suffix, "x");
    const std::string secondUid = second->GetUid().CStr();
    WriteSave(secondUid + ".save.unread", "x");

    // Deleting the selected profile selects the remaining one. It removes the .prf, the .prf.bp
    // and every listed save form, including the set-aside .unread copies, but not another player's
    // file.
    manager.DeleteProfile(first);
    EXPECT_EQ(manager.GetCurrentProfile(), second);
    EXPECT_EQ(manager.GetProfileCount(), 1u);
    for (const char* suffix : {".prf", ".prf.bp"})
        EXPECT_FALSE(std::filesystem::exists(SavesFile(firstUid + suffix))) << suffix;
    for (const char* suffix : saves)
        EXPECT_FALSE(std::filesystem::exists(SavesFile(firstUid + suffix))) << suffix;
    EXPECT_TRUE(std::filesystem::exists(SavesFile(secondUid + ".save.unread"))) << "another player's";

    manager.DeleteProfile(second);
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    std::filesystem::remove(SavesFile("settings.xml"));
    // Once the last profile is deleted there is no current player, and Save does not write
    // settings.xml again.
    manager.Save();
    EXPECT_FALSE(std::filesystem::exists(SavesFile("settings.xml")));
}

// Each save of a profile backs up the profile it has written; a damaged profile is replaced by its
// backup, so its player and their save stay reachable with the options and counters they last had
// (a backup of the file before would ask a new player's difficulty again over their game).
TEST_F(ProfileManagerTest, ADamagedProfileFallsBackToItsBackup)
{
    std::string uid;
    {
        CProfileManager manager(Saves());
        CProfile* profile = manager.AddProfile(u"Kept");
        uid = profile->GetUid().CStr();
        manager.SelectProfile(profile);
        manager.Save();
        profile->GetSettings().difficulty = 1;
        profile->GetSettings().counters[0] = 5;
        // After the second save the backup equals the second profile, not the first, so a restore
        // brings back difficulty 1 and counter 5.
        manager.Save();
        EXPECT_EQ(mvtest::ReadFileBytes(SavesFile(uid + ".prf.bp")),
                  mvtest::ReadFileBytes(SavesFile(uid + ".prf")));
    }
    for (const char* name : {".prf", ".prf.bp", "settings.xml"})
    {
        const std::string path = SavesFile(name[0] == '.' ? uid + name : name);
        // The profile, its backup and the settings file are readable and writable by their owner
        // only (0600).
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600)) << name;
    }
    struct SDamage
    {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    // Each damage is applied to a fresh copy of the good backup: cut to 30 bytes, emptied,
    // replaced by a folder, or grown to 1 GiB. Each time the player must load from the backup with
    // counter 5 and difficulty 1, and the log must say so.
    const SDamage damages[] = {
        {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 30); }},
        {"emptied", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
        {"a folder",
         [](const std::string& path)
         {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
        {"too large", [](const std::string& path) { std::filesystem::resize_file(path, 1u << 30); }},
    };
    const std::string prf = SavesFile(uid + ".prf");
    const std::string backup = mvtest::ReadFileBytes(prf + ".bp");
    for (const SDamage& d : damages)
    {
        // remove_all, because the folder case leaves a directory at this path for the next pass.
        std::filesystem::remove_all(prf);
        std::filesystem::copy_file(prf + ".bp", prf);
        d.damage(prf);
        mvtest::CLogCapture capture;
        auto manager = Loaded();
        ASSERT_EQ(manager->GetProfileCount(), 1u) << d.what;
        EXPECT_STREQ(manager->GetCurrentProfile()->GetUid().CStr(), uid.c_str()) << d.what;
        EXPECT_EQ(manager->GetCurrentProfile()->GetSettings().counters[0], 5) << d.what;
        EXPECT_EQ(manager->GetCurrentProfile()->GetSettings().difficulty, 1) << d.what;
        EXPECT_NE(capture.Text().find("its backup replaces it"), std::string::npos) << d.what;
        // Where the damaged path is a regular file again, the restore put back the backup's exact
        // bytes. The check is skipped while a directory still stands there.
        if (std::filesystem::is_regular_file(prf))
            EXPECT_EQ(mvtest::ReadFileBytes(prf), backup) << d.what;
    }
    // Without a usable backup the player is skipped, as before.
    std::filesystem::remove_all(prf);
    WriteSave(uid + ".prf", "<Profile");
    std::filesystem::resize_file(prf + ".bp", 10);
    // With the profile and its backup both unusable, and no save for that uid, no player loads.
    EXPECT_EQ(Loaded()->GetProfileCount(), 0u);
}

// A player is found by either of their profile files, and a save is never left without a player:
// where neither profile file can be used, the save's id gets a default profile.
TEST_F(ProfileManagerTest, APlayerIsFoundAgainByTheBackupOrTheSaveOfTheirProfile)
{
    // Each case starts from an empty folder holding only zzzz0000 plus the case's files, and
    // zzzz0000 must always load. abcd1234 then comes back from its backup with counter 4 and
    // difficulty 2, or as a default player when only saves remain. It is absent when no file name
    // is exactly the uid plus a known suffix (upper case, short uid, ".sav", ".save.old").
    const std::string good = Prf("abcd1234", "a1=\"4\" difficulty=\"2\"");
    const std::string damaged = "<Profile name=\"x\" uid=\"abcd1234\"";
    const std::string other = Prf("zzzz0000");
    // The expected default name is built the way a profile name is, from string 11 through
    // CProfile::Name, so the test does not depend on the text itself.
    const std::string defaultName =
        mv::core::WideToUtf8(CProfile::Name(mv::core::StringTable::Instance().GetString(11)).CStr());
    struct SCase
    {
        const char* what;
        std::map<std::string, std::string> files;
        // What the player abcd1234 comes back as: "P abcd1234" from a profile file, or the
        // default name; empty when no such player is expected.
        std::string name;
        const char* logged;
    };
    const SCase cases[] = {
        {"the profile gone, its backup left",
         {{"abcd1234.prf.bp", good}},
         "P abcd1234",
         "is missing; its backup replaces it."},
        {"the profile gone, its backup and save left",
         {{"abcd1234.prf.bp", good}, {"abcd1234.save", "s"}},
         "P abcd1234",
         "is missing; its backup replaces it."},
        {"a save without any profile", {{"abcd1234.save", "s"}}, defaultName, "have no usable profile"},
        {"a damaged profile without a backup, and its save",
         {{"abcd1234.prf", damaged}, {"abcd1234.save", "s"}},
         defaultName,
         "have no usable profile"},
        {"a damaged profile and backup, and the bonus chapter's save",
         {{"abcd1234.prf", damaged}, {"abcd1234.prf.bp", damaged}, {"abcd1234.saveb", "s"}},
         defaultName,
         "have no usable profile"},
        {"only the extra level's backup save",
         {{"abcd1234.savec.bp", "s"}},
         defaultName,
         "have no usable profile"},
        {"only a save's backup", {{"abcd1234.save.bp", "s"}}, defaultName, "have no usable profile"},
        {"a usable profile and its save",
         {{"abcd1234.prf", good}, {"abcd1234.save", "s"}},
         "P abcd1234",
         nullptr},
        {"saves whose names are no player's id",
         {{"ABCD1234.save", "s"}, {"abc.save", "s"}, {"abcd1234.sav", "s"}, {"abcd1234.save.old", "s"}},
         "",
         nullptr},
    };
    for (const SCase& c : cases)
    {
        // The whole data folder is cleared so no file from an earlier case carries over.
        std::filesystem::remove_all(m_Dir.File("data"));
        WriteSave("zzzz0000.prf", other);
        for (const auto& [name, bytes] : c.files)
            WriteSave(name, bytes);
        mvtest::CLogCapture log;
        auto manager = Loaded();
        const std::string text = log.Text();
        const CProfile* player = nullptr;
        for (uint32_t i = 0; i < manager->GetProfileCount(); ++i)
        {
            if (std::string(manager->GetProfile(i)->GetUid().CStr()) == "abcd1234")
                player = manager->GetProfile(i);
        }
        EXPECT_EQ(manager->GetProfileCount(), c.name.empty() ? 1u : 2u) << c.what;
        EXPECT_NE(manager->FindProfileByName(u"P zzzz0000"), nullptr) << c.what;
        // Without an expected log line, no backup replacement may be logged. Any outcome other
        // than a default player must not log "have no usable profile" either.
        if (c.logged)
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.what << "\n" << text;
        else
            EXPECT_EQ(text.find("its backup replaces it"), std::string::npos) << c.what;
        if (c.name != defaultName)
            EXPECT_EQ(text.find("have no usable profile"), std::string::npos) << c.what << "\n" << text;
        if (c.name.empty())
        {
            EXPECT_EQ(player, nullptr) << c.what;
            continue;
        }
        if (!player)
        {
            ADD_FAILURE() << c.what << ": the player is not there";
            continue;
        }
        EXPECT_EQ(mv::core::WideToUtf8(player->GetName().CStr()), c.name) << c.what;
        // A player restored from the backup keeps their progress, and the backup is their file
        // again; a default player starts from the defaults, and Play asks for the difficulty.
        const bool restored = c.name == "P abcd1234";
        EXPECT_EQ(player->GetSettings().counters[0], restored ? 4 : 0) << c.what;
        EXPECT_EQ(player->GetSettings().difficulty, restored ? 2 : 0) << c.what;
        // A restore copies the backup back as the profile file, byte for byte.
        if (restored)
            EXPECT_EQ(mvtest::ReadFileBytes(SavesFile("abcd1234.prf")), good) << c.what;
    }
}

// Ten players at most, also when saves without a profile would make more.
TEST_F(ProfileManagerTest, SavesWithoutAProfileMakeNoEleventhPlayer)
{
    // Nine profiles plus three orphan saves. lost0001 becomes the tenth player, lost0002 is
    // refused with the logged line, and lost0003 is never mentioned in the log.
    for (int i = 0; i < 9; ++i)
    {
        const std::string uid = "prof000" + std::string(1, char('a' + i));
        WriteSave(uid + ".prf", Prf(uid.c_str()));
    }
    WriteSave("lost0001.save", "s");
    WriteSave("lost0002.saveb", "s");
    WriteSave("lost0003.save.bp", "s");
    mvtest::CLogCapture log;
    auto manager = Loaded();
    ASSERT_EQ(manager->GetProfileCount(), 10u);
    EXPECT_STREQ(manager->GetProfile(9)->GetUid().CStr(), "lost0001");
    const std::string text = log.Text();
    const std::string line = "[game][2]: Can't make a profile for the saves of 'lost0002': maximum number of "
                             "profiles reached.";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find("lost0003"), std::string::npos) << text;
    EXPECT_EQ(manager->AddProfile(u"Eleventh"), nullptr);
}

// A backup that cannot be written is said in the log, once however often the profiles are saved;
// the profile itself is still written.
TEST_F(ProfileManagerTest, AProfileBackupThatCannotBeWrittenIsLoggedOnce)
{
    CProfileManager manager(Saves());
    CProfile* profile = manager.AddProfile(u"P");
    manager.SelectProfile(profile);
    const std::string uid = profile->GetUid().CStr();
    // A directory at the backup path makes every backup write fail.
    std::filesystem::create_directories(SavesFile(uid + ".prf.bp"));
    mvtest::CLogCapture log;
    // Three saves in all, each with a changed counter, yet the failure appears once in the log.
    // The directory stays, and the profile itself is written each time, ending with counter 2.
    manager.Save();
    for (uint16_t counter : {1, 2})
    {
        profile->GetSettings().counters[0] = counter;
        manager.Save();
    }
    const std::string text = log.Text();
    const std::string line = "[game][2]: Can't write the backup '" + SavesFile(uid + ".prf.bp") + "'";
    const size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_directory(SavesFile(uid + ".prf.bp")));
    EXPECT_EQ(Loaded()->GetProfile(0)->GetSettings().counters[0], 2);
}

TEST_F(ProfileManagerTest, AnOversizedSettingsFileIsNotRead)
{
    const std::string settings = "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"0\"/>\n";
    // Padding settings.xml with kMaxFileSize spaces leaves it unread, so the mode falls back to 1,
    // as with no file, although the text asks for 0. Cut back to its text, the file reads 0.
    WriteSave("settings.xml", settings + std::string(CProfile::kMaxFileSize, ' '));
    EXPECT_EQ(Loaded()->GetScreenMode(), 1u);
    std::filesystem::resize_file(SavesFile("settings.xml"), settings.size());
    EXPECT_EQ(Loaded()->GetScreenMode(), 0u);
}

// A crash at any step of saving the profiles leaves the profile or its backup, and the player
// comes back with the settings of one of the last two saves.
TEST_F(ProfileManagerTest, KilledAtEveryStepOfASaveThePlayerComesBack)
{
    std::string uid;
    // save(n) loads the folder, reuses the first profile or adds "Kept", sets counters[0] to n and
    // saves.
    const auto save = [this, &uid](uint16_t counter)
    {
        CProfileManager manager(Saves());
        manager.Load();
        CProfile* profile = manager.GetProfileCount() ? manager.GetProfile(0) : manager.AddProfile(u"Kept");
        uid = profile->GetUid().CStr();
        manager.SelectProfile(profile);
        profile->GetSettings().counters[0] = counter;
        manager.Save();
    };
    // The setup saves counters 1 and 2 cleanly, and the child that is killed saves 3. At each kill
    // point the reload must find exactly one player holding 2 or 3, never 1 and never no player.
    const int points = mvtest::ForEachKillPoint(
        [&]
        {
            std::filesystem::remove_all(m_Dir.File("data"));
            save(1);
            save(2);
        },
        [&] { save(3); },
        [&](int point)
        {
            auto manager = Loaded();
            ASSERT_EQ(manager->GetProfileCount(), 1u) << point;
            const uint16_t counter = manager->GetProfile(0)->GetSettings().counters[0];
            EXPECT_TRUE(counter == 2 || counter == 3) << point;
        });
    // A negative count means the children could not be traced, so nothing was checked and the test
    // skips.
    if (points < 0)
        GTEST_SKIP() << "this system does not let a test trace its children";
}

// The game saves every few seconds, and each profile written is a backup and two flushes to the
// disk: a save writes a profile or "settings.xml" only when it differs from what was read or last
// written.
TEST_F(ProfileManagerTest, ASaveWritesOnlyTheFilesThatChanged)
{
    {
        // Ten profiles, all named "P", are saved once with the first one selected, so every file
        // starts on disk.
        CProfileManager manager(Saves());
        for (int i = 0; i < 10; ++i)
            manager.AddProfile(u"P");
        manager.SelectProfile(manager.GetProfile(0));
        manager.Save();
    }
    auto manager = Loaded();
    ASSERT_EQ(manager->GetProfileCount(), 10u);
    const std::string current = manager->GetCurrentProfile()->GetUid().CStr();
    struct SCase
    {
        const char* what;
        std::function<void()> change;
        std::set<std::string> written;
    };
    // After each change, Save must replace exactly the listed files. A change to the current
    // player rewrites its .prf and .prf.bp, the screen mode rewrites only settings.xml, and no
    // change writes nothing, even right after a write.
    const SCase cases[] = {
        {"nothing", [] {}, {}},
        {"a counter of the current player",
         [&] { ++manager->GetCurrentSettings()->counters[2]; },
         {current + ".prf", current + ".prf.bp"}},
        {"the music volume", [&] { manager->SetMusicVolume(20); }, {current + ".prf", current + ".prf.bp"}},
        {"a symbol found",
         [&] { manager->GetCurrentSettings()->MarkSymbolFound("level_1/HALL/symbol"); },
         {current + ".prf", current + ".prf.bp"}},
        {"the screen mode", [&] { manager->SetScreenMode(0); }, {"settings.xml"}},
        {"nothing again", [] {}, {}},
    };
    for (const SCase& c : cases)
    {
        // The inodes are taken before the change, so Written sees only what this Save replaced.
        const auto before = Inodes(m_Dir.File("data/saves"));
        c.change();
        EXPECT_TRUE(manager->Save()) << c.what;
        EXPECT_EQ(Written(before, Inodes(m_Dir.File("data/saves"))), c.written) << c.what;
    }
    // A fresh load confirms that each change written above really reached the disk.
    auto again = Loaded();
    EXPECT_EQ(again->GetCurrentSettings()->counters[2], 1);
    EXPECT_EQ(again->GetCurrentSettings()->musicVolume, 20);
    EXPECT_EQ(again->GetCurrentSettings()->foundSymbols, std::vector<std::string>{"level_1/HALL/symbol"});
    EXPECT_EQ(again->GetScreenMode(), 0u);
}

// A profile that cannot be written is tried again at every save, and told once until a save
// succeeds again.
TEST_F(ProfileManagerTest, AProfileThatCannotBeWrittenIsTriedAgainAndToldOnce)
{
    CProfileManager manager(Saves());
    CProfile* profile = manager.AddProfile(u"P");
    manager.SelectProfile(profile);
    const std::string prf = SavesFile(std::string(profile->GetUid().CStr()) + ".prf");
    // A non-empty directory at the .prf path makes each profile write fail.
    std::filesystem::create_directories(prf + "/kept");
    EXPECT_FALSE(manager.Save());
    EXPECT_TRUE(manager.TakeFailureToTell());
    EXPECT_FALSE(manager.TakeFailureToTell());
    // An unchanged profile is still retried because it never reached the disk, but the repeated
    // failure is not queued to be told again.
    EXPECT_FALSE(manager.Save()) << "nothing changed, but the profile is not on the disk yet";
    EXPECT_FALSE(manager.TakeFailureToTell());
    std::filesystem::remove_all(prf);
    // Once the directory is gone, Save succeeds and writes the file without queuing anything to
    // tell.
    EXPECT_TRUE(manager.Save());
    EXPECT_FALSE(manager.TakeFailureToTell());
    EXPECT_TRUE(std::filesystem::is_regular_file(prf));
    std::filesystem::remove(prf);
    std::filesystem::create_directories(prf);
    profile->GetSettings().counters[0] = 1;
    // A new failure after a successful save is queued to be told once more.
    EXPECT_FALSE(manager.Save());
    EXPECT_TRUE(manager.TakeFailureToTell()) << "failing again after a save that succeeded";
}

// A profile the system refuses to give (its rights taken, a failing disk) may well be whole: it is
// not damage. Its player is left out while it cannot be read, and is to be told of, once, by the
// name a readable backup gives, else by the file; no default player takes their saves and nothing
// is written over the file or its backup; once it can be read, the player is back.
TEST_F(ProfileManagerTest, AProfileThatCannotBeReadIsLeftAsItIs)
{
    const std::string intact = Prf("abcd1234", "a1=\"5\" a2=\"7\" a3=\"3\"");
    const std::string older = Prf("abcd1234", "a1=\"4\"");
    struct SCase
    {
        const char* what;
        std::map<std::string, std::string> files;
        const char* unreadable;
        // What abcd1234's first counter is once the file can be read again.
        uint16_t counter;
        const char16_t* told;
    };
    // One file per case is made unreadable. The load must log "Permission denied" and leave
    // abcd1234 out. Its player is named once through TakeUnreadableToTell: by the backup's name
    // when the backup reads, otherwise by the profile's file name. Saving zzzz0000 must leave
    // every abcd1234 file as it was. With rights restored, the player returns with the counter of
    // the file that was locked.
    const SCase cases[] = {
        {"the profile, with a save",
         {{"abcd1234.prf", intact}, {"abcd1234.save", "s"}},
         "abcd1234.prf",
         5,
         u"abcd1234.prf"},
        {"the profile, with its backup",
         {{"abcd1234.prf", intact}, {"abcd1234.prf.bp", older}, {"abcd1234.save", "s"}},
         "abcd1234.prf",
         5,
         u"P abcd1234"},
        {"the backup of a damaged profile",
         {{"abcd1234.prf", "<Profile"}, {"abcd1234.prf.bp", older}, {"abcd1234.save", "s"}},
         "abcd1234.prf.bp",
         4,
         u"abcd1234.prf"},
    };
    for (const SCase& c : cases)
    {
        std::filesystem::remove_all(m_Dir.File("data"));
        WriteSave("zzzz0000.prf", Prf("zzzz0000"));
        for (const auto& [name, bytes] : c.files)
            WriteSave(name, bytes);
        const std::string locked = SavesFile(c.unreadable);
        // perms::none removes every right, including the owner's read.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        std::unique_ptr<CProfileManager> manager;
        {
            CNoReadOverride noOverride;
            // If the file still opens, the lost rights have no effect on this system, so the test
            // skips rather than checks nothing.
            if (std::ifstream(locked).good())
                GTEST_SKIP() << "this system lets the test read a file without read rights";
            mvtest::CLogCapture log;
            manager = Loaded();
            EXPECT_NE(log.Text().find("Permission denied"), std::string::npos) << c.what << "\n"
                                                                               << log.Text();
        }
        ASSERT_EQ(manager->GetProfileCount(), 1u) << c.what;
        EXPECT_EQ(manager->TakeUnreadableToTell(), std::vector<std::u16string>{c.told}) << c.what;
        EXPECT_TRUE(manager->TakeUnreadableToTell().empty()) << c.what;
        manager->SelectProfile(manager->GetProfile(0));
        EXPECT_STREQ(manager->GetCurrentProfile()->GetUid().CStr(), "zzzz0000") << c.what;
        manager->GetCurrentSettings()->counters[0] = 9;
        manager->Save();
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
        std::set<std::string> files;
        for (const auto& [name, inode] : Inodes(m_Dir.File("data/saves")))
        {
            if (name.starts_with("abcd1234"))
                files.insert(name);
        }
        // The abcd1234 files are exactly the case's files with their bytes unchanged, so no
        // backup, profile or default player was written for them.
        EXPECT_EQ(files.size(), c.files.size()) << c.what;
        for (const auto& [name, bytes] : c.files)
            EXPECT_EQ(mvtest::ReadFileBytes(SavesFile(name)), bytes) << c.what << ": " << name;

        const CProfile* player = nullptr;
        auto later = Loaded();
        for (uint32_t i = 0; i < later->GetProfileCount(); ++i)
        {
            if (std::string(later->GetProfile(i)->GetUid().CStr()) == "abcd1234")
                player = later->GetProfile(i);
        }
        ASSERT_NE(player, nullptr) << c.what;
        EXPECT_EQ(mv::core::WideToUtf8(player->GetName().CStr()), "P abcd1234") << c.what;
        EXPECT_EQ(player->GetSettings().counters[0], c.counter) << c.what;
    }
}

// The settings file is no profile, but the same holds for it: one the system refuses to give keeps
// its screen mode and current player for when it can be read again, whatever the game saves meanwhile.
TEST_F(ProfileManagerTest, ASettingsFileThatCannotBeReadIsLeftAsItIs)
{
    // Both profiles exist and the locked settings name zzzz0000 as current with screen mode 0.
    WriteSave("abcd1234.prf", Prf("abcd1234"));
    WriteSave("zzzz0000.prf", Prf("zzzz0000"));
    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"0\" "
        "preserve_aspect_ratio=\"false\" current_profile_uid=\"zzzz0000\" />\n";
    WriteSave("settings.xml", settings);
    const std::string locked = SavesFile("settings.xml");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::unique_ptr<CProfileManager> manager;
    {
        CNoReadOverride noOverride;
        if (std::ifstream(locked).good())
            GTEST_SKIP() << "this system lets the test read a file without read rights";
        mvtest::CLogCapture log;
        manager = Loaded();
        EXPECT_NE(log.Text().find("Permission denied"), std::string::npos) << log.Text();
    }
    // With the settings unread, no player is current until the test selects abcd1234.
    EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
    manager->SelectProfile(manager->FindProfileByName(u"P abcd1234"));
    manager->GetCurrentSettings()->counters[0] = 9;
    EXPECT_TRUE(manager->Save()) << "a file left alone is no failure to tell";
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Saving abcd1234 did not write over the unreadable settings, which keep their exact bytes.
    EXPECT_EQ(mvtest::ReadFileBytes(locked), settings);
    EXPECT_NE(mvtest::ReadFileBytes(SavesFile("abcd1234.prf")).find("a1=\"9\""), std::string::npos)
        << "the profiles are saved as ever";

    auto later = Loaded();
    // Once readable, the old screen mode and current player come back.
    EXPECT_EQ(later->GetScreenMode(), 0u);
    ASSERT_NE(later->GetCurrentProfile(), nullptr);
    EXPECT_STREQ(later->GetCurrentProfile()->GetUid().CStr(), "zzzz0000");
}

// A player deleted by a game killed at any step is gone, or comes back as themselves: their saves
// go before their profile, so no default player takes the saves of a deleted one.
TEST_F(ProfileManagerTest, APlayerDeletedByAKilledGameIsGoneOrComesBackAsThemselves)
{
    std::unique_ptr<CProfileManager> deleting;
    const int points = mvtest::ForEachKillPoint(
        [&]
        {
            // Each run starts from an empty folder. "Kept" is saved twice so a backup exists, then
            // four save files are added. The killed child deletes the profile. At every kill point
            // the reload finds no player or exactly "Kept", never a default player made from
            // leftover saves.
            std::filesystem::remove_all(m_Dir.File("data"));
            deleting = std::make_unique<CProfileManager>(Saves());
            CProfile* profile = deleting->AddProfile(u"Kept");
            deleting->SelectProfile(profile);
            deleting->Save();
            profile->GetSettings().counters[0] = 1;
            deleting->Save();
            const std::string uid = profile->GetUid().CStr();
            for (const char* suffix : {".save", ".save.bp", ".saveb", ".savec.bp"})
                WriteSave(uid + suffix, "s");
        },
        [&] { deleting->DeleteProfile(deleting->GetProfile(0)); },
        [&](int point)
        {
            auto manager = Loaded();
            if (manager->GetProfileCount() == 0)
                return;
            ASSERT_EQ(manager->GetProfileCount(), 1u) << point;
            EXPECT_EQ(std::u16string(manager->GetProfile(0)->GetName().CStr()), u"Kept") << point;
        });
    if (points < 0)
        GTEST_SKIP() << "this system does not let a test trace its children";
}

// The story's end removes its save. A game killed at any step of that finds the save, or the
// profile that holds the story finished: the finished story, its extras and the bonus chapter are
// never lost with the save.
TEST_F(ProfileManagerTest, AFinishedGameKilledAtAnyStepKeepsItsSaveOrTheFinishedStory)
{
    std::unique_ptr<CProfileManager> finishing;
    std::u16string save;
    // prepare saves "Kept" with a .save and its .save.bp, then marks the story finished in memory
    // only, so only the step under test can write the flag.
    const auto prepare = [&]
    {
        std::filesystem::remove_all(m_Dir.File("data"));
        finishing = std::make_unique<CProfileManager>(Saves());
        CProfile* profile = finishing->AddProfile(u"Kept");
        finishing->SelectProfile(profile);
        finishing->Save();
        ASSERT_TRUE(finishing->GetSaveGamePath(*profile, save));
        const std::string uid = profile->GetUid().CStr();
        WriteSave(uid + ".save", "s");
        WriteSave(uid + ".save.bp", "s");
        // As the ending's command leaves it: finished in memory only.
        profile->GetSettings().mainStoryCompleted = 1;
    };
    const auto finished = [this]
    {
        auto manager = Loaded();
        return manager->GetProfileCount() == 1 && manager->GetProfile(0)->GetSettings().mainStoryCompleted;
    };
    // SaveAndRemoveFinishedGame is killed at each step. Afterwards the finished flag is on disk or
    // the save still exists, so the ending is never lost.
    const int points = mvtest::ForEachKillPoint(
        prepare, [&] { finishing->SaveAndRemoveFinishedGame(save); },
        [&](int point) { EXPECT_TRUE(finished() || game::CSaveGameFile::HasSave(save)) << point; });
    if (points < 0)
        GTEST_SKIP() << "this system does not let a test trace its children";

    prepare();
    // Run without a kill, it writes the flag, removes the save and returns true.
    EXPECT_TRUE(finishing->SaveAndRemoveFinishedGame(save));
    EXPECT_TRUE(finished());
    EXPECT_FALSE(game::CSaveGameFile::HasSave(save));
    // A profile that cannot be written keeps the save, from which the ending can be played again.
    prepare();
    const std::string prf = SavesFile(std::string(finishing->GetCurrentProfile()->GetUid().CStr()) + ".prf");
    std::filesystem::remove(prf);
    // A non-empty directory at the profile path makes the profile write fail, so the call returns
    // false and the save stays.
    std::filesystem::create_directories(prf + "/kept");
    EXPECT_FALSE(finishing->SaveAndRemoveFinishedGame(save));
    EXPECT_TRUE(game::CSaveGameFile::HasSave(save));
}

TEST_F(ProfileManagerTest, NewIdsAreUniqueAndWellFormed)
{
    CProfileManager manager(Saves());
    // Seeding the random source with 7 before each AddProfile would repeat the same random draws,
    // yet the uids still differ.
    mv::core::SeedRand(7);
    CProfile* a = manager.AddProfile(u"A");
    mv::core::SeedRand(7);
    CProfile* b = manager.AddProfile(u"B");
    EXPECT_FALSE(a->GetUid() == b->GetUid());
    EXPECT_TRUE(game::CProfileUid::IsWellFormed(b->GetUid().CStr()));
}

TEST_F(ProfileManagerTest, SavePathWithinTheLimit)
{
    CProfileManager manager(Saves());
    CProfile* profile = manager.AddProfile(u"A");
    std::u16string path;
    ASSERT_TRUE(manager.GetSaveGamePath(*profile, path));
    EXPECT_EQ(path, Saves() + u"/" + mv::core::Utf8ToWide(profile->GetUid().CStr()) + u".save");
    // The deep folder is Saves(), a slash and enough 'd's to make 250 characters after it, 251 in
    // all. With "/", the uid and ".save" added, the path passes the limit and GetSaveGamePath
    // fails.
    CProfileManager deep(Saves() + u"/" + std::u16string(250 - Saves().size(), u'd'));
    EXPECT_FALSE(deep.GetSaveGamePath(*profile, path));
}

} // namespace
