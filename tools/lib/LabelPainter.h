#pragma once

#include <map>
#include <memory>
#include <string>

namespace mvtools
{

class CCanvas;
struct FontMakerResult;

// Writes short captions onto pictures with a TrueType font, each letter ringed by a dark outline
// so that the caption reads on any background.
class CLabelPainter
{
public:
    explicit CLabelPainter(std::string fontPath);
    ~CLabelPainter();

    // Width in pixels of the text at the pixel size.
    int Measure(const std::u16string& text, int pixelSize);
    // How far the outline reaches beyond the letters of a caption of the pixel size.
    static int OutlineWidth(int pixelSize) { return pixelSize >= 24 ? 2 : 1; }
    // Draws the text centred on `centreX` with its line's top at `top`; false when the font
    // cannot be rendered.
    bool Draw(CCanvas& canvas, const std::u16string& text, int pixelSize, float centreX, float top,
              uint32_t colour, uint32_t outline);

private:
    const FontMakerResult* GetFont(int pixelSize);
    void DrawGlyphs(CCanvas& canvas, const FontMakerResult& font, const std::u16string& text, float x,
                    float top, uint32_t colour, int offsetX, int offsetY);

    std::string m_FontPath;
    std::map<int, std::unique_ptr<FontMakerResult>> m_Fonts;
};

} // namespace mvtools
