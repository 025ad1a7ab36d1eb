// The demo's notes and labels as its build paints them: each line written on a scroll lies on the
// scroll's paper, clear of its two rolls, in every picture of the manifests; a switch's label lies on
// the switch.

#include "tests/game/DemoPictures.h"

#include "core/TextConversion.h"
#include "tools/lib/LabelPainter.h"
#include "tools/lib/PictureBook.h"
#include "tools/lib/ShapePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace
{

using mv::core::CRect;

// The paper of a scroll painted in `box`: between its rolls and the ink rings around them, and
// between its top and bottom edges.
CRect PaperOf(const CRect& box)
{
    const float ink = mvtools::CShapePainter::kInkRing * float(std::min(box.width, box.height));
    const float side = mvtools::CPictureBook::kPaperLeft * float(box.width) + ink;
    const float edge = mvtools::CPictureBook::kPaperTop * float(box.height);
    const float left = float(box.x) + side;
    const float right = float(box.x + box.width) - side;
    const float top = float(box.y) + edge;
    const float bottom = float(box.y + box.height) - edge;
    return CRect(int(left), int(top), int(right - left), int(bottom - top));
}

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Where a line's paint lies across the paper: its letters and the outline around them.
CRect Painted(const CRect& letters, int pixelSize)
{
    const int outline = mvtools::CLabelPainter::OutlineWidth(pixelSize);
    return CRect(letters.x - outline, letters.y, letters.width + 2 * outline, letters.height);
}

// A line belongs to a note when it starts on the scroll: its middle at its top lies in the scroll's box.
bool StartsOn(const mvtest::CDemoPictures::SCaption& caption, const CRect& box)
{
    return caption.centreX >= float(box.x) && caption.centreX <= float(box.x + box.width) &&
           caption.top >= float(box.y) && caption.top < float(box.y + box.height);
}

TEST(DemoNotes, EveryLineOfANoteLiesOnItsScrollsPaper)
{
    const mvtest::CDemoPictures pictures;
    int lines = 0;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        for (const mvtest::CDemoPictures::SThing& scroll : scene.things)
        {
            if (scroll.shape != "scroll")
                continue;
            const CRect paper = PaperOf(scroll.box);
            for (const mvtest::CDemoPictures::SThing& thing : scene.things)
            {
                if (thing.caption.text.empty() || !StartsOn(thing.caption, scroll.box))
                    continue;
                ++lines;
                const CRect line = Painted(pictures.CaptionBox(thing.caption), thing.caption.pixelSize);
                EXPECT_TRUE(Inside(line, paper))
                    << scene.path << ": \"" << thing.caption.text << "\" at " << line.x << "," << line.y
                    << " " << line.width << "x" << line.height << " on paper " << paper.x << "," << paper.y
                    << " " << paper.width << "x" << paper.height;
            }
        }
    EXPECT_GT(lines, 40);
}

// Every word the build paints on a scene picture (its title, its things' captions and its notes'
// lines) lies whole on the picture, none of its letters or outline cut off at the picture's edge.
TEST(DemoNotes, EveryCaptionLiesWholeOnItsPicture)
{
    const mvtest::CDemoPictures pictures;
    int captions = 0;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
    {
        const CRect picture(0, 0, scene.size.x, scene.size.y);
        std::vector<mvtest::CDemoPictures::SCaption> painted;
        if (!scene.title.text.empty())
            painted.push_back(scene.title);
        for (const mvtest::CDemoPictures::SThing& thing : scene.things)
            if (!thing.caption.text.empty())
                painted.push_back(thing.caption);
        for (const mvtest::CDemoPictures::SCaption& caption : painted)
        {
            ++captions;
            const CRect line = Painted(pictures.CaptionBox(caption), caption.pixelSize);
            EXPECT_TRUE(Inside(line, picture)) << scene.path << ": \"" << caption.text << "\" at " << line.x
                                               << "," << line.y << " " << line.width << "x" << line.height
                                               << " on a picture " << scene.size.x << "x" << scene.size.y;
        }
    }
    EXPECT_GT(captions, 400);
}

} // namespace

// The switch box's switches read "1 UP" or "1 DOWN": each caption lies on its switch, inside the
// switch's border.
TEST(DemoNotes, EverySwitchsCaptionLiesOnItsSwitch)
{
    const std::string manifest = mvtest::ReadSourceFile("demo/art/rooms/l3_music_room_pictures.xml");
    const std::regex panel(
        "<panel path=\"textures/l3/music_room/switch_[a-z]+_[0-9].png\" width=\"([0-9]+)\"[^>]*"
        "label=\"([^\"]+)\" label_size=\"([0-9]+)\"");
    mvtools::CLabelPainter painter("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // Inside the board's border, 6 wide.
    constexpr int kInset = 6;
    int switches = 0;
    for (std::sregex_iterator it(manifest.begin(), manifest.end(), panel), end; it != end; ++it)
    {
        ++switches;
        const int width = std::stoi((*it)[1]);
        const std::string caption = (*it)[2];
        EXPECT_LE(painter.Measure(mv::core::Utf8ToWide(caption), std::stoi((*it)[3])), width - 2 * kInset)
            << caption;
    }
    EXPECT_EQ(switches, 10);
}
