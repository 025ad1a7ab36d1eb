// The things painted in the workshop's rooms and on the extras' pages look like what their captions
// name, read from the pictures as the build made them: none is left as the chest, cupboard or crate
// that once stood in for it, each shows the parts a player knows it by, what belongs on a shelf
// stands on one and what stands on the floor has its feet below the line where the wall meets it. A
// close-up's backdrop shows the thing the close-up looks at, not a picture that stands in for it.

#include "tests/game/DemoPictures.h"
#include "tests/support/TempDir.h"

#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "graphics/ImageDecoder.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using mv::misc::imagelib::ImageData;

// A picture of the demo's data as the build wrote it into the folder beside the tests.
bool LoadBuiltPicture(const std::string& path, ImageData& image)
{
    const char* data = std::getenv("MV_TEST_TOOLS_DIR");
    const std::string bytes = mvtest::ReadFileBytes(std::string(data ? data : ".") + "/" + path);
    const auto* start = reinterpret_cast<const uint8_t*>(bytes.data());
    if (path.ends_with(".png"))
        return mv::misc::imagelib::CPNGDecoder().Decode(start, bytes.size(), image);
    return mv::misc::imagelib::CJPEGDecoder().Decode(start, bytes.size(), image);
}

uint32_t Pixel(const ImageData& image, int x, int y)
{
    return image.m_Pixels[size_t(y) * image.m_Width + size_t(x)];
}

// Near a colour in each of red, green and blue: the painter's flat colour after the brush texture
// and the JPEG's rounding.
bool IsNear(uint32_t pixel, uint32_t colour)
{
    constexpr int kTolerance = 24;
    for (int shift : {16, 8, 0})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > kTolerance)
            return false;
    return true;
}

// The separate patches of a colour within a rectangle of a picture, leaving out specks of a few
// pixels.
int CountPatches(const ImageData& image, const mv::core::CRect& area, uint32_t colour)
{
    constexpr int kSmallestPatch = 8;
    const int left = std::max(0, area.x), top = std::max(0, area.y);
    const int right = std::min(int(image.m_Width), area.x + area.width);
    const int bottom = std::min(int(image.m_Height), area.y + area.height);
    if (right <= left || bottom <= top)
        return 0;
    const int width = right - left;
    std::vector<char> seen(size_t(width) * size_t(bottom - top), 0);
    int patches = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            if (seen[size_t(y - top) * size_t(width) + size_t(x - left)] ||
                !IsNear(Pixel(image, x, y), colour))
                continue;
            int size = 0;
            std::vector<std::pair<int, int>> open = {{x, y}};
            seen[size_t(y - top) * size_t(width) + size_t(x - left)] = 1;
            while (!open.empty())
            {
                const auto [px, py] = open.back();
                open.pop_back();
                ++size;
                for (const auto& [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
                {
                    if (nx < left || nx >= right || ny < top || ny >= bottom)
                        continue;
                    char& mark = seen[size_t(ny - top) * size_t(width) + size_t(nx - left)];
                    if (!mark && IsNear(Pixel(image, nx, ny), colour))
                    {
                        mark = 1;
                        open.push_back({nx, ny});
                    }
                }
            }
            patches += size >= kSmallestPatch ? 1 : 0;
        }
    return patches;
}

// A part a thing is known by: at least `least` separate patches of its colour within a share of the
// thing's box (left, top, width and height, from 0 to 1).
struct SPart
{
    const char* what;
    uint32_t colour;
    float u, v, w, h;
    int least;
};

// A thing of a picture by its caption; with no caption, the whole picture, which paints no thing of
// the stand-in's shape.
struct SThingLook
{
    const char* picture;
    const char* caption;
    const char* standIn;
    std::vector<SPart> parts;
    bool onFloor = false;
};

// The painters' colours of the parts.
constexpr uint32_t kBrass = 0xD0A040;
constexpr uint32_t kShelfWood = 0x7A5A3A;
constexpr uint32_t kKnobRed = 0xC83828;
constexpr uint32_t kDialFace = 0xF0E8D0;
constexpr uint32_t kCopper = 0xC87040;
constexpr uint32_t kTrophyGold = 0xE0B040;
constexpr uint32_t kLockBrass = 0xE0C040;
constexpr uint32_t kStarGold = 0xFFE070;
constexpr uint32_t kAwningRed = 0xC83030;
// The oil can's colour in the game (its item picture).
constexpr uint32_t kOilGreen = 0x3A8A3A;

const SThingLook kThings[] = {
    {"textures/scenes/l3_games_room.jpg",
     "Lamp panel",
     "cabinet",
     {{"lamps in their rings", kBrass, 0, 0, 1, 1, 12}}},
    {"textures/scenes/l3_games_room.jpg",
     "Crystal tray",
     "chest",
     {{"crystals", 0x70D0F0, 0, 0, 1, 1, 3},
      {"the shelf under the tray", kShelfWood, 0, 0.84f, 1, 0.12f, 1}}},
    {"textures/scenes/l3_games_room.jpg",
     "Shell board",
     "shelf",
     {{"light shells", 0xF4E8D0, 0, 0, 1, 1, 5}}},
    {"textures/scenes/l3_conservatory.jpg",
     "Board of bands",
     "cabinet",
     {{"the bands' knobs", kBrass, 0, 0, 1, 1, 6}}},
    {"textures/scenes/l3_conservatory.jpg",
     "Butterfly case",
     "chest",
     {{"an orange butterfly", 0xE08A30, 0, 0, 1, 0.6f, 1},
      {"a yellow butterfly", 0xE0E060, 0, 0, 1, 0.6f, 1},
      {"a pink butterfly", 0xD05080, 0, 0, 1, 0.6f, 1}}},
    {"textures/scenes/l3_strongroom.jpg",
     "Fish lock",
     "shell",
     {{"the brass fish", kBrass, 0, 0.15f, 1, 0.4f, 1}, {"keyholes", 0x0E0C0A, 0.2f, 0.56f, 0.6f, 0.26f, 3}}},
    {"textures/scenes/l3_strongroom.jpg",
     "Telegraph key",
     "workbench",
     {{"the black knob", 0x1A1A1A, 0, 0.2f, 0.4f, 0.4f, 1},
      {"the sounder's coils", kCopper, 0.6f, 0.3f, 0.4f, 0.4f, 2},
      {"the shelf under it", kShelfWood, 0, 0.84f, 1, 0.12f, 1}}},
    {"textures/scenes/l3_strongroom.jpg",
     "Wall safe",
     "cabinet",
     {{"the dial", kDialFace, 0.2f, 0.1f, 0.6f, 0.6f, 1}}},
    {"textures/scenes/l3_strongroom.jpg",
     "Strongbox",
     "crate",
     {{"rivets", 0xC8C8D0, 0, 0, 1, 1, 6}, {"the keyhole plate", kBrass, 0.3f, 0.3f, 0.4f, 0.5f, 1}}},
    {"textures/scenes/l3_cellar.jpg",
     "Junction box",
     "crate",
     {{"copper rails", kCopper, 0, 0, 1, 0.45f, 2}, {"a red wire", 0xC03030, 0, 0.45f, 1, 0.5f, 1}}},
    {"textures/scenes/l3_cellar.jpg",
     "Block wall",
     "crate",
     {{"blocks", 0x7A6A5A, 0.06f, 0.06f, 0.88f, 0.88f, 9}}},
    {"textures/scenes/l3_cellar.jpg",
     "Pipe wall",
     "barrel",
     {{"valve wheels", kKnobRed, 0, 0, 1, 1, 2}, {"the gauge", kDialFace, 0.7f, 0.25f, 0.3f, 0.35f, 1}}},
    {"textures/scenes/l3_music_room.jpg",
     "Binoculars",
     "window",
     {{"two lenses", 0x305878, 0, 0, 1, 0.7f, 2},
      {"the shelf under them", kShelfWood, 0, 0.84f, 1, 0.12f, 1}}},
    {"textures/scenes/l3_music_room.jpg",
     "Birdcage panel",
     "lantern",
     {{"birds", 0xF0D040, 0, 0.2f, 1, 0.6f, 3}, {"the cage's bars", 0xC8A040, 0, 0.7f, 1, 0.12f, 7}}},
    {"textures/scenes/l3_music_room.jpg",
     "Block wall",
     "crate",
     {{"blocks", 0x9A9080, 0.06f, 0.06f, 0.88f, 0.88f, 9}}},
    {"textures/scenes/l3_music_room.jpg",
     "Switch box",
     "cabinet",
     {{"the levers' knobs", kKnobRed, 0, 0, 1, 0.7f, 4}}},
    {"textures/scenes/l3_clock_room.jpg", "Stone slab", "crate", {{"inlaid stars", 0xE0C060, 0, 0, 1, 1, 3}}},
    {"textures/scenes/l3_clock_room.jpg",
     "Safe",
     "cabinet",
     {{"the dial", kDialFace, 0.2f, 0.1f, 0.6f, 0.6f, 1}}},
    {"textures/scenes/l3_clock_room.jpg",
     "Bag",
     "vase",
     {{"the clasp on its mouth", kLockBrass, 0.3f, 0.3f, 0.4f, 0.3f, 1}}},
    {"textures/scenes/l3_clock_room.jpg",
     "Chest",
     "",
     {{"the lock", kLockBrass, 0.3f, 0.3f, 0.4f, 0.4f, 1}, {"its body", 0x8A4A2A, 0, 0.6f, 1, 0.25f, 1}},
     true},
    {"textures/scenes/l3_games_room.jpg",
     "Maze table",
     "table",
     {{"the maze's paths", 0xD8C8A0, 0, 0, 1, 0.45f, 8}, {"legs", kShelfWood, 0, 0.6f, 1, 0.35f, 2}},
     true},
    {"textures/scenes/l3_storeroom.jpg",
     "Toy soldiers",
     "cabinet",
     {{"red coats", 0xC03028, 0, 0, 1, 0.7f, 4},
      {"tall black hats", 0x141414, 0, 0, 1, 0.35f, 4},
      {"the shelf under them", kShelfWood, 0, 0.84f, 1, 0.12f, 1}}},
    {"textures/scenes/l3_storeroom.jpg",
     "Scales",
     "workbench",
     {{"two pans", kBrass, 0, 0.5f, 1, 0.2f, 2},
      {"the shelf under them", kShelfWood, 0, 0.84f, 1, 0.12f, 1}}},
    {"textures/scenes/l3_clock_room.jpg",
     "Tavern sign",
     "painting",
     {{"the tankard", kBrass, 0.3f, 0.4f, 0.5f, 0.5f, 1},
      {"its foam", 0xF8F4EC, 0.25f, 0.3f, 0.5f, 0.25f, 1}}},
    {"textures/scenes/l3_clock_room.jpg", "Star chart", "map", {{"stars", kStarGold, 0, 0, 1, 1, 5}}},
    {"textures/scenes/l3_study.jpg", "Star chart", "star", {{"stars", kStarGold, 0, 0, 1, 1, 5}}},
    {"textures/scenes/l3_study.jpg",
     "Sun dial",
     "sun",
     {{"the gnomon", 0x3A3A40, 0.3f, 0.2f, 0.4f, 0.5f, 1}}},
    {"textures/scenes/l3_study.jpg",
     "Lock box",
     "chest",
     {{"a red dial", 0xC04040, 0.1f, 0.4f, 0.8f, 0.4f, 1},
      {"a blue dial", 0x4060C0, 0.1f, 0.4f, 0.8f, 0.4f, 1},
      {"a green dial", 0x40A050, 0.1f, 0.4f, 0.8f, 0.4f, 1},
      {"the shelf under it", kShelfWood, 0, 0.84f, 1, 0.12f, 1}}},
    {"textures/scenes/l3_storeroom.jpg",
     "Colour board",
     "tile",
     {{"blue squares", 0x7090D0, 0, 0, 1, 1, 4},
      {"red squares", 0xD07070, 0, 0, 1, 1, 4},
      {"green squares", 0x70B070, 0, 0, 1, 1, 4}}},
    {"textures/scenes/l3_storeroom.jpg",
     "Stone pattern",
     "rug",
     {{"stones in rows", 0x909098, 0.1f, 0.05f, 0.8f, 0.9f, 12}}},
    {"textures/scenes/l3_storeroom.jpg",
     "Floor hatch",
     "tile",
     {{"the ring to lift it by", 0x3A3A40, 0.3f, 0.5f, 0.4f, 0.45f, 1}},
     true},
    {"textures/scenes/l3_cellar.jpg",
     "Tile board",
     "painting",
     {{"blue tiles", 0x7090D0, 0, 0, 1, 1, 4}, {"red tiles", 0xD07070, 0, 0, 1, 1, 4}}},
    {"textures/scenes/l3_study.jpg",
     "Wall clock",
     "clock",
     {{"the face", 0xF8F0DC, 0.2f, 0.2f, 0.6f, 0.6f, 1}}},
    {"textures/scenes/l3_study.jpg",
     "Ladder wall",
     "stairs",
     {{"red books on the shelves", 0xA83030, 0, 0.1f, 1, 0.9f, 6},
      {"the ladder", 0xC8A060, 0.45f, 0, 0.45f, 1, 1}},
     true},
    {"textures/scenes/l3_cellar.jpg",
     "Wheel picture",
     "painting",
     {{"the wheel's ring", 0xA49BAD, 0.1f, 0.1f, 0.8f, 0.8f, 1},
      {"its dark backing", 0x2A2A34, 0.05f, 0.05f, 0.9f, 0.9f, 1}}},
    {"textures/scenes/l3_gear_loft.jpg",
     "Gear wall",
     "gear",
     {{"gears of three sizes", kBrass, 0, 0, 0.75f, 1, 3},
      {"the lever's knob", kKnobRed, 0.6f, 0, 0.4f, 0.5f, 1}}},
    {"textures/scenes/l3_conservatory.jpg",
     "Flower bed",
     "flower",
     {{"the flowers' hearts", 0xFFD030, 0, 0, 1, 0.7f, 4},
      {"the bed's frame", kShelfWood, 0, 0.7f, 1, 0.25f, 1}},
     true},
    {"textures/scenes/l3_music_room.jpg",
     "Keypad door",
     "door",
     {{"the keypad's keys", 0xE8E0C8, 0.45f, 0.35f, 0.35f, 0.3f, 9}},
     true},
    {"textures/scenes/l3_music_room.jpg",
     "Piano",
     "",
     {{"the keyboard", 0xF8F8F0, 0.08f, 0.56f, 0.84f, 0.08f, 1}},
     true},
    {"textures/scenes/l3_storeroom.jpg",
     "Plank crate",
     "crate",
     {{"planks", 0xA08060, 0.2f, 0.1f, 0.6f, 0.82f, 5}},
     true},
    {"textures/scenes/l3_clock_room.jpg",
     "Clock",
     "clock",
     {{"the face", 0xF8F0DC, 0.2f, 0, 0.6f, 0.35f, 1},
      {"the pendulum's bob", kLockBrass, 0.3f, 0.7f, 0.4f, 0.2f, 1}},
     true},
    {"textures/scenes/l1_hall.jpg",
     "Laboratory",
     "",
     {{"the knob", kLockBrass, 0.7f, 0.4f, 0.2f, 0.2f, 1}},
     true},
    // The tower the door leads into stands over it: stone blocks above the door, not a window in the
    // sky.
    {"textures/bonus/lake.jpg",
     "Tower Door",
     "",
     {{"the tower's stones", 0xA89A80, -0.4f, -0.9f, 1.8f, 0.85f, 12}}},
    // A picture cut into parts shows its cuts: they part its sky along its top row.
    {"textures/scenes/l3_games_room.jpg",
     "Picture of nine parts",
     "painting",
     {{"the sky cut in three", 0x9ECBE6, 0.1f, 0.1f, 0.8f, 0.2f, 3}}},
    {"textures/scenes/l3_gear_loft.jpg",
     "Tiled picture",
     "painting",
     {{"the sky cut in tiles", 0x9ECBE6, 0.1f, 0.1f, 0.8f, 0.14f, 5}}},
    {"textures/scenes/l3_gear_loft.jpg",
     "Torn letter",
     "letter",
     {{"scraps of paper", 0xF4ECD8, 0, 0, 1, 1, 4}, {"a pin in each", kKnobRed, 0, 0, 1, 1, 4}}},
    {"textures/scenes/l3_gear_loft.jpg",
     "Element rack",
     "",
     {{"a gem", 0x40B0E0, 0, 0, 1, 0.35f, 1},
      {"a leaf", 0x50B040, 0, 0, 1, 0.35f, 1},
      {"a flower", 0xC060D0, 0, 0.35f, 1, 0.35f, 1}}},
    {"textures/scenes/l2_toolbox.jpg",
     "",
     "crate",
     {{"the box's green front", 0x3A7A3A, 0.1f, 0.78f, 0.8f, 0.1f, 1},
      {"its latches", kBrass, 0, 0.7f, 1, 0.1f, 2}}},
    {"textures/scenes/l3_conservatory.jpg",
     "Card table",
     "",
     {{"cards on its top", 0xF4F0E8, 0, 0, 1, 0.2f, 4}, {"red suits", 0xC83030, 0, 0, 1, 0.2f, 2}}},
    {"textures/scenes/l3_storeroom.jpg", "Wire rack", "", {{"wires on its boards", 0xD08840, 0, 0, 1, 1, 3}}},
    // The shed's cupboard opens on its shelves, not on a rug.
    {"textures/scenes/l2_shed_drawer.jpg",
     "",
     "rug",
     {{"the cupboard's dark back above its top shelf", 0x3F2C19, 0.4f, 0.27f, 0.2f, 0.15f, 1}}},
    // The lake's boathouse stands on its bank, not in the water.
    {"textures/bonus/lake.jpg",
     "Boathouse",
     "",
     {{"the grassy bank under it", 0x5E8A3E, 0, 0.97f, 1, 0.08f, 1}}},
    // The laboratory's bottle stands on the bench's top, not in the air above it.
    {"textures/scenes/laboratory.jpg",
     "",
     "",
     {{"a bottle on the bench", 0x3A8A3A, 0.38f, 0.47f, 0.045f, 0.06f, 1}}},
    // The observatory's stars shine in its window, none on its wall.
    {"textures/scenes/observatory.jpg", "", "star", {{"stars", 0xFFF0A0, 0.35f, 0.08f, 0.3f, 0.39f, 4}}},
    {"textures/scenes/l3_cellar_gallery.jpg",
     "",
     "painting",
     {{"the awning's stripes", kAwningRed, 0, 0.1f, 1, 0.1f, 6},
      {"the counter", kShelfWood, 0, 0.75f, 1, 0.1f, 1}}},
    {"textures/scenes/l3_study_lock_box.jpg",
     "",
     "chest",
     {{"the sockets' brass rings", kBrass, 0, 0.3f, 1, 0.4f, 6}, {"rivets", 0xC8C8D0, 0, 0.2f, 1, 0.5f, 4}}},
    {"textures/scenes/l3_study_sun_dial.jpg",
     "",
     "sun",
     {{"the gnomon", 0x3A3A40, 0.45f, 0.2f, 0.1f, 0.15f, 1},
      {"the hours' marks", 0x2A1E16, 0.05f, 0.75f, 0.9f, 0.07f, 13}}},
    {"textures/scenes/l3_cellar.jpg",
     "Shooting gallery",
     "door",
     {{"the awning's stripes", kAwningRed, 0, 0, 1, 0.25f, 3},
      {"targets", kAwningRed, 0.1f, 0.3f, 0.8f, 0.4f, 3}}},
    {"textures/scenes/l3_study.jpg", "Valves", "crank", {{"valve wheels", kKnobRed, 0, 0.1f, 1, 0.5f, 5}}},
    {"textures/scenes/l3_study.jpg",
     "Button panel",
     "cabinet",
     {{"rows of buttons", 0x3A2A22, 0.1f, 0.1f, 0.8f, 0.8f, 15}}},
    // The attic's clock hangs on its nail, casting no shadow on a floor under it.
    {"textures/scenes/l1_attic.jpg", "", "clock", {}},
    // The main menu's garden holds no long-case clock; the clockmaker's clock hangs on the cottage's
    // gable.
    {"textures/menu/main_menu.jpg",
     "",
     "grand_clock",
     {{"the clock's face on the gable", 0xF8F0DC, 0.44f, 0.37f, 0.1f, 0.1f, 1}}},
    // The table's and the safe's words ask to turn arrows and rings to dots: dots they show, no stars.
    {"textures/scenes/l3_table.jpg",
     "",
     "star",
     {{"a gold dot for each arrow", kStarGold, 0, 0, 1, 0.75f, 3}}},
    {"textures/scenes/l3_safe.jpg",
     "",
     "star",
     {{"red dots", 0xE05050, 0, 0, 1, 1, 2},
      {"green dots", 0x50C050, 0, 0, 1, 1, 2},
      {"blue dots", 0x5080E0, 0, 0, 1, 1, 2}}},
    // The guide's cards draw the oil can in the green the game shows it in.
    {"textures/hud/guide_page_170.png",
     "",
     "",
     {{"a green oil can", kOilGreen, 0.6f, 0.2f, 0.19f, 0.44f, 1}}},
    {"textures/hud/guide_page_171.png",
     "",
     "",
     {{"a green oil can", kOilGreen, 0.15f, 0.18f, 0.19f, 0.46f, 1}}},
    {"textures/hud/guide_page_172.png", "", "", {{"a green oil can", kOilGreen, 0.7f, 0.2f, 0.16f, 0.4f, 1}}},
    {"textures/hud/guide_page_187.png",
     "",
     "",
     {{"a green oil can", kOilGreen, 0.74f, 0.2f, 0.15f, 0.4f, 1}}},
    {"textures/hud/guide_page_220.png",
     "",
     "",
     {{"a green oil can", kOilGreen, 0.15f, 0.18f, 0.19f, 0.46f, 1}}},
    // A trophy: across its bowl, a handle on either side of it.
    {"textures/extras/room.jpg",
     "Achievements",
     "cup",
     {{"a bowl with a handle on either side", kTrophyGold, 0, 0.18f, 1, 0.18f, 3}}},
};

const mvtest::CDemoPictures::SScene* FindScene(const mvtest::CDemoPictures& pictures,
                                               const std::string& picture)
{
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == picture)
            return &scene;
    return nullptr;
}

const mvtest::CDemoPictures::SThing* FindThing(const mvtest::CDemoPictures::SScene& scene,
                                               const std::string& caption)
{
    for (const mvtest::CDemoPictures::SThing& thing : scene.things)
        if (thing.caption.text == caption)
            return &thing;
    return nullptr;
}

TEST(DemoRoomThings, EveryThingLooksLikeWhatItsCaptionNames)
{
    const mvtest::CDemoPictures pictures;
    for (const SThingLook& look : kThings)
    {
        const mvtest::CDemoPictures::SScene* scene = FindScene(pictures, look.picture);
        ASSERT_NE(scene, nullptr) << look.picture;
        mv::core::CRect box(0, 0, scene->size.x, scene->size.y);
        if (*look.caption)
        {
            const mvtest::CDemoPictures::SThing* thing = FindThing(*scene, look.caption);
            ASSERT_NE(thing, nullptr) << look.picture << " " << look.caption;
            EXPECT_NE(thing->shape, look.standIn) << look.caption << " in " << look.picture;
            box = thing->box;
        }
        else
            for (const mvtest::CDemoPictures::SThing& thing : scene->things)
                EXPECT_NE(thing.shape, look.standIn) << look.picture;
        // Below the skirting board that runs along the foot of the wall.
        constexpr float kSkirting = 6;
        if (look.onFloor)
            EXPECT_GT(float(box.y + box.height), scene->floorTop + kSkirting)
                << look.caption << " in " << look.picture << " hangs on the wall";
        ImageData image;
        ASSERT_TRUE(LoadBuiltPicture(look.picture, image)) << look.picture;
        for (const SPart& part : look.parts)
        {
            const mv::core::CRect area(box.x + int(part.u * float(box.width)),
                                       box.y + int(part.v * float(box.height)),
                                       int(part.w * float(box.width)), int(part.h * float(box.height)));
            EXPECT_GE(CountPatches(image, area, part.colour), part.least)
                << look.caption << " in " << look.picture << " lacks " << part.what;
        }
    }
}

// A face that a hand, a needle or a finger stop turns over shows no mark of its own in its middle, which
// would stand still there like a hand that does not move: down the middle the face is as light as
// beside it.
TEST(DemoRoomThings, AFaceUnderTurningHandsShowsNoStillHand)
{
    const std::pair<const char*, mv::core::CRect> faces[] = {
        {"textures/scenes/l3_study_wall_clock.jpg", {30, 140, 180, 180}},
        {"textures/scenes/l3_study_wall_clock.jpg", {230, 140, 180, 180}},
        {"textures/scenes/l3_study_wall_clock.jpg", {430, 140, 180, 180}},
        {"textures/l3/cellar/dial.png", {0, 0, 90, 90}},
        {"textures/scenes/l3_strongroom_phone.jpg", {110, 80, 340, 340}},
    };
    for (const auto& [picture, place] : faces)
    {
        const mv::core::CRect face = place;
        ImageData image;
        ASSERT_TRUE(LoadBuiltPicture(picture, image)) << picture;
        const auto brightness = [&](float u)
        {
            int sum = 0, count = 0;
            for (int y = face.y + face.height * 36 / 100; y < face.y + face.height * 64 / 100; ++y)
                for (int x = face.x + int(u * float(face.width));
                     x < face.x + int((u + 0.06f) * float(face.width)); ++x, ++count)
                    for (int shift : {16, 8, 0})
                        sum += int((Pixel(image, x, y) >> shift) & 0xFF);
            return sum / std::max(1, 3 * count);
        };
        EXPECT_LT(std::abs(brightness(0.47f) - brightness(0.37f)), 6)
            << "a still bar in the middle of the face at " << face.x << ", " << face.y << " in " << picture;
    }
}

// A board that names the lamps it holds shows lamps on it (each a shade over a bulb), not knobs or
// coins that stand in for them.
TEST(DemoRoomThings, EveryLampBoardHoldsLamps)
{
    const mvtest::CDemoPictures pictures;
    const std::regex namesLamps("(^|[^a-z])lamps?([^a-z]|$)", std::regex::icase);
    int boards = 0;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        for (const mvtest::CDemoPictures::SThing& board : scene.things)
        {
            if ((board.shape != "tile" && board.shape != "shelf") ||
                !std::regex_search(board.caption.text, namesLamps))
                continue;
            ++boards;
            int lamps = 0;
            for (const mvtest::CDemoPictures::SThing& thing : scene.things)
            {
                const mv::core::CRect& box = thing.box;
                if (&thing == &board || box.width == 0 || !board.box.Contains(box.x, box.y) ||
                    !board.box.Contains(box.x + box.width - 1, box.y + box.height - 1))
                    continue;
                EXPECT_EQ(thing.shape, "lamp") << "on \"" << board.caption.text << "\" in " << scene.path;
                ++lamps;
            }
            EXPECT_GT(lamps, 0) << "\"" << board.caption.text << "\" in " << scene.path << " holds no lamp";
        }
    EXPECT_GE(boards, 8) << "the workshop rooms' lamp boards";
}

// What hangs on a wall casts no shadow on a floor under it, which would show it standing out from the
// wall in the air: along the foot of its box the wall is as light as beside it.
TEST(DemoRoomThings, WhatHangsOnAWallCastsNoShadowUnderIt)
{
    const mvtest::CDemoPictures pictures;
    const std::pair<const char*, const char*> hung[] = {{"textures/scenes/l3_gear_loft.jpg", "Chessboard"}};
    for (const auto& [picture, caption] : hung)
    {
        const mvtest::CDemoPictures::SScene* scene = FindScene(pictures, picture);
        ASSERT_NE(scene, nullptr) << picture;
        const mvtest::CDemoPictures::SThing* thing = FindThing(*scene, caption);
        ASSERT_NE(thing, nullptr) << caption;
        ImageData image;
        ASSERT_TRUE(LoadBuiltPicture(picture, image)) << picture;
        const mv::core::CRect& box = thing->box;
        const auto brightness = [&](int left, int right)
        {
            int sum = 0, count = 0;
            for (int y = box.y + box.height * 96 / 100; y < box.y + box.height; ++y)
                for (int x = left; x < right; ++x, ++count)
                    for (int shift : {16, 8, 0})
                        sum += int((Pixel(image, x, y) >> shift) & 0xFF);
            return sum / std::max(1, 3 * count);
        };
        const int under = brightness(box.x + box.width * 3 / 10, box.x + box.width * 7 / 10);
        const int beside = brightness(std::max(0, box.x - 30), box.x - 5);
        EXPECT_GT(under, beside * 9 / 10) << caption << " in " << picture << " casts a shadow";
    }
}

// The surfaces a support offers to what is set down on it: the tops of its boards, as shares of its
// box's height from its top, and how thick each board is.
struct SSupport
{
    const char* shape;
    std::vector<float> tops;
    float thickness;
};

const SSupport kSupports[] = {
    {"shelf", {0.02f, 0.3f, 0.62f, 0.94f}, 0.05f},
    {"ledge", {0.0f}, 0.35f},
    {"table", {0.2f}, 0.12f},
    {"workbench", {0.3f}, 0.14f},
    {"crate", {0.05f}, 0.05f},
    {"barrel", {0.04f}, 0.1f},
    {"chest", {0.15f}, 0.25f},
};

// Whether something whose lowest point is `foot` (its middle across) rests: on the floor, below the
// skirting board along the foot of the wall, or on a surface of a support painted there.
bool Rests(const mvtest::CDemoPictures::SScene& scene, float x, float foot)
{
    constexpr float kSkirting = 6, kAbove = 6, kBelow = 8;
    if (foot > scene.floorTop + kSkirting)
        return true;
    for (const mvtest::CDemoPictures::SThing& thing : scene.things)
        for (const SSupport& support : kSupports)
        {
            const mv::core::CRect& box = thing.box;
            if (thing.shape != support.shape || x < float(box.x) || x > float(box.x + box.width))
                continue;
            for (float top : support.tops)
            {
                const float surface = float(box.y) + top * float(box.height);
                if (foot >= surface - kAbove &&
                    foot <= surface + support.thickness * float(box.height) + kBelow)
                    return true;
            }
        }
    return false;
}

// The share of a picture's height from its top down to the foot of what it shows: its lowest row that
// is not clear.
float FootShare(const ImageData& picture)
{
    for (int y = int(picture.m_Height) - 1; y >= 0; --y)
        for (int x = 0; x < int(picture.m_Width); ++x)
            if ((Pixel(picture, x, y) >> 24) >= 128)
                return float(y + 1) / float(picture.m_Height);
    return 0;
}

// The quest's object "x y" attribute as two numbers.
std::pair<float, float> ReadPair(const std::string& text)
{
    std::istringstream stream(text);
    float x = 0, y = 0;
    stream >> x >> y;
    return {x, y};
}

// In the searches of the attic, the shed (and its cupboard) and the boathouse and in the laboratory
// nothing floats on the bare wall: what is painted there stands on the floor or on a shelf, a table,
// a crate, a barrel or a chest; so do the shed's and the boathouse's finds the quest lays over it, the
// cupboard's padlock and the ring it leaves, and every symbol of the collection wherever it lies. The
// windows, pictures, charts, wall clocks, the wall's shelves and the rugs are what hangs on a wall or lies on
// the floor of its own.
TEST(DemoRoomThings, NothingSetDownInTheSearchesFloatsOnTheWall)
{
    const mvtest::CDemoPictures pictures;
    const std::set<std::string> searched = {
        "textures/scenes/l2_shed.jpg", "textures/scenes/l2_shed_drawer.jpg", "textures/bonus/boathouse.jpg"};
    const std::set<std::string> checked = {"textures/scenes/l1_attic.jpg", "textures/scenes/l2_shed.jpg",
                                           "textures/scenes/l2_shed_drawer.jpg",
                                           "textures/bonus/boathouse.jpg", "textures/scenes/laboratory.jpg"};
    const std::set<std::string> hung = {"window", "painting", "map", "wall_clock", "shelf", "ledge", "rug"};
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (checked.contains(scene.path))
            for (const mvtest::CDemoPictures::SThing& thing : scene.things)
                if (!hung.contains(thing.shape))
                    EXPECT_TRUE(Rests(scene, float(thing.box.x) + float(thing.box.width) / 2,
                                      float(thing.box.y + thing.box.height)))
                        << scene.path << " paints a " << thing.shape << " at " << thing.box.x << ", "
                        << thing.box.y << " in the air";

    // The boathouse's star lies flat on the chart pinned to the wall.
    const std::set<std::string> pinned = {"hog3_star"};
    mv::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlText(mvtest::ReadSourceFile("demo/game/properties/quest.xml")));
    int laid = 0;
    const mv::core::SettingsGroupPtr root = quest.GetFirstChildOrEmpty();
    for (mv::core::SettingsGroupPtr content = root->GetFirstChild(); content;
         content = content->GetNextSibling())
    {
        const mv::core::SettingsGroupPtr objects = content->FindChild("objects");
        if (!objects)
            continue;
        const mvtest::CDemoPictures::SScene* scene = nullptr;
        for (mv::core::SettingsGroupPtr object = objects->GetFirstChild(); object;
             object = object->GetNextSibling())
            if (const auto* found = FindScene(pictures, pictures.PathOf(object->GetAttribute("image_id"))))
                scene = found;
        if (!scene)
            continue;
        for (mv::core::SettingsGroupPtr object = objects->GetFirstChild(); object;
             object = object->GetNextSibling())
        {
            const std::string id = object->GetAttribute("id");
            const bool find = (id.starts_with("hog") || id == "drawer_lock") &&
                              searched.contains(scene->path) && !pinned.contains(id);
            if (object->GetName() != "image" || !(find || id == "symbol"))
                continue;
            ImageData image;
            ASSERT_TRUE(LoadBuiltPicture(pictures.PathOf(object->GetAttribute("image_id")), image)) << id;
            const auto [x, y] = ReadPair(object->GetAttribute("offset"));
            const float height = ReadPair(object->GetAttribute("size")).second;
            EXPECT_TRUE(Rests(*scene, x, y - height / 2 + FootShare(image) * height))
                << id << " hangs in the air at " << x << ", " << y << " in " << scene->path;
            ++laid;
        }
    }
    EXPECT_GE(laid, 21) << "the shed's and the boathouse's finds and the symbols on the story's way";
}

// The cups page shows each cup's picture where its clip puts it (a square centred on the screen's
// middle); a shelf's board lies right under the foot of each.
TEST(DemoRoomThings, EveryAchievementCupStandsOnAShelf)
{
    ImageData page;
    ASSERT_TRUE(LoadBuiltPicture("textures/extras/cups.jpg", page));
    static const std::regex kPlace("py=\"(-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)");
    for (int cup = 1; cup <= 8; ++cup)
    {
        const std::string clip =
            mvtest::ReadSourceFile("demo/game/clips/frontend.extras_cup_" + std::to_string(cup) + ".xml");
        std::smatch place;
        ASSERT_TRUE(std::regex_search(clip, place, kPlace)) << "cup " << cup;
        const int left = std::stoi(place[1]) + 683, right = std::stoi(place[3]) + 683;
        const int bottom = std::stoi(place[6]) + 384;
        int wood = 0;
        for (int x = left + (right - left) / 3; x < right - (right - left) / 3; ++x)
            wood += IsNear(Pixel(page, x, bottom + 6), kShelfWood) ? 1 : 0;
        EXPECT_GT(wood, (right - left) / 4) << "cup " << cup << " stands on no board at " << bottom;
    }

    // The cup itself: a trophy with a handle on either side of its bowl, its foot on the bottom of its
    // picture.
    ImageData cup;
    ASSERT_TRUE(LoadBuiltPicture("textures/extras/cup.png", cup));
    const int size = int(cup.m_Width);
    int lowest = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((Pixel(cup, x, y) >> 24) >= 128)
                lowest = y;
    EXPECT_GE(lowest, size - 3) << "the cup's foot";
    EXPECT_GE(CountPatches(cup, mv::core::CRect(0, size * 18 / 100, size, size * 18 / 100), kTrophyGold), 3)
        << "a bowl with a handle on either side";
}

} // namespace
