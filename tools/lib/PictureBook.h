#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mv::core
{
class CSettingsGroup;
}

namespace mvtools
{

class CCanvas;
class CLabelPainter;

// Paints the pictures a manifest describes and writes them (PNG or JPEG by their extension)
// below an output folder. Manifest elements:
//   scene:  a backdrop ("outdoor" or "indoor" style) with "thing" children, each a named shape in
//           a box with an optional caption (under it, or at "label_y"; "label_size" pixels high,
//           20 by default), and the scene's title along the top: centred, or ending at
//           "title_right", its line's top 8 pixels down or at "title_top", "title_size" pixels high
//           (a 24th of the height, 18 at least, by default);
//           the "clear" style paints only the things, on a transparent ground; a scroll
//           whose caption starts on it is a note: its caption is written on its paper, wrapped to
//           the paper's width between the rolls and made smaller until it fits the paper; a scroll
//           with words on it (its note, or a caption that starts on it) is painted without its rules;
//   item:   a shape on a transparent square with its caption underneath (when it has one), over
//           a faint disc of the "backing" colour when given;
//   panel:  a framed, rounded board, optionally with a caption; sheen="false" leaves out the light
//           band on its upper part ("sheen_top" and "sheen_height" place it, in pixels), pages="2"
//           folds it into the two pages of an open book;
//   button: "frames" boards side by side (normal, over, pressed, disabled) with one caption;
//   icon:   a shape on a round badge, "frames" times side by side with growing highlight;
//   cursor: a shape on a transparent square without caption; with "point_x" and "point_y" (where
//           the shape's point lies in its box, 0 to 1) the shape fills half the square and its point
//           lies on the square's centre, where the game puts the pointer.
// Colours are written "#RRGGBB" or "#AARRGGBB".
class CPictureBook
{
public:
    explicit CPictureBook(const std::string& captionFont);
    ~CPictureBook();

    // Paints every picture of the manifest file into `outFolder`; false (with a line on stderr)
    // at the first picture that cannot be made.
    bool MakeAll(const std::string& manifestPath, const std::string& outFolder);
    // Paints one manifest element.
    bool Paint(const mv::core::CSettingsGroup& element, std::unique_ptr<CCanvas>& canvas);

    static uint32_t ParseColour(const std::string& text, uint32_t fallback);

    // A line of a note as it is painted: its text, its pixel size, and the top of its line.
    struct SNoteLine
    {
        std::string text;
        int pixelSize = 0;
        float top = 0;
    };
    // The paper of a scroll painted in the box (x, y, w, h) lies between x + w * kPaperLeft and
    // x + w * (1 - kPaperLeft), and between y + h * kPaperTop and y + h * (1 - kPaperTop).
    static constexpr float kPaperLeft = 0.24f;
    static constexpr float kPaperTop = 0.2f;
    // The lines of a note written from `top` on the paper of a scroll `width` x `bottom - top` wide
    // and high below that line: words wrapped to the width, at `pixelSize` or the largest smaller size
    // (down to 9) at which they fit the width and the height.
    std::vector<SNoteLine> NoteLines(const std::string& text, int pixelSize, float width, float top,
                                     float bottom);
    // A scene's title as it is painted on its picture of the given size: its text (empty when it has
    // none), its pixel size, and the middle and the top of its line.
    struct STitle
    {
        std::string text;
        int pixelSize = 0;
        float centreX = 0;
        float top = 0;
    };
    STitle TitleOf(const mv::core::CSettingsGroup& scene, float width, float height);

private:
    bool PaintScene(const mv::core::CSettingsGroup& element, CCanvas& canvas);
    bool PaintItem(const mv::core::CSettingsGroup& element, CCanvas& canvas);
    void PaintPanel(const mv::core::CSettingsGroup& element, CCanvas& canvas);
    void PaintButton(const mv::core::CSettingsGroup& element, CCanvas& canvas);
    bool PaintIcon(const mv::core::CSettingsGroup& element, CCanvas& canvas);
    bool PaintThings(const mv::core::CSettingsGroup& element, CCanvas& canvas);
    // The largest size up to `pixelSize` at which the text fits the width.
    int FitCaption(const std::string& text, int pixelSize, float width);
    void Caption(CCanvas& canvas, const std::string& text, int pixelSize, float centreX, float top);

    std::unique_ptr<CLabelPainter> m_Labels;
};

} // namespace mvtools
