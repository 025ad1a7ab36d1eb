/*
 * Reads an XML manifest in which each child of the root describes one picture: the element's name
 * picks its kind and "path" names its output file. Paint sizes a CCanvas and dispatches by kind.
 * The painters draw shapes through CShapePainter and captions through a single CLabelPainter,
 * whose font cache lasts across all pictures. Each canvas is encoded as JPEG or PNG by the
 * extension of its path and written below the output folder. MakeAll stops at the first picture
 * that fails. Captions are fitted by lowering their pixel size, down to 9, until they fit.
 */
#include "tools/lib/PictureBook.h"

#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "core/TextConversion.h"
#include "tools/lib/Canvas.h"
#include "tools/lib/FileBytes.h"
#include "tools/lib/ImageEncoder.h"
#include "tools/lib/LabelPainter.h"
#include "tools/lib/ShapePainter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace mvtools
{

using mv::core::CSettingsGroup;
using mv::core::SettingsGroupPtr;

namespace
{

// Ink is opaque; the outline colour has alpha 0xE0, so a little of the ground shows through it.
constexpr uint32_t kCaptionInk = 0xFFFFF6DC;
constexpr uint32_t kCaptionOutline = 0xE0201008;
// A note's lines follow one another this many times their pixel size apart; no note is written
// smaller than this.
constexpr float kNoteLineHeight = 1.2f;
// NoteLines and FitCaption stop shrinking at this size even when the text still does not fit.
constexpr int kSmallestNoteSize = 9;

// Splits on single spaces. A run of spaces produces no empty word, so "a  b" gives {"a", "b"}.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t start = 0; start < text.size();)
    {
        // find returns npos for the last word; min turns that into the end of the text.
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Case-sensitive, so a path ending ".JPG" is encoded as PNG.
bool EndsWith(const std::string& text, const char* tail)
{
    const std::string suffix = tail;
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only a missing or empty attribute gives the fallback. Text atof cannot read, such as "wide",
// gives 0.
float Number(const CSettingsGroup& element, const char* name, float fallback)
{
    const std::string& text = element.GetAttribute(name);
    return text.empty() ? fallback : float(std::atof(text.c_str()));
}

uint32_t ColourOf(const CSettingsGroup& element, const char* name, uint32_t fallback)
{
    return CPictureBook::ParseColour(element.GetAttribute(name), fallback);
}

// Either coordinate alone is enough; the missing one then defaults to 0 in PointedBox.
bool HasPoint(const CSettingsGroup& element)
{
    return !element.GetAttribute("point_x").empty() || !element.GetAttribute("point_y").empty();
}

// The game draws a cursor centred on the pointer: a shape whose point lies at ("point_x", "point_y")
// of its box (0 to 1) is painted in half the picture's size, placed so that its point falls on the
// picture's centre.
SShapeBox PointedBox(const CSettingsGroup& element, float w, float h)
{
    // For a 64x64 cursor with point_x 0.5, the box starts at x = 32 * 0.5 = 16 and is 32 wide, so
    // its point lies at 16 + 16 = 32, the centre.
    return {w / 2 * (1 - Number(element, "point_x", 0)), h / 2 * (1 - Number(element, "point_y", 0)), w / 2,
            h / 2};
}

// Missing coordinates are 0, so a thing without "w" or "h" has an empty box.
SShapeBox BoxOf(const CSettingsGroup& thing)
{
    return {Number(thing, "x", 0), Number(thing, "y", 0), Number(thing, "w", 0), Number(thing, "h", 0)};
}

// A caption is written on a box when the middle of its top lies in the box: a scroll's own note, or
// the words of a thing laid on it. A caption goes under its thing unless "label_y" puts it elsewhere.
bool IsWrittenOn(const CSettingsGroup& scene, const SShapeBox& box)
{
    // Every child of the scene is tested, including the thing whose box is given. A scroll's own
    // caption placed on it therefore counts too.
    for (SettingsGroupPtr thing = scene.GetFirstChild(); thing; thing = thing->GetNextSibling())
    {
        if (thing->GetAttribute("label").empty())
            continue;
        const SShapeBox captioned = BoxOf(*thing);
        const float centreX = captioned.x + captioned.w / 2;
        // Same default as PaintThings: 2 pixels below the thing's box.
        const float top = Number(*thing, "label_y", captioned.y + captioned.h + 2);
        // Horizontally both edges count as inside; vertically the bottom edge does not, matching
        // the test in PaintThings.
        if (centreX >= box.x && centreX <= box.x + box.w && top >= box.y && top < box.y + box.h)
            return true;
    }
    return false;
}

bool Encode(const CCanvas& canvas, const std::string& path, std::string& bytes)
{
    // JPEG at quality 88 in RGB. Anything else becomes an 8-bit RGBA PNG from the default
    // PngOptions.
    if (EndsWith(path, ".jpg"))
        return EncodeJpeg(canvas.GetPixels(), canvas.GetWidth(), canvas.GetHeight(), JpegColour::Rgb, 88,
                          bytes);
    return EncodePng(canvas.GetPixels(), canvas.GetWidth(), canvas.GetHeight(), PngOptions{}, bytes);
}

} // namespace

CPictureBook::CPictureBook(const std::string& captionFont)
    : m_Labels(std::make_unique<CLabelPainter>(captionFont))
{
}

CPictureBook::~CPictureBook() = default;

uint32_t CPictureBook::ParseColour(const std::string& text, uint32_t fallback)
{
    // Accepts "#RRGGBB" or "#AARRGGBB". "#FF0000" becomes 0xFFFF0000 because the short form is
    // made opaque.
    if (text.size() != 7 && text.size() != 9)
        return fallback;
    if (text[0] != '#')
        return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    // Every character after '#' must be a hex digit, or the fallback is returned.
    if (*end != '\0')
        return fallback;
    return text.size() == 7 ? uint32_t(value) | 0xFF000000u : uint32_t(value);
}

bool CPictureBook::MakeAll(const std::string& manifestPath, const std::string& outFolder)
{
    std::string xml;
    mv::core::CSettings manifest;
    // A file that cannot be read and XML that cannot be parsed get the same message.
    if (!ReadFileBytes(manifestPath, xml) || !manifest.LoadXmlText(xml))
    {
        std::fprintf(stderr, "cannot read the picture manifest %s\n", manifestPath.c_str());
        return false;
    }
    const SettingsGroupPtr root = manifest.GetFirstChildOrEmpty();
    for (SettingsGroupPtr element = root->GetFirstChild(); element; element = element->GetNextSibling())
    {
        const std::string& path = element->GetAttribute("path");
        std::unique_ptr<CCanvas> canvas;
        std::string bytes;
        const std::filesystem::path target = std::filesystem::path(outFolder) / path;
        std::error_code error;
        // The folder is made before the path is checked, and its error is not examined. A folder
        // that could not be made shows up as a failed write below.
        std::filesystem::create_directories(target.parent_path(), error);
        // Short-circuit order matters: Encode dereferences the canvas only after Paint has created
        // it and succeeded.
        if (path.empty() || !Paint(*element, canvas) || !Encode(*canvas, path, bytes) ||
            !WriteFileBytes(target.string(), bytes))
        {
            std::fprintf(stderr, "cannot make the picture '%s'\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool CPictureBook::Paint(const CSettingsGroup& element, std::unique_ptr<CCanvas>& canvas)
{
    // "size" sets both sides unless "width" or "height" overrides one of them.
    const float size = Number(element, "size", 0);
    const uint32_t width = uint32_t(Number(element, "width", size));
    const uint32_t height = uint32_t(Number(element, "height", size));
    // Sides must be 1 to 4096 pixels after truncation, so a width of 0.5 is rejected.
    if (width == 0 || height == 0 || width > 4096 || height > 4096)
        return false;
    canvas = std::make_unique<CCanvas>(width, height);
    const mv::core::CAtom& kind = element.GetName();
    // Panels and buttons cannot fail; any element name not handled here makes the picture fail.
    if (kind == "scene")
        return PaintScene(element, *canvas);
    if (kind == "item" || kind == "cursor")
        return PaintItem(element, *canvas);
    if (kind == "panel")
    {
        PaintPanel(element, *canvas);
        return true;
    }
    if (kind == "button")
    {
        PaintButton(element, *canvas);
        return true;
    }
    if (kind == "icon")
        return PaintIcon(element, *canvas);
    return false;
}

bool CPictureBook::PaintScene(const CSettingsGroup& element, CCanvas& canvas)
{
    // A "clear" scene is only its things on a transparent ground: a decoration laid over a screen.
    if (element.GetAttribute("style") == "clear")
        return PaintThings(element, canvas);
    const float w = float(canvas.GetWidth());
    const float h = float(canvas.GetHeight());
    // Horizon is a fraction of the height: the default 0.6 on a 480-pixel picture puts it at 288.
    const float horizon = h * Number(element, "horizon", 0.6f);
    const bool indoor = element.GetAttribute("style") == "indoor";
    const uint32_t upper = ColourOf(element, "upper", indoor ? 0xFF9A7A5A : 0xFF7FB7E6);
    const uint32_t lower = ColourOf(element, "lower", indoor ? 0xFF6A4A30 : 0xFF5E9A45);
    // Sky runs from `upper` (mixed 10% toward white when indoors) to 35% white at the horizon.
    // Ground runs from `lower` shaded by 1.15 down to 0.7 at the bottom.
    canvas.FillGradient(0, 0, w, horizon, CCanvas::Mix(upper, 0xFFFFFFFF, indoor ? 0.1f : 0.0f),
                        CCanvas::Mix(upper, 0xFFFFFFFF, 0.35f));
    canvas.FillGradient(0, horizon, w, h - horizon, CCanvas::Shade(lower, 1.15f),
                        CCanvas::Shade(lower, 0.7f));
    if (indoor)
    {
        // Indoors, a 12-pixel band straddles the horizon. Floor lines then lean toward the middle:
        // with w = 900, the line from x = 0 ends at x = 180 on the bottom edge.
        canvas.FillRect(0, horizon - 6, w, 12, CCanvas::Shade(upper, 0.55f));
        for (float x = 0; x < w; x += w / 9)
            canvas.DrawLine(x, horizon + 6, x - (x - w / 2) * 0.4f, h, 3, CCanvas::Shade(lower, 0.6f));
    }
    // Things are painted before the brush texture, so the texture covers them; the title comes
    // after it, so the texture does not touch the title.
    if (!PaintThings(element, canvas))
        return false;
    canvas.AddBrushTexture(uint32_t(Number(element, "seed", 1)), 10);
    const STitle title = TitleOf(element, w, h);
    if (!title.text.empty())
        Caption(canvas, title.text, title.pixelSize, title.centreX, title.top);
    return true;
}

CPictureBook::STitle CPictureBook::TitleOf(const CSettingsGroup& scene, float width, float height)
{
    // Default title size is the larger of 18 and height / 24, so 30 on a 720-pixel scene; the
    // default top is 8.
    STitle title{scene.GetAttribute("title"), int(Number(scene, "title_size", std::max(18.0f, height / 24))),
                 width / 2, Number(scene, "title_top", 8)};
    const float right = Number(scene, "title_right", 0);
    // "title_right" puts the title's right edge at that x: the centre moves left by half the
    // measured width.
    if (right > 0 && !title.text.empty())
        title.centreX =
            right - float(m_Labels->Measure(mv::core::Utf8ToWide(title.text), title.pixelSize)) / 2;
    return title;
}

bool CPictureBook::PaintThings(const CSettingsGroup& element, CCanvas& canvas)
{
    CShapePainter shapes(canvas);
    for (SettingsGroupPtr thing = element.GetFirstChild(); thing; thing = thing->GetNextSibling())
    {
        const SShapeBox box = BoxOf(*thing);
        const std::string& shape = thing->GetAttribute("shape");
        // The rules of a scroll with words written on it would run through them.
        const bool blank = shape == "scroll" && IsWrittenOn(element, box);
        if (!shapes.Paint(blank ? "blank_scroll" : shape, box, ColourOf(*thing, "colour", 0xFFB08A5A)))
        {
            std::fprintf(stderr, "unknown shape '%s'\n", shape.c_str());
            return false;
        }
        // The caption goes under the thing unless "label_y" puts it elsewhere; a note's is wrapped on
        // its paper.
        const std::string& label = thing->GetAttribute("label");
        if (label.empty())
            continue;
        const int pixelSize = int(Number(*thing, "label_size", 20));
        const float top = Number(*thing, "label_y", box.y + box.h + 2);
        // Only a scroll whose caption top lies inside its own box gets wrapped lines. Every other
        // caption is one line centred on the thing.
        if (shape != "scroll" || top < box.y || top >= box.y + box.h)
        {
            Caption(canvas, label, pixelSize, box.x + box.w / 2, top);
            continue;
        }
        // The paper excludes a kPaperLeft fraction of the width on each side. Lines must end above
        // a kPaperTop fraction of the height from the box's bottom.
        const float paperWidth = box.w * (1 - 2 * kPaperLeft);
        for (const SNoteLine& line :
             NoteLines(label, pixelSize, paperWidth, top, box.y + box.h * (1 - kPaperTop)))
            Caption(canvas, line.text, line.pixelSize, box.x + box.w / 2, line.top);
    }
    return true;
}

bool CPictureBook::PaintItem(const CSettingsGroup& element, CCanvas& canvas)
{
    const float w = float(canvas.GetWidth());
    const float h = float(canvas.GetHeight());
    const std::string& label = element.GetAttribute("label");
    // Starts at h / 7, clamped to 11 to 18, and shrinks until the label fits 96% of the width. h =
    // 64 starts at 11; h = 140 starts at 18.
    const int pixelSize = FitCaption(label, std::clamp(int(h / 7), 11, 18), w * 0.96f);
    // Room is left below the shape for the caption line: with h = 64 and size 11 the shape area is
    // 64 - 14.3 = 49.7 pixels high.
    const float shapeHeight = label.empty() ? h : h - float(pixelSize) * 1.3f;
    CShapePainter shapes(canvas);
    const float margin = label.empty() ? 0 : w * 0.06f;
    // A pointed box ignores the caption room and the margin, so a labelled cursor's shape can run
    // under its caption.
    const SShapeBox box = HasPoint(element) ? PointedBox(element, w, h)
                                            : SShapeBox{margin, margin, w - 2 * margin, shapeHeight - margin};
    // The game takes a click on a picture only where its pixels are not wholly clear: a faint disc
    // behind a thin shape lets a click on its middle take it.
    const uint32_t backing = ColourOf(element, "backing", 0);
    // A backing of 0 means no disc. The disc fills the shape area inset by one pixel.
    if (backing != 0)
        canvas.FillEllipse(w / 2, shapeHeight / 2, w / 2 - 1, shapeHeight / 2 - 1, backing);
    if (!shapes.Paint(element.GetAttribute("shape"), box, ColourOf(element, "colour", 0xFFD0A040)))
    {
        std::fprintf(stderr, "unknown shape '%s'\n", element.GetAttribute("shape").c_str());
        return false;
    }
    // The caption's top sits on the bottom of the shape area.
    if (!label.empty())
        Caption(canvas, label, pixelSize, w / 2, shapeHeight);
    return true;
}

void CPictureBook::PaintPanel(const CSettingsGroup& element, CCanvas& canvas)
{
    const float w = float(canvas.GetWidth());
    const float h = float(canvas.GetHeight());
    const float border = Number(element, "border", 6);
    // Defaults: a 6-pixel border and a corner radius of one eighth of the shorter side.
    const float radius = Number(element, "radius", std::min(w, h) / 8);
    const uint32_t fill = ColourOf(element, "colour", 0xF0E8D8B0);
    canvas.FillRoundRect(0, 0, w, h, radius, ColourOf(element, "edge", 0xFF5A3A1E));
    // The edge colour is filled over the whole panel first. A fully transparent fill then clears
    // the inside, leaving only a frame. The inner radius shrinks by the border width and stops at
    // 0.
    if ((fill >> 24) == 0)
        canvas.ClearRoundRect(border, border, w - 2 * border, h - 2 * border,
                              std::max(0.0f, radius - border));
    else
        canvas.FillRoundRect(border, border, w - 2 * border, h - 2 * border, std::max(0.0f, radius - border),
                             fill);
    // A sheen on the upper part of solid boards, unless asked without (it reads as a title bar, so a
    // board whose bar a player must hit places it with "sheen_top" and "sheen_height"); frames keep
    // their middle clear.
    if ((fill >> 24) != 0 && element.GetAttribute("sheen") != "false")
        canvas.FillRoundRect(border * 2, Number(element, "sheen_top", border * 2), w - 4 * border,
                             Number(element, "sheen_height", (h - 4 * border) / 3),
                             std::max(0.0f, radius - 2 * border), 0x18FFFFFF);
    // An open book: two pages meeting in a shaded fold down the middle.
    if (element.GetAttribute("pages") == "2")
    {
        // Strip i spans w/2 - i to w/2 + i, so the columns next to the middle lie under eleven
        // translucent strips and the outermost under one: the shading deepens toward the fold.
        for (int i = 0; i < 12; ++i)
            canvas.FillRect(w / 2 - float(i), border, 2.0f * float(i), h - 2 * border, 0x0C3A2A1A);
        canvas.FillRect(w / 2 - 2, border, 4, h - 2 * border, 0x804A3422);
    }
    const std::string& label = element.GetAttribute("label");
    if (!label.empty())
        Caption(canvas, label, int(Number(element, "label_size", 20)), w / 2, border * 2);
}

void CPictureBook::PaintButton(const CSettingsGroup& element, CCanvas& canvas)
{
    // Frames are laid side by side across the canvas width. Looks repeat every four frames through
    // i % 4.
    const int frames = std::max(1, int(Number(element, "frames", 4)));
    const float w = float(canvas.GetWidth()) / float(frames);
    const float h = float(canvas.GetHeight());
    const uint32_t colour = ColourOf(element, "colour", 0xFF8A5A2E);
    // Normal, over (lighter), pressed (darker), disabled (grey).
    const uint32_t looks[4] = {colour, CCanvas::Mix(colour, 0xFFFFE8A0, 0.35f), CCanvas::Shade(colour, 0.7f),
                               CCanvas::Mix(colour, 0xFF808080, 0.8f)};
    const std::string& label = element.GetAttribute("label");
    for (int i = 0; i < frames; ++i)
    {
        const float x = w * float(i);
        // Only frame 2, the pressed look, moves its face, highlight and caption 2 pixels down.
        const float press = i == 2 ? 2.0f : 0.0f;
        // Dark outer body, then the face inset 4 pixels, then a translucent highlight over the
        // upper part of the face.
        canvas.FillRoundRect(x + 1, 1, w - 2, h - 2, h / 4, 0xFF2A1A0E);
        canvas.FillRoundRect(x + 4, 4 + press, w - 8, h - 8 - press, h / 5, looks[i % 4]);
        canvas.FillRoundRect(x + 8, 6 + press, w - 16, (h - 12) / 2.5f, h / 8, 0x30FFFFFF);
        if (!label.empty())
            Caption(canvas, label, std::max(12, int(h * 0.4f)), x + w / 2, h * 0.28f + press);
    }
}

bool CPictureBook::PaintIcon(const CSettingsGroup& element, CCanvas& canvas)
{
    const int frames = std::max(1, int(Number(element, "frames", 1)));
    const float w = float(canvas.GetWidth()) / float(frames);
    const float h = float(canvas.GetHeight());
    const uint32_t badge = ColourOf(element, "badge", 0xFF4A3020);
    CShapePainter shapes(canvas);
    for (int i = 0; i < frames; ++i)
    {
        const float x = w * float(i);
        // Frame i mixes the badge toward gold by i / frames. With four frames that is 0, 0.25, 0.5
        // and 0.75, so the first frame is the plain badge and no frame reaches full gold.
        const uint32_t ring = CCanvas::Mix(badge, 0xFFFFE080, float(i) / float(frames));
        canvas.FillEllipse(x + w / 2, h / 2, w / 2 - 1, h / 2 - 1, ring);
        // Inner disc 4 pixels inside the ring, in the badge colour shaded by 1.3.
        canvas.FillEllipse(x + w / 2, h / 2, w / 2 - 5, h / 2 - 5, CCanvas::Shade(badge, 1.3f));
        const SShapeBox box{x + w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f};
        // The shape fills the middle 60% of each frame; the first unknown shape fails the whole
        // icon.
        if (!shapes.Paint(element.GetAttribute("shape"), box, ColourOf(element, "colour", 0xFFE0C070)))
            return false;
    }
    return true;
}

// Greedy wrapping retried at smaller sizes. Each pass lays out all words at `pixelSize`; if a word
// is wider than `width` or the lines run past `bottom`, it tries one pixel smaller. At
// kSmallestNoteSize it returns the last layout even if it overflows.
std::vector<CPictureBook::SNoteLine> CPictureBook::NoteLines(const std::string& text, int pixelSize,
                                                             float width, float top, float bottom)
{
    const std::vector<std::string> words = SplitWords(text);
    for (;; --pixelSize)
    {
        std::vector<SNoteLine> lines;
        bool fits = true;
        for (const std::string& word : words)
        {
            // The first word always opens a line; later words join the current line when the
            // joined text still fits.
            const std::string joined = lines.empty() ? word : lines.back().text + " " + word;
            if (!lines.empty() && float(m_Labels->Measure(mv::core::Utf8ToWide(joined), pixelSize)) <= width)
                lines.back().text = joined;
            else
                lines.push_back(
                    {word, pixelSize, top + float(lines.size()) * float(pixelSize) * kNoteLineHeight});
            // A single word wider than the paper cannot be wrapped, so it forces a smaller size.
            fits = fits && float(m_Labels->Measure(mv::core::Utf8ToWide(word), pixelSize)) <= width;
        }
        // The block's bottom, top plus line count times line height, must not pass `bottom`.
        fits = fits && top + float(lines.size()) * float(pixelSize) * kNoteLineHeight <= bottom;
        // A size that starts at or below 9 gets exactly one pass. Text with no words gives no
        // lines.
        if (fits || pixelSize <= kSmallestNoteSize)
            return lines;
    }
}

// Shrinks one pixel at a time until the text fits or the size reaches 9, which is returned even if
// still too wide; a start below 9 is returned unchanged.
int CPictureBook::FitCaption(const std::string& text, int pixelSize, float width)
{
    const std::u16string wide = mv::core::Utf8ToWide(text);
    while (pixelSize > 9 && float(m_Labels->Measure(wide, pixelSize)) > width)
        --pixelSize;
    return pixelSize;
}

void CPictureBook::Caption(CCanvas& canvas, const std::string& text, int pixelSize, float centreX, float top)
{
    // The result of Draw is not checked: when the caption font cannot be rendered, the picture is
    // made without its caption.
    m_Labels->Draw(canvas, mv::core::Utf8ToWide(text), pixelSize, centreX, top, kCaptionInk, kCaptionOutline);
}

} // namespace mvtools
