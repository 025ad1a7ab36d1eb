// The demo game's data as the build leaves it beside the executable: every file its XML names
// exists and decodes with the engine's own readers, and every name one file gives another file
// to look up is declared there.
#include "anim/ClipRecords.h"
#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "core/FileSystem.h"
#include "core/FixedString.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "graphics/Font.h"
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "graphics/TextureCatalog.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/Window.h"
#include "platform/FileOps.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "sound/OggVorbisStream.h"
#include "sound/SoundDefinitions.h"
#include "tests/support/AppFolder.h"
#include "tests/support/DataCopy.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using mv::core::CSettings;
using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

// Returns an empty string when the variable is unset; SetUp asserts it is non-empty before any
// test uses it.
std::string DataFolder()
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    return tools ? tools : "";
}

// Calls `visit` for the group and every group below it, depth first.
template <typename Visit> void Walk(const SettingsGroupPtr& group, const Visit& visit)
{
    // Visits the parent before its children, so callers see elements in document order.
    visit(*group);
    for (SettingsGroupPtr child = group->GetFirstChild(); child; child = child->GetNextSibling())
        Walk(child, visit);
}

bool IsNamed(const CSettingsGroup& group, const char* name)
{
    // Compare returns 0 only on an exact match of the element name.
    return group.GetName().Compare(name) == 0;
}

// Packs a guid text as the quest data does: six bits per character, the first character lowest.
uint64_t PackGuid(const std::string& text)
{
    // Codes are '0'→1, 'A'→11, 'a'→37 and '+'→63, packed six bits apart with the first character
    // lowest: "A1" packs as 11 | 2 << 6, which is 139. Any other character packs as 0, the same as
    // a missing one.
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && i < 11; ++i)
    {
        const char c = text[i];
        uint64_t code = 0;
        if (c >= '0' && c <= '9')
            code = uint64_t(c - '0' + 1);
        else if (c >= 'A' && c <= 'Z')
            code = uint64_t(c - 'A' + 11);
        else if (c >= 'a' && c <= 'z')
            code = uint64_t(c - 'a' + 37);
        else if (c == '+')
            code = 63;
        value |= code << (6 * i);
    }
    return value;
}

// The sound decoder reads whole files from the data folder.
const uint8_t* ReadSoundFile(const char* name, uint32_t* size)
{
    // A missing file and an empty file both read as no bytes, and both are reported as null with
    // `size` left untouched.
    const std::string bytes = mvtest::ReadFileBytes(DataFolder() + "/" + name);
    if (bytes.empty())
        return nullptr;
    // The caller owns this buffer and hands it back through FreeSoundFile, which frees it with
    // delete[].
    uint8_t* data = new uint8_t[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
    *size = uint32_t(bytes.size());
    return data;
}

void FreeSoundFile(const uint8_t* data)
{
    delete[] data;
}

// What a library holds after its Load, and whether it read it from its dump.
struct SLoaded
{
    std::string m_Bytes;
    bool m_FromDump = false;
};

SLoaded Loaded(const void* data, size_t size, bool fromDump)
{
    // A library with no data gives empty bytes, so the tests below reject it through their
    // non-empty checks.
    return {data ? std::string(static_cast<const char*>(data), size) : std::string(), fromDump};
}

// The libraries whose dumps the build makes from the demo's XML, each loaded as the game loads it.
const struct
{
    // The dump's path, relative to the data folder.
    const char* dump;
    // Loads the library the way the game does and reports its bytes and where they came from.
    std::function<SLoaded()> load;
} kDumpedLibraries[] = {
    {"properties/resources.bindump",
     []
     {
         // The catalogue is local to the call, so each load starts from an empty one. The other
         // four libraries come from Instance(), so each of their loads works on the same object.
         mv::graphics::CTextureCatalog catalogue;
         catalogue.LoadDefault();
         // A catalogue that does not own its blob counts as loaded from the dump.
         return Loaded(catalogue.GetBlob(), catalogue.GetBlobSize(), !catalogue.OwnsBlob());
     }},
    {"properties/particles.bindump",
     []
     {
         mv::misc::anim::CParticleLibrary& particles = mv::misc::anim::CParticleLibrary::Instance();
         particles.Load();
         return Loaded(particles.GetBlock(), particles.GetSize(), !particles.IsOwned());
     }},
    {"properties/clips.bindump",
     []
     {
         mv::misc::anim::ClipsLoader& clips = mv::misc::anim::ClipsLoader::Instance();
         clips.Load();
         return Loaded(clips.GetImage(), clips.GetSize(), !clips.IsBuilt());
     }},
    {"properties/quest.bindump",
     []
     {
         qe::CQuestStructure& structure = qe::CQuestStructure::Instance();
         structure.Load();
         return Loaded(structure.GetImage().data(), structure.GetImage().size(), !structure.IsBuiltHere());
     }},
    {"properties/quest_script.bindump",
     []
     {
         qe::CQuestScripts& scripts = qe::CQuestScripts::Instance();
         scripts.Load();
         return Loaded(scripts.GetImage().data(), scripts.GetImage().size(), !scripts.IsBuiltHere());
     }},
};

// Runs in the data folder with a fresh file system, as the game does; reads the demo's XML.
class DemoData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both checks come before the folder change, so a missing build stops the test while it is
        // still in the original folder.
        ASSERT_FALSE(DataFolder().empty());
        ASSERT_TRUE(std::filesystem::exists(DataFolder() + "/game.xml")) << "the demo data is not built";
        // The current folder is saved so TearDown can return to it.
        ASSERT_TRUE(plat::GetCurrentFolder(m_OldFolder));
        ASSERT_TRUE(plat::SetCurrentFolder(DataFolder()));
        // The file system instance is destroyed so the next use creates one in the data folder
        // instead of reusing one made elsewhere.
        mv::core::CFileSystem::DestroyInstance();
    }

    // Destroys the instance again so the next test does not inherit one from this folder. The
    // folder is restored only if SetUp managed to read it.
    void TearDown() override
    {
        mv::core::CFileSystem::DestroyInstance();
        if (!m_OldFolder.empty())
            plat::SetCurrentFolder(m_OldFolder);
    }

    SettingsGroupPtr Load(const char* file)
    {
        // Each document is kept for the fixture's lifetime, so the groups returned from it stay
        // backed by it. A failed load is reported, and the test goes on with whatever root
        // GetFirstChildOrEmpty gives.
        m_Documents.emplace_back(std::make_unique<CSettings>());
        EXPECT_TRUE(m_Documents.back()->LoadXml(file)) << file;
        return m_Documents.back()->GetFirstChildOrEmpty();
    }

    // Values of `attribute` of every element named `element` (any element when null) below `file`'s root.
    std::vector<std::string> Collect(const char* file, const char* element, const char* attribute)
    {
        std::vector<std::string> values;
        Walk(Load(file),
             [&](const CSettingsGroup& group)
             {
                 // Empty and absent attributes are skipped, so an element without the attribute
                 // adds nothing.
                 if ((!element || IsNamed(group, element)) && !group.GetAttribute(attribute).empty())
                     values.push_back(group.GetAttribute(attribute));
             });
        return values;
    }

    std::set<std::string> Declared(const char* file, const char* element)
    {
        // The set collapses repeated ids, so a duplicated id goes unnoticed here.
        const std::vector<std::string> ids = Collect(file, element, "id");
        return std::set<std::string>(ids.begin(), ids.end());
    }

    // The clip files, one clip each, as the clip library lists them.
    static std::vector<std::string> ClipFiles()
    {
        std::vector<std::string> files;
        // Relative to the current folder, which SetUp made the data folder. The listing order is
        // unspecified.
        for (const auto& entry : std::filesystem::directory_iterator("clips"))
        {
            if (entry.path().extension() == ".xml")
                files.push_back("clips/" + entry.path().filename().string());
        }
        return files;
    }

    std::vector<std::string> CollectClips(const char* element, const char* attribute)
    {
        std::vector<std::string> values;
        for (const std::string& file : ClipFiles())
        {
            // Every clip file is parsed again on each call, and its document is kept in
            // m_Documents.
            const std::vector<std::string> found = Collect(file.c_str(), element, attribute);
            values.insert(values.end(), found.begin(), found.end());
        }
        return values;
    }

    // Empty until SetUp reads it; TearDown leaves the folder alone while it is empty.
    std::string m_OldFolder;
    // Owns every document that Load parsed, until the fixture ends.
    std::vector<std::unique_ptr<CSettings>> m_Documents;
};

// Every surface image decodes at the width and height its element gives, and the catalogue built
// from the same XML holds one texture per declared image.
TEST_F(DemoData, EverySurfaceDecodesAtItsDeclaredSizeAndTheCatalogueBuilds)
{
    const SettingsGroupPtr resources = Load("properties/resources.xml");
    int surfaces = 0;
    Walk(resources,
         [&](const CSettingsGroup& group)
         {
             if (!IsNamed(group, "surface"))
                 return;
             ++surfaces;
             const std::string& path = group.GetAttribute("path");
             mv::misc::imagelib::ImageData image;
             // An ASSERT inside the lambda returns only from the lambda: a surface that fails to
             // decode skips its size checks, and the walk goes on.
             ASSERT_TRUE(mv::misc::imagelib::LoadImage(path.c_str(), image)) << path;
             EXPECT_EQ(int(image.m_Width), group.GetInt("width")) << path;
             EXPECT_EQ(int(image.m_Height), group.GetInt("height")) << path;
         });
    // A floor, so an empty or misread resource file cannot pass by having nothing to check.
    EXPECT_GT(surfaces, 40);

    mv::graphics::CTextureCatalog catalogue;
    const std::string xml = mvtest::ReadFileBytes("properties/resources.xml");
    ASSERT_TRUE(catalogue.BuildFromXml(xml.data(), xml.size()));
    // Compared against distinct ids, so two images with the same id make the catalogue's count
    // differ.
    EXPECT_EQ(catalogue.GetTextureCount(), Declared("properties/resources.xml", "image").size());
    for (uint32_t i = 0; i < catalogue.GetSurfaceCount(); ++i)
        EXPECT_GT(catalogue.GetSurface(i)->GetWidth(), 0) << catalogue.GetSurface(i)->GetName();
}

TEST_F(DemoData, EveryTextureTheDataDrawsIsDeclared)
{
    const std::set<std::string> textures = Declared("properties/resources.xml", "image");
    // Any element in the quest that names an image_id counts as a use.
    std::vector<std::string> used = Collect("properties/quest.xml", nullptr, "image_id");
    for (const auto& [file, element, key] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"properties/fonts.xml", "font", "image"},
             {"properties/guitemplates.xml", nullptr, "image"},
             {"properties/guitemplates.xml", nullptr, "background"},
             {"properties/guitemplates.xml", nullptr, "slider_image"},
             {"properties/guitemplates.xml", nullptr, "thumb_image"},
             {"properties/guitemplates.xml", nullptr, "box_image"},
             {"properties/guitemplates.xml", nullptr, "check_image"},
             {"properties/guitemplates.xml", nullptr, "gray_box_image"},
             {"properties/guitemplates.xml", nullptr, "gray_check_image"},
             {"properties/gui.xml", nullptr, "image"},
             {"properties/particle.xml", "particle", "tex_id"}})
    {
        const std::vector<std::string> names = Collect(file, element, key);
        used.insert(used.end(), names.begin(), names.end());
    }
    // Clip image elements name their texture in i_id.
    const std::vector<std::string> clipImages = CollectClips("image", "i_id");
    used.insert(used.end(), clipImages.begin(), clipImages.end());
    // A floor, so a renamed attribute that collects nothing does not pass quietly.
    EXPECT_GT(used.size(), 30u);
    for (const std::string& name : used)
        EXPECT_EQ(textures.count(name), 1u) << name;
}

TEST_F(DemoData, EverySoundFileDecodesAndEverySoundNameIsDefined)
{
    mv::sound::COggVorbisStream::SetFileSource(ReadSoundFile, FreeSoundFile);
    for (const std::string& file : Collect("properties/sounds.xml", "sound", "file"))
    {
        mv::sound::COggVorbisStream stream(8192);
        ASSERT_TRUE(stream.Open(file.c_str())) << file;
        EXPECT_GT(stream.GetDuration(), 0.01) << file;
        int16_t samples[512];
        EXPECT_GT(stream.Read(samples, sizeof(samples)), 0u) << file;
    }
    mv::sound::COggVorbisStream::SetFileSource(nullptr, nullptr);

    mv::sound::CSoundDefinitions definitions;
    ASSERT_TRUE(definitions.Load());
    const std::set<std::string> sounds = Declared("properties/sounds.xml", "sound");
    // The definitions must hold exactly one entry per distinct declared sound id.
    EXPECT_EQ(definitions.GetCount(), sounds.size());

    std::vector<std::string> used;
    // Each entry names a file, an element (null for any element) and the attribute that holds a
    // sound name.
    for (const auto& [file, element, key] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"properties/tracks.xml", "track", "id"},
             {"properties/background_sounds.xml", "sound", "id"},
             {"properties/quest.xml", "play_sound_ex", "arg2"},
             {"properties/guitemplates.xml", nullptr, "sound_on_press"},
             {"properties/guitemplates.xml", nullptr, "sound_on_over"},
             {"properties/guitemplates.xml", nullptr, "open_sound"},
             {"properties/guitemplates.xml", nullptr, "close_sound"},
             {"properties/guitemplates.xml", nullptr, "sound"},
             {"properties/guitemplates.xml", nullptr, "sound_on_check"}})
    {
        const std::vector<std::string> names = Collect(file, element, key);
        used.insert(used.end(), names.begin(), names.end());
    }
    // The sounds the game itself plays by name.
    for (const char* name : {"gui_window_open_close", "gui_button_press", "gui_add_to_inventory",
                             "gui_notepad_add", "main_menu_options", "main_menu"})
        used.push_back(name);
    for (const std::string& name : used)
        EXPECT_EQ(sounds.count(name), 1u) << name;
}

TEST_F(DemoData, EveryFontHasItsPropertyFileDumpAndTexture)
{
    const std::set<std::string> textures = Declared("properties/resources.xml", "image");
    Walk(Load("properties/fonts.xml"),
         [&](const CSettingsGroup& font)
         {
             if (!IsNamed(font, "font"))
                 return;
             const std::string& file = font.GetAttribute("file");
             EXPECT_TRUE(std::filesystem::exists(file)) << file;
             const std::string dump = mvtest::ReadFileBytes(file + ".bindump");
             // The dump is copied into 32-bit words so the validator gets aligned data. (size + 3)
             // / 4 rounds up: 10 bytes take 3 words. A missing dump reads as 0 bytes, and the
             // validator must refuse that.
             std::vector<uint32_t> aligned((dump.size() + 3) / 4);
             std::memcpy(aligned.data(), dump.data(), dump.size());
             EXPECT_TRUE(mv::graphics::IsFontDataValid(aligned.data(), dump.size())) << file;
             EXPECT_EQ(textures.count(font.GetAttribute("image")), 1u) << font.GetAttribute("image");
         });
    const std::set<std::string> fonts = Declared("properties/fonts.xml", "font");
    std::vector<std::string> used = Collect("properties/guitemplates.xml", nullptr, "font");
    const std::vector<std::string> clipFonts = CollectClips("text", "ft");
    used.insert(used.end(), clipFonts.begin(), clipFonts.end());
    // Font ids the game's code asks for by name.
    for (const char* id :
         {"font_14", "font_16", "font_16_edit_list", "font_17_script_blue", "font_20", "cheatfont"})
        used.push_back(id);
    for (const std::string& id : used)
        EXPECT_EQ(fonts.count(id), 1u) << id;
}

TEST_F(DemoData, EveryTextTheDataShowsIsInTheStringTable)
{
    // A null element name collects the id of every element in the string table.
    const std::set<std::string> strings = Declared("properties/strings.xml", nullptr);
    std::vector<std::string> used;
    for (const char* command : {"say", "add_note"})
    {
        const std::vector<std::string> ids = Collect("properties/quest.xml", command, "arg1");
        used.insert(used.end(), ids.begin(), ids.end());
    }
    const std::vector<std::string> hints = Collect("properties/quest.xml", "image", "hint");
    used.insert(used.end(), hints.begin(), hints.end());
    // Shown texts are string references; an edit box's text is the player's own input.
    for (const char* file : {"properties/gui.xml", "game.xml"})
    {
        Walk(Load(file),
             [&](const CSettingsGroup& group)
             {
                 if (IsNamed(group, "edit_widget"))
                     return;
                 for (const char* key : {"text", "tool_tip_text", "window_title", "caption"})
                 {
                     const std::string& text = group.GetAttribute(key);
                     if (text.empty())
                         continue;
                     // Shown text must be a reference starting with '$'. Dropping that character
                     // leaves the id, so "$272" looks up "272".
                     EXPECT_EQ(text[0], '$') << text;
                     used.push_back(text.substr(1));
                 }
             });
    }
    const std::vector<std::string> clipIds = CollectClips("Clip", "id");
    const std::set<std::string> clips(clipIds.begin(), clipIds.end());
    // Each note a quest adds needs its own clip, named "note_" followed by the note's id.
    for (const std::string& note : Collect("properties/quest.xml", "add_note", "arg1"))
        EXPECT_EQ(clips.count("note_" + note), 1u) << note;
    for (const std::string& text : CollectClips("text", "tx"))
    {
        // Collect drops empty values, so text[0] always exists here. A text without '$' stops the
        // test, since its substring would not be an id.
        ASSERT_EQ(text[0], '$') << text;
        used.push_back(text.substr(1));
    }
    // Texts the game's code asks for by number.
    for (const char* id : {"1", "11", "272", "453", "500", "1883", "1908"})
        used.push_back(id);
    EXPECT_GT(used.size(), 30u);
    for (const std::string& id : used)
        EXPECT_EQ(strings.count(id), 1u) << id;
}

TEST_F(DemoData, QuestScenesHaveContentObjectsOfTheirOwnGuidsAndScriptsThatLinkUp)
{
    const SettingsGroupPtr quest = Load("properties/quest.xml");
    std::map<std::string, SettingsGroupPtr> contents;
    // Only direct children of the quest root are scene contents, keyed by their guid.
    for (SettingsGroupPtr child = quest->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (IsNamed(*child, "scene_content"))
            contents[child->GetAttribute("guid")] = child;
    }
    const SettingsGroupPtr structure = quest->GetChild("Structure");
    // Exactly five levels, matching the count the quest-engine test below expects.
    ASSERT_EQ(structure->GetChildCount(), 5);
    std::map<std::string, std::set<std::string>> levelScenes;
    for (SettingsGroupPtr level = structure->GetFirstChild(); level; level = level->GetNextSibling())
    {
        std::set<std::string> scenes;
        std::set<std::string> blocks;
        std::vector<std::string> inputs;
        std::vector<std::string> targets;
        int startScenes = 0;
        for (SettingsGroupPtr scene = level->GetFirstChild(); scene; scene = scene->GetNextSibling())
        {
            scenes.insert(scene->GetAttribute("id"));
            startScenes += scene->GetInt("flags") == 1 ? 1 : 0;
            // Asserted first so the operator[] below never adds an empty entry for an unknown
            // guid.
            ASSERT_EQ(contents.count(scene->GetAttribute("guid")), 1u) << scene->GetAttribute("id");
            const SettingsGroupPtr content = contents[scene->GetAttribute("guid")];
            // A save finds each object by its guid, so a guid stays with its object for good, in
            // whatever order the objects are drawn; it must only be the scene's alone.
            std::set<uint64_t> guids;
            // The guid set is fresh for each scene, so the same guid in two scenes passes. Two
            // texts that pack to the same value fail like a repeated text.
            for (SettingsGroupPtr object = content->GetChild("objects")->GetFirstChild(); object;
                 object = object->GetNextSibling())
            {
                EXPECT_TRUE(guids.insert(PackGuid(object->GetAttribute("guid"))).second)
                    << object->GetAttribute("id");
            }
            Walk(content->GetChild("scripts"),
                 [&](const CSettingsGroup& group)
                 {
                     // An input refers to a block by its guid. Every other node with a guid is a
                     // block, and block guids must be unique across the whole level.
                     if (IsNamed(group, "input"))
                     {
                         inputs.push_back(group.GetAttribute("guid"));
                     }
                     else if (!group.GetAttribute("guid").empty())
                     {
                         EXPECT_TRUE(blocks.insert(group.GetAttribute("guid")).second)
                             << group.GetAttribute("guid");
                     }
                     // Both scene_block targets and prev_scene or popup arguments must name scenes
                     // of the same level.
                     if (IsNamed(group, "scene_block"))
                         targets.push_back(group.GetAttribute("scene"));
                     const std::string& key = group.GetAttribute("key");
                     if (IsNamed(group, "argument") && (key == "prev_scene" || key == "popup"))
                         targets.push_back(group.GetAttribute("value"));
                 });
        }
        EXPECT_EQ(startScenes, 1) << level->GetAttribute("id");
        // Checked only after every scene of the level is gathered, so a link to a scene listed
        // later still resolves.
        for (const std::string& input : inputs)
            EXPECT_EQ(blocks.count(input), 1u) << input;
        for (const std::string& target : targets)
            EXPECT_EQ(scenes.count(target), 1u) << target;
        levelScenes[level->GetAttribute("id")] = scenes;
    }

    // The hidden-object popups name levels and popup scenes that exist.
    const SettingsGroupPtr popups = Load("properties/hog_popup_commnds.xml");
    // The level was asserted to exist, so operator[] below only reads an existing entry.
    for (SettingsGroupPtr level = popups->GetFirstChild(); level; level = level->GetNextSibling())
    {
        ASSERT_EQ(levelScenes.count(level->GetAttribute("id")), 1u) << level->GetAttribute("id");
        for (SettingsGroupPtr popup = level->GetFirstChild(); popup; popup = popup->GetNextSibling())
            EXPECT_EQ(levelScenes[level->GetAttribute("id")].count(popup->GetAttribute("id")), 1u);
    }
}

// A solved puzzle answers where the player looks: a block its solve sets going says the hero's
// line and, later in the same block, closes the puzzle's close-up (a puzzle filling the screen
// leaves for another scene). A puzzle that shows a reward in its close-up closes it once the reward
// is taken. Every object such a block shows, hides or plays is in its scene.
TEST_F(DemoData, EveryPuzzleSaysALineInItsCloseUpAndThenClosesIt)
{
    // One script block: its scene's id, the object it hangs on, the guids of the blocks it waits
    // for, and its commands with their first argument, in document order.
    struct SBlock
    {
        std::string m_Scene;
        std::string m_Object;
        std::set<std::string> m_Inputs;
        std::vector<std::pair<std::string, std::string>> m_Commands;
    };
    const SettingsGroupPtr quest = Load("properties/quest.xml");
    std::map<std::string, std::string> sceneNames;
    std::set<std::string> closeUps;
    Walk(quest->GetChild("Structure"),
         [&](const CSettingsGroup& group)
         {
             if (!IsNamed(group, "scene"))
                 return;
             sceneNames[group.GetAttribute("guid")] = group.GetAttribute("id");
             // A scene with flags equal to 2 is a close-up, and only a close-up is closed by
             // close_miniscene.
             if (group.GetInt("flags") == 2)
                 closeUps.insert(group.GetAttribute("id"));
         });
    std::map<std::string, std::set<std::string>> sceneObjects;
    std::vector<SBlock> blocks;
    std::vector<std::pair<std::string, SBlock>> puzzles;
    for (SettingsGroupPtr content = quest->GetFirstChild(); content; content = content->GetNextSibling())
    {
        if (!IsNamed(*content, "scene_content"))
            continue;
        const std::string scene = sceneNames[content->GetAttribute("guid")];
        Walk(content->GetChild("objects"),
             [&](const CSettingsGroup& object) { sceneObjects[scene].insert(object.GetAttribute("id")); });
        for (SettingsGroupPtr block = content->GetChild("scripts")->GetFirstChild(); block;
             block = block->GetNextSibling())
        {
            // The order of commands matters: says and closes compare positions within m_Commands.
            SBlock found{scene, block->GetAttribute("object"), {}, {}};
            Walk(block,
                 [&](const CSettingsGroup& node)
                 {
                     // Any node other than an input that carries arg1 counts as a command, named
                     // after its element.
                     if (IsNamed(node, "input"))
                         found.m_Inputs.insert(node.GetAttribute("guid"));
                     else if (node.HasAttribute("arg1"))
                         found.m_Commands.emplace_back(node.GetName().CStr(), node.GetAttribute("arg1"));
                 });
            const std::string& minigame = block->GetAttribute("minigame");
            // Blocks of these minigames are not puzzles. Every other minigame block is one, keyed
            // by the block's guid, which other blocks wait on.
            if (!minigame.empty() && minigame != "hog" && minigame != "scroll_notepad" &&
                minigame != "main_menu_back")
                puzzles.emplace_back(block->GetAttribute("guid"), found);
            blocks.push_back(found);
        }
    }
    // Gives the index of the first command that closes `scene`: close_miniscene naming it, or any
    // open_scene when `scene` is not a close-up. It gives m_Commands.size() when there is none.
    // For example, [say, close_miniscene X] closes X at 1, after the say at 0.
    const auto closes = [&](const SBlock& block, const std::string& scene)
    {
        for (size_t i = 0; i < block.m_Commands.size(); ++i)
        {
            const auto& [command, argument] = block.m_Commands[i];
            if ((command == "close_miniscene" && argument == scene) ||
                (command == "open_scene" && closeUps.count(scene) == 0))
                return i;
        }
        return block.m_Commands.size();
    };
    const auto says = [](const SBlock& block)
    {
        for (size_t i = 0; i < block.m_Commands.size(); ++i)
        {
            if (block.m_Commands[i].first == "say")
                return i;
        }
        return block.m_Commands.size();
    };
    // Taking the reward that `block` shows closes the close-up.
    const auto rewardCloses = [&](const SBlock& block, const std::string& scene)
    {
        for (const auto& [command, argument] : block.m_Commands)
        {
            for (const SBlock& take : blocks)
            {
                if (command == "show" && take.m_Scene == block.m_Scene && take.m_Object == argument &&
                    closes(take, scene) < take.m_Commands.size())
                    return true;
            }
        }
        return false;
    };
    EXPECT_GT(puzzles.size(), 60u);
    for (const auto& [guid, puzzle] : puzzles)
    {
        // The library ladder only leads to its shelves: nothing waits for it to finish.
        bool awaited = false;
        bool answered = false;
        for (const SBlock& block : blocks)
        {
            // Any block waiting on the puzzle's guid marks it as awaited, whether or not that
            // block says anything.
            awaited = awaited || block.m_Inputs.count(guid) == 1;
            if (block.m_Inputs.count(guid) == 0 || says(block) == block.m_Commands.size())
                continue;
            // Answered when the line comes before the close, or when closing is left to taking a
            // reward the block shows.
            answered = answered || says(block) < closes(block, puzzle.m_Scene) ||
                       rewardCloses(block, puzzle.m_Scene);
            for (const auto& [command, argument] : block.m_Commands)
            {
                const size_t slash = argument.find('/');
                // Only "scene/object" arguments are checked; a bare object name has no scene to
                // look in.
                if ((command == "show" || command == "hide" || command == "play_animation") &&
                    slash != std::string::npos)
                    EXPECT_EQ(sceneObjects[argument.substr(0, slash)].count(argument.substr(slash + 1)), 1u)
                        << argument;
            }
        }
        // A puzzle nothing waits on passes without an answer.
        EXPECT_TRUE(answered || !awaited) << puzzle.m_Scene;
    }
}

TEST_F(DemoData, EveryWindowTheGameBuildsHasTheChildrenItLooksUp)
{
    // Registered before any window loads, so the templates can name the standard widget types.
    mv::gui::CWidgetFactory::Instance().RegisterStandardWidgets();
    CSettings root;
    // Both files go into one root: the templates sit under GUITemplates and the windows under GUI.
    ASSERT_TRUE(root.LoadXml("properties/guitemplates.xml"));
    ASSERT_TRUE(root.LoadXml("properties/gui.xml"));
    const SettingsGroupPtr templates = root.GetChild("GUITemplates");
    const std::vector<std::pair<const char*, std::vector<const char*>>> windows = {
        {"main_game_window", {"menu_button", "menu_back", "skip_btn", "skip_tutorial"}},
        {"game_menu_window", {"resume_btn", "options_btn", "main_menu_btn"}},
        {"generic_dialog_with_title",
         {"title_label", "message_label", "ok_button", "cancel_button", "yes_button", "no_button"}},
        {"generic_dialog_without_title",
         {"message_label", "ok_button", "cancel_button", "yes_button", "no_button"}},
        {"main_menu_window",
         {"welcome_label", "change_player_button", "play_button", "bonus_button", "bonus_button_locked",
          "bonus_btn_back", "bonus_btn_back_open", "options_button", "credits_btn", "extras_button",
          "quit_button", "more_games_button", "guide_button", "skip_btn"}},
        {"options_window",
         {"music_volume_slider", "sound_volume_slider", "full_screen_checkbox", "custom_cursor_checkbox",
          "preserve_aspect_ratio_checkbox", "ok_button", "cancel_button"}},
    };
    for (const auto& [id, children] : windows)
    {
        const SettingsGroupPtr node = root.GetChild("GUI")->FindChildByAttribute("window", "id", id, true);
        ASSERT_TRUE(node) << id;
        boost::intrusive_ptr<mv::gui::CWindow> window(new mv::gui::CWindow());
        window->Load(*node, *templates);
        // Layout runs before the lookups, as it would in the game before a window is shown.
        window->UpdateLayout();
        for (const char* child : children)
            EXPECT_TRUE(window->FindChild(mv::core::CAtom(mv::core::CFixedString(child)), false))
                << id << " " << child;
    }
}

TEST_F(DemoData, EveryClipAndParticleEffectLoadsFromTheLibraries)
{
    // The library reads the clips/ folder only when this file is missing.
    EXPECT_FALSE(std::filesystem::exists("properties/clips.xml"));
    mv::misc::anim::ClipsLoader& clips = mv::misc::anim::ClipsLoader::Instance();
    // Asserted so a failed load stops the test before any clip is looked up.
    ASSERT_TRUE(clips.Load());
    // One clip per file: the library counts a file as a clip, and an id used twice would hide one.
    const std::vector<std::string> ids = CollectClips("Clip", "id");
    const std::set<std::string> clipIds(ids.begin(), ids.end());
    // One clip per file and no id used twice, so the library's count of files equals its count of
    // distinct ids.
    EXPECT_EQ(ids.size(), ClipFiles().size());
    EXPECT_EQ(clipIds.size(), ids.size());
    EXPECT_EQ(clips.GetClipCount(), clipIds.size());
    for (const std::string& id : clipIds)
        EXPECT_TRUE(clips.Find(mv::core::CFixedString(id.c_str()))) << id;
    // The clips the game's code plays by name.
    for (const char* id : {"hint_normal", "hint_normal_over", "hint_activation", "hint_resume",
                           "skip_progress", "hog_strikethrough", "punishment", "tutorial_0"})
        EXPECT_TRUE(clips.Find(mv::core::CFixedString(id))) << id;

    mv::misc::anim::CParticleLibrary& particles = mv::misc::anim::CParticleLibrary::Instance();
    ASSERT_TRUE(particles.Load());
    // Every declared particle id must resolve, and so must one id the game's code asks for by
    // name.
    for (const std::string& id : Declared("properties/particle.xml", "particle"))
        EXPECT_TRUE(particles.Find(id.c_str())) << id;
    EXPECT_TRUE(particles.Find("hog_take_sparks"));
}

// Names of the paths that a clip's objects follow, each with the names of the paths the clip holds.
using PathUse = std::pair<std::set<std::string>, std::set<std::string>>;

// `first` gathers every path name an object follows; `second` gathers only path objects with at
// least two points, all inside the unit square.
PathUse PathsOf(const mv::misc::anim::SClipRecord& clip)
{
    using namespace mv::misc::anim;
    PathUse use;
    for (const SClipObjectRecord* o = clip.FirstObject(); !SClipRecord::IsEnd(o); o = o->Next())
    {
        if (!o->m_PathName.IsEmpty())
            use.first.insert(o->m_PathName.CStr());
        if (o->m_Type != kObjectPath)
            continue;
        // A point outside its rectangle's unit square is dropped without a word.
        const auto* path = reinterpret_cast<const SPathData*>(o->TypeData());
        // A path of fewer than two points counts as not held.
        bool inside = path->m_PointCount >= 2;
        for (int i = 0; i < path->m_PointCount; ++i)
        {
            const mv::core::CPointF& p = path->Points()[i].m_Position;
            inside = inside && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
        }
        if (inside)
            use.second.insert(o->m_Name.CStr());
    }
    return use;
}

TEST_F(DemoData, EveryPathAClipFollowsIsInThatClip)
{
    mv::misc::anim::ClipsLoader& clips = mv::misc::anim::ClipsLoader::Instance();
    ASSERT_TRUE(clips.Load());
    int followers = 0;
    for (const std::string& id : CollectClips("Clip", "id"))
    {
        const mv::misc::anim::SClipRecord* clip = clips.Find(mv::core::CFixedString(id.c_str()));
        ASSERT_TRUE(clip) << id;
        // Anything followed but not held fails, whether the path is missing or dropped for its
        // points.
        const auto [followed, held] = PathsOf(*clip);
        for (const std::string& name : followed)
            EXPECT_EQ(held.count(name), 1u) << id << " " << name;
        followers += int(followed.size());
    }
    EXPECT_GT(followers, 0);
    // Pins down one clip by name, so a PathsOf that found nothing would fail here too.
    EXPECT_EQ(PathsOf(*clips.Find(mv::core::CFixedString("garden_bird"))).first,
              std::set<std::string>{"bird_round"});
}

TEST_F(DemoData, QuestEngineBuildsEveryLevelWithItsScenesObjectsAndScripts)
{
    qe::CQuestStructure& structure = qe::CQuestStructure::Instance();
    qe::CQuestScripts& scripts = qe::CQuestScripts::Instance();
    ASSERT_TRUE(structure.Load());
    ASSERT_TRUE(scripts.Load());
    // The story's first two levels, the bonus chapter and the extra level (game modes 2 and 3 start
    // at their records), then the workshop.
    ASSERT_EQ(structure.GetLevelCount(), 5);
    EXPECT_EQ(scripts.GetLevelCount(), 5);
    const struct
    {
        const char* level;
        const char* start;
        std::vector<const char*> paths;
    } levels[] = {
        {"level_1",
         "HOUSE_ENTER",
         {"HOUSE_ENTER/key", "l1_mailbox/letter", "l1_cabinet/crank", "LIBRARY/hog1_cup",
          "l1_attic_chest/chest_lid", "HALL/area_clock"}},
        {"level_2",
         "DOC_OFFICE",
         {"DOC_OFFICE/hammer", "l2_toolbox/oil", "GARDEN/area_pump", "BOILER_ROOM/shed_reward",
          "l2_shed_drawer/drawer_lock"}},
        {"Bonus_Location",
         "bonus_lake",
         {"bonus_lake/area_tower_door", "bonus_boathouse/hog3_compass", "bonus_tower_lock/numeral3"}},
        {"extra_level", "extra_secret_room", {"extra_secret_room/music_box"}},
        {"level_3",
         "DOC_OFFICE_ENTER",
         {"DOC_OFFICE_ENTER/door_music_room", "DOC_OFFICE_ENTER/lamp_strongroom",
          "DOC_OFFICE_ENTER/notice_board", "l3_notice_board/note_3", "l3_notice_board/area_to_the_right"}},
    };
    for (const auto& expected : levels)
    {
        // Each path below is "scene/object", looked up in the level just built.
        std::unique_ptr<qe::CLevel> level = structure.CreateLevel(expected.level, nullptr, nullptr);
        ASSERT_TRUE(level) << expected.level;
        ASSERT_TRUE(level->GetStartScene());
        EXPECT_STREQ(level->GetStartScene()->GetName().CStr(), expected.start);
        EXPECT_TRUE(scripts.FindLevel(expected.level));
        for (const char* path : expected.paths)
            EXPECT_TRUE(level->FindObjectByPath(path)) << path;
    }
}

// The dumps the build made hold exactly what the libraries build from the XML they were made of.
TEST_F(DemoData, EveryDumpTheBuildMadeHoldsWhatItsXmlBuilds)
{
    // Loaded from the built data folder first, where every library should find its dump.
    std::vector<SLoaded> dumps;
    for (const auto& library : kDumpedLibraries)
        dumps.push_back(library.load());
    // A copy without the dumps, so the same loads must build from the XML.
    mvtest::CAppFolder withoutDumps;
    ASSERT_TRUE(mvtest::CopyDataWithoutDumps(DataFolder(), withoutDumps.Dir().Path()));
    ASSERT_TRUE(withoutDumps.Enter());
    for (size_t i = 0; i < dumps.size(); ++i)
    {
        SCOPED_TRACE(kDumpedLibraries[i].dump);
        // The same libraries load again, now in the copy, and must rebuild their contents from the
        // XML.
        const SLoaded built = kDumpedLibraries[i].load();
        EXPECT_TRUE(dumps[i].m_FromDump);
        EXPECT_FALSE(built.m_FromDump);
        // Non-empty, so two empty results cannot compare equal.
        EXPECT_FALSE(built.m_Bytes.empty());
        // Compared whole, not printed: the images run to hundreds of kilobytes.
        EXPECT_TRUE(dumps[i].m_Bytes == built.m_Bytes)
            << dumps[i].m_Bytes.size() << " bytes in the dump, " << built.m_Bytes.size() << " built";
    }
}

// A game built by one user is run by others: every data file the build made (the dumps too) is as
// readable as the game's own XML that the build copied, whatever the umask made of that.
TEST_F(DemoData, EveryDataFileTheBuildMadeIsAsReadableAsItsXml)
{
    namespace fs = std::filesystem;
    // Only the read bits are compared; write and execute bits may differ between files.
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The expected bits come from game.xml, so a umask of 077 that left it at 0600 makes
    // owner_read the only bit every file must have.
    const fs::perms expected = fs::status(DataFolder() + "/game.xml").permissions() & readable;
    for (const char* folder : {"properties", "fonts", "clips"})
    {
        for (const auto& entry : fs::recursive_directory_iterator(DataFolder() + "/" + folder))
        {
            // Folders are skipped; only files must match.
            if (entry.is_regular_file())
                EXPECT_EQ(entry.status().permissions() & readable, expected) << entry.path();
        }
    }
}

// Where each dump's first offset field lies; the particle dump has none, so its record count (which
// places the end of its records) stands in.
size_t FirstOffsetField(const std::string& dump, const std::string& bytes)
{
    // Little-endian, like the reader in WaveCapture.cpp.
    const auto u32 = [&](size_t at)
    {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    const size_t name = sizeof(mv::core::CFixedString);
    // The field's place follows from two counts stored at bytes 4 and 8. For example, counts of 2
    // and 3 give 16 + 272 + 312 + 96 = 696.
    if (dump == "properties/resources.bindump")
        return 16 + 136 * size_t(u32(4)) + 104 * size_t(u32(8)) + 96;
    // The offset member of the first index entry, which starts at byte 8.
    if (dump == "properties/clips.bindump")
        return 8 + offsetof(mv::misc::anim::SClipIndexEntry, m_Offset);
    if (dump == "properties/quest.bindump")
        return 4 + name + 4;
    if (dump == "properties/quest_script.bindump")
        return 4 + name + 8;
    // Reached only by the particle dump, whose record count sits at byte 4.
    return 4;
}

// Returns the first line holding both texts, or an empty string when none does. A last line
// without '\n' is still checked.
std::string LineWith(const std::string& text, const std::string& a, const std::string& b)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
            return line;
        start = end + 1;
    }
    return "";
}

// Overwrites the bytes from `from` on with the same pseudo-random garbage on every run.
void Scramble(std::string& bytes, size_t from)
{
    // A fixed seed, so every run writes the same bytes and any failure can be repeated.
    uint32_t state = 12345;
    for (size_t i = from; i < bytes.size(); ++i)
    {
        state = state * 1103515245u + 12345u;
        // Each byte takes the top eight bits of the state.
        bytes[i] = char(state >> 24);
    }
}

// A dump that is cut, garbage (after its tag or whole) or whose first offset points nowhere is
// refused, and the library is built from the XML beside it, as if there were no dump, and says so.
TEST_F(DemoData, ADamagedDumpBesideItsXmlIsBuiltFromTheXml)
{
    // The undamaged dumps, read raw from the built data folder.
    std::vector<std::string> dumps;
    for (const auto& library : kDumpedLibraries)
        dumps.push_back(mvtest::ReadFileBytes(DataFolder() + "/" + library.dump));
    std::vector<SLoaded> built;
    {
        mvtest::CAppFolder withoutDumps;
        ASSERT_TRUE(mvtest::CopyDataWithoutDumps(DataFolder(), withoutDumps.Dir().Path()));
        ASSERT_TRUE(withoutDumps.Enter());
        for (const auto& library : kDumpedLibraries)
            built.push_back(library.load());
    }
    const struct
    {
        const char* what;
        std::function<void(const std::string& dump, std::string& bytes)> damage;
    } damages[] = {
        {"cut in half", [](const std::string&, std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"garbage after the tag", [](const std::string&, std::string& bytes) { Scramble(bytes, 4); }},
        // Only a tag with the kind's letters and another version byte is another version.
        {"garbage from the first byte", [](const std::string&, std::string& bytes) { Scramble(bytes, 0); }},
        {"first offset past the end",
         [](const std::string& dump, std::string& bytes)
         {
             // A dump too short to hold the field fails at the ASSERT, which returns only from
             // this lambda and leaves the bytes as they were.
             const size_t at = FirstOffsetField(dump, bytes);
             ASSERT_LE(at + 4, bytes.size()) << dump;
             // Read little-endian, the four bytes give 0x7FFFFF00, just under 2 GiB and past the
             // end of any of these dumps.
             bytes[at] = char(0x00);
             bytes[at + 1] = char(0xFF);
             bytes[at + 2] = char(0xFF);
             bytes[at + 3] = char(0x7F);
         }},
    };
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        // A fresh copy for each kind of damage, each dump written damaged beside its XML; Write
        // creates any folders it needs.
        mvtest::CAppFolder copy;
        ASSERT_TRUE(mvtest::CopyDataWithoutDumps(DataFolder(), copy.Dir().Path()));
        for (size_t i = 0; i < dumps.size(); ++i)
        {
            std::string bytes = dumps[i];
            damage.damage(kDumpedLibraries[i].dump, bytes);
            copy.Dir().Write(kDumpedLibraries[i].dump, bytes);
        }
        ASSERT_TRUE(copy.Enter());
        for (size_t i = 0; i < dumps.size(); ++i)
        {
            SCOPED_TRACE(kDumpedLibraries[i].dump);
            // A capture for each load, so only that load's log lines are searched.
            mvtest::CLogCapture log;
            const SLoaded loaded = kDumpedLibraries[i].load();
            EXPECT_FALSE(loaded.m_FromDump);
            EXPECT_TRUE(loaded.m_Bytes == built[i].m_Bytes)
                << loaded.m_Bytes.size() << " bytes loaded, " << built[i].m_Bytes.size() << " built";
            // The refusal must name the dump, so a message from another library's load cannot
            // satisfy it.
            EXPECT_NE(LineWith(log.Text(), kDumpedLibraries[i].dump, "refused, building from"), "")
                << log.Text();
        }
    }
}

} // namespace
