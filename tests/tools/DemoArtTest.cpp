// The painters and the synthesizer behind the demo game's pictures and sounds.
#include "core/Rect.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "tools/lib/Canvas.h"
#include "tools/lib/PictureBook.h"
#include "tools/lib/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mvtools::CCanvas;

constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

uint32_t At(const CCanvas& canvas, uint32_t x, uint32_t y)
{
    return canvas.GetPixels()[size_t(y) * canvas.GetWidth() + x];
}

std::unique_ptr<CCanvas> PaintElement(const std::string& xml)
{
    mv::core::CSettings document;
    EXPECT_TRUE(document.LoadXmlText("<?xml version=\"1.0\"?>\n" + xml + "\n"));
    mvtools::CPictureBook book(kCaptionFont);
    std::unique_ptr<CCanvas> canvas;
    if (!book.Paint(*document.GetFirstChildOrEmpty(), canvas))
        canvas.reset();
    return canvas;
}

TEST(DemoArt, RectangleCoversItsInsideAndBlendsItsEdges)
{
    CCanvas canvas(20, 10, 0xFF000000);
    canvas.FillRect(2, 2, 10.5f, 4, 0xFFFFFFFF);
    EXPECT_EQ(At(canvas, 5, 3), 0xFFFFFFFFu);
    EXPECT_EQ(At(canvas, 1, 3), 0xFF000000u);
    // Half of column 12 is covered: a mid grey.
    const uint32_t edge = At(canvas, 12, 3) & 0xFF;
    EXPECT_NEAR(int(edge), 128, 2);
}

TEST(DemoArt, ItemIsAShapeOnClearGroundWithItsCaptionBelow)
{
    const auto item = PaintElement("<item size=\"96\" shape=\"key\" colour=\"#E0B040\" label=\"Key\"/>");
    ASSERT_TRUE(item);
    EXPECT_EQ(At(*item, 0, 0) >> 24, 0u);
    EXPECT_EQ(At(*item, 95, 0) >> 24, 0u);
    int opaqueInShape = 0;
    int captionInk = 0;
    for (uint32_t y = 0; y < 96; ++y)
    {
        for (uint32_t x = 0; x < 96; ++x)
        {
            const uint32_t pixel = At(*item, x, y);
            if (y < 70 && (pixel >> 24) == 255)
                ++opaqueInShape;
            // The caption's cream letters.
            if (y >= 70 && (pixel >> 24) == 255 && (pixel & 0xFF) > 180)
                ++captionInk;
        }
    }
    EXPECT_GT(opaqueInShape, 500);
    EXPECT_GT(captionInk, 20);
}

// A thin shape leaves clear gaps about its middle, where the game's hit test would miss it; a faint
// backing disc fills them, and the corners stay clear.
TEST(DemoArt, ABackingDiscMakesAThinShapesMiddleHittable)
{
    const auto bare = PaintElement("<item size=\"96\" shape=\"crank\" colour=\"#A0A0A8\"/>");
    const auto backed =
        PaintElement("<item size=\"96\" shape=\"crank\" colour=\"#A0A0A8\" backing=\"#18000000\"/>");
    ASSERT_TRUE(bare);
    ASSERT_TRUE(backed);
    // Up and left of the middle, beside the crank's shaft.
    EXPECT_EQ(At(*bare, 34, 34) >> 24, 0u);
    EXPECT_GT(At(*backed, 34, 34) >> 24, 0u);
    EXPECT_EQ(At(*backed, 0, 0) >> 24, 0u);
    EXPECT_EQ(At(*backed, 95, 95) >> 24, 0u);
}

TEST(DemoArt, SceneIsOpaqueAndUnknownShapesAreRefused)
{
    const auto scene =
        PaintElement("<scene width=\"320\" height=\"200\" style=\"indoor\" title=\"Hall\">"
                     "<thing shape=\"cabinet\" x=\"10\" y=\"10\" w=\"60\" h=\"120\"/></scene>");
    ASSERT_TRUE(scene);
    for (uint32_t y = 0; y < 200; y += 20)
    {
        for (uint32_t x = 0; x < 320; x += 20)
            EXPECT_EQ(At(*scene, x, y) >> 24, 255u);
    }
    EXPECT_FALSE(PaintElement("<item size=\"32\" shape=\"unicorn\"/>"));
    EXPECT_FALSE(PaintElement("<item size=\"0\" shape=\"key\"/>"));
    EXPECT_FALSE(PaintElement("<hologram size=\"32\" shape=\"key\"/>"));
}

// A scene's title runs along the top's middle, or where "title_right" and "title_top" place it: its
// cream letters lie there and nowhere else.
TEST(DemoArt, ASceneTitleLiesWhereItsPlaceSays)
{
    const struct
    {
        const char* place;
        mv::core::CRect inside;
    } cases[] = {
        {"", mv::core::CRect(150, 8, 100, 30)},
        {"title_right=\"390\" title_top=\"100\" title_size=\"20\"", mv::core::CRect(330, 100, 61, 26)}};
    for (const auto& c : cases)
    {
        const auto scene =
            PaintElement("<scene width=\"400\" height=\"200\" style=\"indoor\" upper=\"#202020\" "
                         "lower=\"#202020\" title=\"Hall\" " +
                         std::string(c.place) + "/>");
        ASSERT_TRUE(scene);
        int inked = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (((At(*scene, uint32_t(x), uint32_t(y)) >> 16) & 0xFF) > 200)
                {
                    const mv::core::CRect& in = c.inside;
                    const bool within = x >= in.x && x < in.x + in.width && y >= in.y && y < in.y + in.height;
                    ++(within ? inked : outside);
                }
        EXPECT_GT(inked, 40) << c.place;
        EXPECT_EQ(outside, 0) << c.place;
    }
}

TEST(DemoArt, ClearSceneIsOnlyItsThingsOnATransparentGround)
{
    const auto scene =
        PaintElement("<scene width=\"200\" height=\"300\" style=\"clear\" title=\"Bonus\">"
                     "<thing shape=\"chest\" x=\"50\" y=\"150\" w=\"100\" h=\"100\"/></scene>");
    ASSERT_TRUE(scene);
    // No backdrop and no title: the top stays clear; the chest is solid.
    for (uint32_t x = 0; x < 200; x += 10)
        EXPECT_EQ(At(*scene, x, 20) >> 24, 0u);
    EXPECT_EQ(At(*scene, 10, 290) >> 24, 0u);
    EXPECT_EQ(At(*scene, 100, 220) >> 24, 255u);
}

TEST(DemoArt, ButtonHoldsOneFramePerStateSideBySide)
{
    const auto button = PaintElement("<button width=\"400\" height=\"50\" frames=\"4\" colour=\"#8A5A2E\"/>");
    ASSERT_TRUE(button);
    // Frame centres: normal, over (lighter), pressed (darker), disabled.
    const uint32_t normal = At(*button, 50, 40) & 0xFF;
    const uint32_t over = At(*button, 150, 40) & 0xFF;
    const uint32_t pressed = At(*button, 250, 40) & 0xFF;
    EXPECT_GT(over, normal);
    EXPECT_LT(pressed, normal);
    // Each frame is a board of its own: solid at its top middle, clear at the corners between.
    EXPECT_EQ(At(*button, 50, 3) >> 24, 255u);
    EXPECT_EQ(At(*button, 100, 0) >> 24, 0u);
}

// A board's light upper bar lies on the rows asked for, where a press on it is taken.
TEST(DemoArt, APanelsSheenLiesOnTheRowsAskedFor)
{
    const auto panel =
        PaintElement("<panel width=\"200\" height=\"150\" colour=\"#FF3A2A1A\" edge=\"#FF8A5A2A\" "
                     "radius=\"20\" sheen_top=\"7\" sheen_height=\"22\"/>");
    ASSERT_TRUE(panel);
    const uint32_t plain = At(*panel, 100, 100);
    for (uint32_t y : {8u, 18u, 28u})
        EXPECT_NE(At(*panel, 100, y), plain) << "the bar covers row " << y;
    for (uint32_t y : {31u, 40u, 54u})
        EXPECT_EQ(At(*panel, 100, y), plain) << "below the bar, row " << y;
}

TEST(DemoArt, ColoursAreReadWithAndWithoutAlpha)
{
    EXPECT_EQ(mvtools::CPictureBook::ParseColour("#102030", 0), 0xFF102030u);
    EXPECT_EQ(mvtools::CPictureBook::ParseColour("#80102030", 0), 0x80102030u);
    EXPECT_EQ(mvtools::CPictureBook::ParseColour("102030", 7), 7u);
    EXPECT_EQ(mvtools::CPictureBook::ParseColour("#10203G", 7), 7u);
}

TEST(DemoArt, NotesHaveTheirFrequencies)
{
    const struct
    {
        const char* name;
        double frequency;
    } cases[] = {{"A4", 440.0},    {"A3", 220.0}, {"C4", 261.626}, {"F#3", 184.997},
                 {"Bb4", 466.164}, {"-", 0.0},    {"H2", 0.0},     {"C", 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(mvtools::CSoundSynth::NoteFrequency(c.name), c.frequency, 0.01) << c.name;
}

TEST(DemoArt, MelodyLastsItsBeatsAndRefusesBadNotes)
{
    const mvtools::CSoundSynth synth(8000);
    std::vector<float> samples;
    // Two beats at 60 per minute, then a second of ring-out.
    ASSERT_TRUE(synth.Melody("A4:1 -:1", 60, samples));
    EXPECT_EQ(samples.size(), 3u * 8000u);
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_FALSE(synth.Melody("A4", 60, samples));
    EXPECT_FALSE(synth.Melody("Q4:1", 60, samples));
    EXPECT_FALSE(synth.Melody("", 60, samples));
    EXPECT_FALSE(synth.Melody("A4:1", 0, samples));
}

TEST(DemoArt, AmbientWindLoopsWithoutAClick)
{
    const mvtools::CSoundSynth synth(8000);
    const std::vector<float> wind = synth.Wind(2.0);
    ASSERT_EQ(wind.size(), 16000u);
    EXPECT_NEAR(wind.front(), 0.0f, 0.01f);
    EXPECT_NEAR(wind.back(), 0.0f, 0.01f);
}

// The game draws a cursor centred on the pointer, so the demo's pointing arrow has its point in the
// middle of its picture: the arrow's tip is where a click lands.
TEST(DemoArt, ThePointerCursorPointsAtTheMiddleOfItsPicture)
{
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    mv::core::CSettings manifest;
    ASSERT_TRUE(manifest.LoadXml((std::string(source) + "/demo/art/pictures.xml").c_str()));
    mvtools::CPictureBook book(kCaptionFont);
    for (const char* path : {"textures/cursors/arrow.png"})
    {
        mv::core::SettingsGroupPtr cursor;
        for (mv::core::SettingsGroupPtr element = manifest.GetFirstChildOrEmpty()->GetFirstChild();
             element && !cursor; element = element->GetNextSibling())
            if (element->GetAttribute("path") == path)
                cursor = element;
        ASSERT_NE(cursor, nullptr) << path;
        std::unique_ptr<CCanvas> canvas;
        ASSERT_TRUE(book.Paint(*cursor, canvas)) << path;
        // The first inked pixel, row by row from the top, is the tip.
        const uint32_t w = canvas->GetWidth(), h = canvas->GetHeight();
        int tipX = -1, tipY = -1;
        for (uint32_t y = 0; y < h && tipY < 0; ++y)
            for (uint32_t x = 0; x < w && tipY < 0; ++x)
                if ((At(*canvas, x, y) >> 24) > 128)
                {
                    tipX = int(x);
                    tipY = int(y);
                }
        EXPECT_NEAR(tipX, int(w / 2), 3) << path;
        EXPECT_NEAR(tipY, int(h / 2), 3) << path;
    }
}

} // namespace
