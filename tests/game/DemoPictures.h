#pragma once

#include "core/Point.h"
#include "core/Rect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mvtools
{
class CLabelPainter;
class CPictureBook;
} // namespace mvtools

namespace mv::core
{
class CSettingsGroup;
}

namespace qe
{
class CImageObject;
class CScene;
class CSceneView;
} // namespace qe

namespace mvtest
{

// The words the demo's build paints on its pictures, read from the manifests in demo/art that it
// paints them from: a picture's title, then the caption of each of its things in their order.
// Pictures are named by their path in the game's data ("textures/scenes/l3_binoculars.jpg").
class CDemoPictures
{
public:
    // A caption as the build paints it: a line centred on `centreX`, its top at `top`.
    struct SCaption
    {
        std::string text;
        int pixelSize = 0;
        float centreX = 0;
        float top = 0;
    };
    // A thing of a scene: its shape in its box, and its caption (no text when it has none). A note's
    // caption, wrapped on its scroll, follows the scroll as things of shape "line", one a line.
    struct SThing
    {
        std::string shape;
        mv::core::CRect box;
        SCaption caption;
    };
    // A scene picture: its size, where its floor meets its wall (in its pixels), its title along its
    // top (no text when it has none) and its things.
    struct SScene
    {
        std::string path;
        mv::core::CPoint size;
        float floorTop = 0;
        SCaption title;
        std::vector<SThing> things;
    };

    // A line of words painted on a picture and where it lies: in the picture's pixels, in a scene's
    // units, or on the screen.
    struct SWords
    {
        std::string text;
        mv::core::CRect box;
        // The picture's title.
        bool title = false;
    };

    // Reads every manifest of the source tree, and the image names of the demo's resource list.
    CDemoPictures();
    ~CDemoPictures();

    // The lines painted on the picture, its title first (empty when it has none); no lines for a
    // picture the manifests do not paint.
    std::vector<std::string> Lines(const std::string& path) const;
    // The path of the picture a quest image names ("l3_binoculars_bg"); empty when it names none.
    std::string PathOf(const std::string& imageId) const;
    // The shape an item picture ("textures/hog/cup.png") is painted as; empty for any other picture.
    std::string ItemShapeOf(const std::string& path) const;
    // Every scene picture of the manifests, in their order.
    const std::vector<SScene>& Scenes() const { return m_Scenes; }
    // Where a caption's letters lie, measured with the font the build paints them with.
    mv::core::CRect CaptionBox(const SCaption& caption) const;
    // The title and the things' captions painted on a scene picture, in its pixels.
    std::vector<SWords> WordsOf(const SScene& picture) const;
    // The scene picture of the manifests that an image object of the game shows; null for any other.
    const SScene* PictureOf(const qe::CImageObject& image) const;
    // The words painted on the pictures that a scene of the game shows, in the scene's units; and where
    // `view` shows them on the screen.
    std::vector<SWords> WordsInScene(const qe::CScene& scene) const;
    std::vector<SWords> WordsShown(const qe::CScene& scene, const qe::CSceneView& view) const;

private:
    void ReadManifest(const std::string& file);
    SScene ReadScene(const mv::core::CSettingsGroup& picture);

    std::map<std::string, std::vector<std::string>> m_Lines;
    std::map<std::string, std::string> m_Paths;
    std::map<std::string, std::string> m_ItemShapes;
    std::vector<SScene> m_Scenes;
    std::unique_ptr<mvtools::CLabelPainter> m_Painter;
    std::unique_ptr<mvtools::CPictureBook> m_Book;
};

// The demo's data file (relative to the source tree's root) as text; empty when it cannot be read.
std::string ReadSourceFile(const std::string& relativePath);

} // namespace mvtest
