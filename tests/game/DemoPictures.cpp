/*
 * Reads the demo's picture manifests and its resource list from the source tree and works out
 * where the build paints each caption, so tests can check painted words against pictures and live
 * scenes. The constructor reads every .xml in demo/art and demo/art/rooms through ReadManifest,
 * which turns scene elements into SScene values via ReadScene and records item shapes and each
 * picture's lines; it then maps image ids to paths from resources.xml. CaptionBox measures a
 * caption with the label painter, WordsOf gathers a picture's boxes, WordsInScene scales them onto
 * image objects in a scene, and WordsShown carries them into a view. Lookups of unknown keys give
 * empty values.
 */
#include "tests/game/DemoPictures.h"

#include "core/PointF.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "core/TextConversion.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "tools/lib/LabelPainter.h"
#include "tools/lib/PictureBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mvtest
{

namespace
{

// When MV_TEST_SOURCE_DIR is unset a test failure is recorded and the current directory is used,
// so later reads may come back empty.
std::filesystem::path SourceRoot()
{
    const char* source = std::getenv("MV_TEST_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return source ? source : ".";
}

// The font the demo's build paints its captions with.
constexpr char kCaptionFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A painted line is this many times its pixel size tall, from the top of its tallest letters to the
// bottom of its lowest.
constexpr float kLineHeight = 1.2f;

// An absent or empty attribute gives the fallback, while text that is not a number gives 0 through
// atof.
float Number(const mv::core::CSettingsGroup& element, const char* name, float fallback)
{
    const std::string& text = element.GetAttribute(name);
    return text.empty() ? fallback : float(std::atof(text.c_str()));
}

} // namespace

// Opens the file relative to the source root in binary mode; a file that cannot be opened yields
// an empty string here rather than an error.
std::string ReadSourceFile(const std::string& relativePath)
{
    std::ifstream file(SourceRoot() / relativePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

CDemoPictures::CDemoPictures()
    : m_Painter(std::make_unique<mvtools::CLabelPainter>(kCaptionFont)),
      m_Book(std::make_unique<mvtools::CPictureBook>(kCaptionFont))
{
    const std::filesystem::path art = SourceRoot() / "demo/art";
    // Only these two folders are listed, not their subfolders; each path is stored relative to the
    // source root so ReadSourceFile can open it again.
    for (const std::filesystem::path& folder : {art, art / "rooms"})
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".xml")
                ReadManifest(std::filesystem::relative(entry.path(), SourceRoot()).string());

    mv::core::CSettings resources;
    EXPECT_TRUE(resources.LoadXmlText(ReadSourceFile("demo/game/properties/resources.xml")));
    const mv::core::SettingsGroupPtr root = resources.GetFirstChildOrEmpty();
    // Image elements are read two levels below the root; a repeated id keeps the path read last.
    for (mv::core::SettingsGroupPtr list = root->GetFirstChild(); list; list = list->GetNextSibling())
        for (mv::core::SettingsGroupPtr image = list->GetFirstChild(); image; image = image->GetNextSibling())
            if (image->GetName() == "image")
                m_Paths[image->GetAttribute("id")] = image->GetAttribute("path");
}

void CDemoPictures::ReadManifest(const std::string& file)
{
    mv::core::CSettings manifest;
    EXPECT_TRUE(manifest.LoadXmlText(ReadSourceFile(file))) << file;
    const mv::core::SettingsGroupPtr root = manifest.GetFirstChildOrEmpty();
    for (mv::core::SettingsGroupPtr picture = root->GetFirstChild(); picture;
         picture = picture->GetNextSibling())
    {
        // Only scene elements become scenes and only item elements record a shape, but every
        // top-level child, whatever its name, adds its lines below.
        if (picture->GetName() == "scene")
            m_Scenes.push_back(ReadScene(*picture));
        if (picture->GetName() == "item")
            m_ItemShapes[picture->GetAttribute("path")] = picture->GetAttribute("shape");
        // Children sharing a path share one list, appended in order; the title goes first even
        // when it is empty.
        std::vector<std::string>& lines = m_Lines[picture->GetAttribute("path")];
        lines.push_back(picture->GetAttribute("title"));
        for (mv::core::SettingsGroupPtr thing = picture->GetFirstChild(); thing;
             thing = thing->GetNextSibling())
            if (!thing->GetAttribute("label").empty())
                lines.push_back(thing->GetAttribute("label"));
    }
}

// A scene's things and where the build paints their captions: under each thing unless "label_y" puts
// it elsewhere, 20 pixels high unless "label_size" says otherwise; the title along the top, where the
// build places it.
CDemoPictures::SScene CDemoPictures::ReadScene(const mv::core::CSettingsGroup& picture)
{
    CDemoPictures::SScene scene;
    scene.path = picture.GetAttribute("path");
    // A missing width or height gives a zero size, which WordsInScene skips.
    scene.size = mv::core::CPoint(int(Number(picture, "width", 0)), int(Number(picture, "height", 0)));
    // The horizon is a fraction of the height: with the 0.6 default a picture 768 high has its
    // floor from 460.8 down.
    scene.floorTop = float(scene.size.y) * Number(picture, "horizon", 0.6f);
    // Pictures styled "clear" get no title, so their title keeps its default, empty text.
    if (picture.GetAttribute("style") != "clear")
    {
        const mvtools::CPictureBook::STitle title =
            m_Book->TitleOf(picture, float(scene.size.x), float(scene.size.y));
        scene.title = {title.text, title.pixelSize, title.centreX, title.top};
    }
    for (mv::core::SettingsGroupPtr thing = picture.GetFirstChild(); thing; thing = thing->GetNextSibling())
    {
        const float x = Number(*thing, "x", 0), y = Number(*thing, "y", 0);
        const float w = Number(*thing, "w", 0), h = Number(*thing, "h", 0);
        // With x 100, w 40, y 50, h 30 and no label settings the caption is centred at 120 with
        // its top at 82, 2 pixels under the thing.
        SThing painted{thing->GetAttribute("shape"),
                       mv::core::CRect(int(x), int(y), int(w), int(h)),
                       {thing->GetAttribute("label"), int(Number(*thing, "label_size", 20)), x + w / 2,
                        Number(*thing, "label_y", y + h + 2)}};
        const SCaption caption = painted.caption;
        // A scroll whose label starts within the scroll's own height is a note: its text is taken
        // off the scroll and laid out as separate lines on the paper instead.
        const bool note =
            painted.shape == "scroll" && !caption.text.empty() && caption.top >= y && caption.top < y + h;
        if (note)
            painted.caption.text.clear();
        scene.things.push_back(painted);
        if (!note)
            continue;
        const float paperLeft = mvtools::CPictureBook::kPaperLeft;
        // The lines wrap to the scroll's width less kPaperLeft on each side and stop at the
        // paper's bottom; each becomes a "line" thing with a zero-sized box at the caption's
        // centre.
        const float paperBottom = y + h * (1 - mvtools::CPictureBook::kPaperTop);
        for (const mvtools::CPictureBook::SNoteLine& line : m_Book->NoteLines(
                 caption.text, caption.pixelSize, w * (1 - 2 * paperLeft), caption.top, paperBottom))
            scene.things.push_back({"line",
                                    mv::core::CRect(int(caption.centreX), int(line.top), 0, 0),
                                    {line.text, line.pixelSize, caption.centreX, line.top}});
    }
    return scene;
}

CDemoPictures::~CDemoPictures() = default;

mv::core::CRect CDemoPictures::CaptionBox(const SCaption& caption) const
{
    // Height is the pixel size times 1.2 rounded up: size 20 gives 24. With centre 120 and width
    // 51 the left edge is floor(94.5), that is 94.
    const int width = m_Painter->Measure(mv::core::Utf8ToWide(caption.text), caption.pixelSize);
    return mv::core::CRect(int(std::floor(caption.centreX - float(width) / 2)), int(std::floor(caption.top)),
                           width, int(std::ceil(float(caption.pixelSize) * kLineHeight)));
}

std::vector<CDemoPictures::SWords> CDemoPictures::WordsOf(const SScene& picture) const
{
    std::vector<SWords> words;
    // Only the title's entry passes true as its third member.
    if (!picture.title.text.empty())
        words.push_back({picture.title.text, CaptionBox(picture.title), true});
    for (const SThing& thing : picture.things)
        if (!thing.caption.text.empty())
            words.push_back({thing.caption.text, CaptionBox(thing.caption)});
    return words;
}

const CDemoPictures::SScene* CDemoPictures::PictureOf(const qe::CImageObject& image) const
{
    // A picture is found by matching the surface's name against the manifest's path; an image
    // without texture or surface matches nothing.
    if (!image.GetTexture() || !image.GetTexture()->GetSurface())
        return nullptr;
    const std::string path = image.GetTexture()->GetSurface()->GetName();
    for (const SScene& scene : m_Scenes)
        if (scene.path == path)
            return &scene;
    return nullptr;
}

std::vector<CDemoPictures::SWords> CDemoPictures::WordsInScene(const qe::CScene& scene) const
{
    using mv::core::CPointF;
    std::vector<SWords> words;
    for (const qe::CSceneObject* object : scene.GetObjects())
    {
        const auto* image = dynamic_cast<const qe::CImageObject*>(object);
        const SScene* picture = image ? PictureOf(*image) : nullptr;
        if (!picture || picture->size.x <= 0 || picture->size.y <= 0)
            continue;
        const CPointF size = image->GetSize();
        // The image's position is its centre, so half its size is taken off to reach the top-left
        // corner.
        const CPointF origin = image->GetPosition() - size * 0.5f;
        const float scaleX = size.x / float(picture->size.x);
        const float scaleY = size.y / float(picture->size.y);
        for (SWords painted : WordsOf(*picture))
        {
            const mv::core::CRect& box = painted.box;
            // Left and top are floored and right and bottom ceiled so the box covers every partly
            // touched pixel: a picture 1000 wide shown 500 wide at origin 0 maps x 94, width 51 to
            // 47 through ceil(72.5), that is 73.
            const int left = int(std::floor(origin.x + float(box.x) * scaleX));
            const int top = int(std::floor(origin.y + float(box.y) * scaleY));
            const int right = int(std::ceil(origin.x + float(box.x + box.width) * scaleX));
            const int bottom = int(std::ceil(origin.y + float(box.y + box.height) * scaleY));
            painted.box = mv::core::CRect(left, top, right - left, bottom - top);
            words.push_back(painted);
        }
    }
    return words;
}

std::vector<CDemoPictures::SWords> CDemoPictures::WordsShown(const qe::CScene& scene,
                                                             const qe::CSceneView& view) const
{
    using mv::core::CPointF;
    std::vector<SWords> words = WordsInScene(scene);
    for (SWords& shown : words)
    {
        const mv::core::CRect& box = shown.box;
        const CPointF from = view.SceneToView(CPointF(float(box.x), float(box.y)));
        const CPointF to = view.SceneToView(CPointF(float(box.x + box.width), float(box.y + box.height)));
        // Both corners go through the view; the +1 counts the far corner's own pixel after
        // truncation.
        shown.box = mv::core::CRect(int(from.x), int(from.y), int(to.x - from.x) + 1, int(to.y - from.y) + 1);
    }
    return words;
}

std::vector<std::string> CDemoPictures::Lines(const std::string& path) const
{
    const auto found = m_Lines.find(path);
    // Returns a copy; an unknown path gives an empty list.
    return found == m_Lines.end() ? std::vector<std::string>{} : found->second;
}

std::string CDemoPictures::ItemShapeOf(const std::string& path) const
{
    const auto found = m_ItemShapes.find(path);
    return found == m_ItemShapes.end() ? std::string() : found->second;
}

std::string CDemoPictures::PathOf(const std::string& imageId) const
{
    const auto found = m_Paths.find(imageId);
    return found == m_Paths.end() ? std::string() : found->second;
}

} // namespace mvtest
