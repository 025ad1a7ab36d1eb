#pragma once

#include <map>
#include <string>
#include <vector>

namespace mvtest
{

// The words the demo's build paints on its pictures, read from the manifests in demo/art that it
// paints them from: a picture's title, then the caption of each of its things in their order.
// Pictures are named by their path in the game's data ("textures/scenes/l3_binoculars.jpg").
class CDemoPictures
{
public:
    // Reads every manifest of the source tree, and the image names of the demo's resource list.
    CDemoPictures();

    // The lines painted on the picture, its title first (empty when it has none); no lines for a
    // picture the manifests do not paint.
    std::vector<std::string> Lines(const std::string& path) const;
    // The path of the picture a quest image names ("l3_binoculars_bg"); empty when it names none.
    std::string PathOf(const std::string& imageId) const;

private:
    void ReadManifest(const std::string& file);

    std::map<std::string, std::vector<std::string>> m_Lines;
    std::map<std::string, std::string> m_Paths;
};

// The demo's data file (relative to the source tree's root) as text; empty when it cannot be read.
std::string ReadSourceFile(const std::string& relativePath);

} // namespace mvtest
